#pragma once

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace art {

// A PNG file (8-bit RGB, no interlace) for looking at the pictures outside the game.
std::vector<std::uint8_t> encodePng(const Raster& picture);

} // namespace art
