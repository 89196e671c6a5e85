#include "platform/Paths.h"

#include <algorithm>

namespace platform {

std::string mapPath(const std::string& path) {
    std::string mapped = path;
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    return mapped;
}

SDL_RWops* openStream(const std::string& path, const char* mode) {
    return SDL_RWFromFile(mapPath(path).c_str(), mode);
}

std::FILE* openFile(const std::string& path, const char* mode) {
    return std::fopen(mapPath(path).c_str(), mode);
}

void deleteFile(const std::string& path) {
    std::remove(mapPath(path).c_str());
}

} // namespace platform
