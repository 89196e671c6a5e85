#pragma once

#include <cstdint>
#include <vector>

namespace art {

// A gzip stream (RFC 1952) of `data`, as zlib's gzip reader expects it. The header carries no
// file name and a zero time stamp, so the same input always gives the same bytes.
std::vector<std::uint8_t> gzipBytes(const std::vector<std::uint8_t>& data);

// The bytes of a gzip stream; false when it is not one or is damaged.
bool gunzipBytes(const std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& data);

// A zlib stream (RFC 1950) of `data`, as PNG's image data needs it.
std::vector<std::uint8_t> zlibBytes(const std::vector<std::uint8_t>& data);

} // namespace art
