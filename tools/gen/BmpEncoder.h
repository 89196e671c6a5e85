#pragma once

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace art {

// Appends the lowest `bytes` bytes of `value`, least significant first: the byte order of every
// Windows file format.
void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes);

// A complete Windows BMP file: 24 bits per pixel, BI_RGB, rows bottom-up, each row padded to
// four bytes. 24 bits keep the green key exact (a 32-bit file would carry a fourth byte that
// SDL keeps in the pixel, and a palette could map another colour onto the key). Every colour
// goes through clearOfKey, so the game's 16-bit canvas, too, keys nothing but the key.
std::vector<std::uint8_t> encodeBmp(const Raster& picture);

// Reads back a file that encodeBmp wrote (24-bit BI_RGB, either row order). Returns false for
// anything else.
bool decodeBmp(const std::vector<std::uint8_t>& bytes, Raster& picture);

} // namespace art
