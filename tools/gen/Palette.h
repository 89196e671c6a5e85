#pragma once

#include "Raster.h"

// The game's colours: brass fittings on deep indigo, seven bright tile colours, cream lettering.
// None of them is black or the key green; Colour.h keeps computed shades open for the balls.
// The game tints what lies under the cursor, a hovered button and a selected bonus by adding
// offsets modulo 256 to every channel of pixels brighter than 50; the bright colours here keep
// red at 222 or less, green at 20 or more and blue at 65 or more, so those tints warm them
// instead of wrapping a channel round into a glaring other colour.
namespace art::palette {

constexpr Rgb night{14, 16, 34};
constexpr Rgb indigo{28, 32, 66};
constexpr Rgb indigoLight{48, 56, 108};
constexpr Rgb indigoPale{86, 98, 160};
constexpr Rgb outline{10, 10, 18};

// The score and progress bars tint their tracks by (-120, -21, +130): this brass turns sky blue.
constexpr Rgb brass{220, 210, 118};
constexpr Rgb brassLight{222, 214, 160};
constexpr Rgb brassDark{160, 128, 66};
constexpr Rgb bronze{112, 78, 66};

constexpr Rgb cream{222, 218, 198};
constexpr Rgb gold{222, 190, 70};
constexpr Rgb ember{222, 84, 70};
constexpr Rgb mint{110, 224, 150};

// Plus balls belong in the left exit, minus balls in the right one.
constexpr Rgb plusFace{222, 150, 66};
constexpr Rgb minusFace{80, 150, 246};

// Tile colours 1..7 by kind 0..6: straight, left, right, hook left, hook right, skip left,
// skip right.
// The cursor highlight adds (+20, -20, -65) modulo 256 to every board pixel with a channel above
// 50; these colours keep red at 231 or less and blue at 65 or more (or stay dark), so the
// highlight warms them instead of wrapping them round into another colour.
constexpr Rgb tileColours[] = {
    {96, 168, 232}, {228, 136, 72}, {152, 106, 228}, {226, 198, 80},
    {88, 192, 96},  {226, 78, 92},  {56, 196, 190},
};
constexpr Rgb tileLight{226, 224, 210};
constexpr Rgb tileShadow{40, 22, 92};
constexpr Rgb deadStone{82, 80, 88};
constexpr Rgb deadShadow{46, 44, 50};
constexpr Rgb deadGlow{164, 52, 76};
constexpr Rgb holeFloor{28, 32, 76};

} // namespace art::palette
