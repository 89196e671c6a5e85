#include "platform/Paths.h"

#include <cerrno>

namespace platform {
namespace {

// errno alone cannot say "not a regular file": the nearest it has, EINVAL, reads "Invalid
// argument" in a message, so the reason is kept beside it.
std::string& lastFailure() {
    static std::string reason;
    return reason;
}

} // namespace

int failOpen(int error, const std::string& reason) {
    lastFailure() = reason;
    errno = error;
    return -1;
}

std::string openFailure() {
    return lastFailure();
}

// The reason alone: whoever reports the failure names the file the player knows.
SDL_RWops* openStream(const std::string& path, const char* mode) {
    std::FILE* file = openFile(path, mode);
    if (file == nullptr) {
        SDL_SetError("%s", openFailure().c_str());
        return nullptr;
    }
    return SDL_RWFromFP(file, 1);
}

} // namespace platform
