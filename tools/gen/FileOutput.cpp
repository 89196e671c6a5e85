#include "FileOutput.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace art {

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path target(path);
    std::error_code error;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "vesk_gen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace art
