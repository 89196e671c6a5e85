/*
 * Saves a byte buffer as a binary file, replacing old contents, and returns false if it cannot be
 * opened.
 */
#include "SoundBytes.h"

#include <fstream>

namespace soundbytes {

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

} // namespace soundbytes
