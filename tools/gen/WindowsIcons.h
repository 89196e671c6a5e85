#pragma once

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// An icon file holding `pictures` in their order: each a 24-bit DIB with an all-opaque mask,
// except a 256-pixel picture, which is a PNG (Windows reads that size as PNG, and as a DIB it
// would take 200 KB). Every picture must be square, at most 256 pixels.
std::vector<std::uint8_t> encodeIco(const std::vector<Raster>& pictures);

// The pictures of the Windows program and its installer:
//   `dir`/vesk.ico            the menu icon at 16, 32, 48 and 256 pixels (Explorer, taskbar)
//   `dir`/vesk-window.ico     the window icon alone, the very 32 × 32 picture the game shows
//   `dir`/installer-side.bmp  the picture beside the installer's last page
void writeWindowsPictures(const std::string& dir);

} // namespace art
