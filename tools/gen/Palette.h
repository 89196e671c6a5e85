#pragma once

#include "Raster.h"

// The game's colours: brass fittings on deep indigo, seven bright tile colours, cream lettering.
// None of them is black or the key green; Colour.h keeps computed shades open for the balls.
namespace art::palette {

constexpr Rgb night{14, 16, 34};
constexpr Rgb indigo{28, 32, 66};
constexpr Rgb indigoLight{48, 56, 108};
constexpr Rgb indigoPale{86, 98, 160};
constexpr Rgb outline{10, 10, 18};

// The score and progress bars tint their tracks by (-120, -21, +130): this brass turns sky blue.
constexpr Rgb brass{220, 210, 118};
constexpr Rgb brassLight{250, 240, 170};
constexpr Rgb brassDark{160, 128, 62};
constexpr Rgb bronze{104, 72, 36};

constexpr Rgb cream{250, 242, 214};
constexpr Rgb gold{255, 206, 72};
constexpr Rgb ember{236, 96, 60};
constexpr Rgb mint{110, 224, 150};

// Plus balls belong in the left exit, minus balls in the right one.
constexpr Rgb plusFace{246, 170, 52};
constexpr Rgb minusFace{80, 150, 246};

// Tile colours 1..7 by kind 0..6: straight, left, right, hook left, hook right, skip left,
// skip right.
constexpr Rgb tileColours[] = {
    {96, 168, 232}, {240, 138, 48}, {152, 106, 228}, {236, 204, 64},
    {88, 192, 96},  {226, 78, 92},  {56, 196, 190},
};
constexpr Rgb deadStone{82, 80, 88};
constexpr Rgb holeFloor{30, 34, 58};

} // namespace art::palette
