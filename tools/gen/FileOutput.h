#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Writes `bytes` to `path`, creating the folders on the way. A file that cannot be written ends
// the generator with a message: a half-written data folder must fail the build.
void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The whole file, or false when it cannot be read.
bool readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);

} // namespace art
