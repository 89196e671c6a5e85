#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian byte building shared by the WAV and XM writers: both formats were born on
// little-endian machines and store every number that way.
namespace soundbytes {

using Bytes = std::vector<std::uint8_t>;

inline void putU8(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
}

inline void putU16(Bytes& out, unsigned value) {
    putU8(out, value & 0xFF);
    putU8(out, (value >> 8) & 0xFF);
}

inline void putU32(Bytes& out, std::uint32_t value) {
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// The text padded with `padding` (or cut) to exactly `width` bytes.
inline void putText(Bytes& out, const std::string& text, std::size_t width, char padding = '\0') {
    for (std::size_t i = 0; i < width; ++i)
        putU8(out, static_cast<unsigned char>(i < text.size() ? text[i] : padding));
}

inline void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace soundbytes
