#include "Colour.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

std::uint8_t clampChannel(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 8L, 255L));
}

// What SDL reads back from a 5- or 6-bit channel: the kept bits with their top bits repeated.
int widen(int channel, int bits) {
    const int kept = channel >> (8 - bits);
    return (kept << (8 - bits)) | (kept >> (2 * bits - 8));
}

bool blackOnCanvas(int r, int g, int b) {
    return (r >> 3) == 0 && (g >> 2) == 0 && (b >> 3) == 0;
}

bool blackAfterHighlight(int r, int g, int b) {
    if (r <= 50 && g <= 50 && b <= 50)
        return false; // the highlight leaves dark pixels alone
    return blackOnCanvas((r + 20) & 255, (g - 20) & 255, (b - 65) & 255);
}

// True when the canvas would show `colour` as black, before or after the cursor highlight.
bool blocksBalls(Rgb colour) {
    const int r = widen(colour.r, 5);
    const int g = widen(colour.g, 6);
    const int b = widen(colour.b, 5);
    return blackOnCanvas(colour.r, colour.g, colour.b) ||
           blackAfterHighlight(colour.r, colour.g, colour.b) || blackAfterHighlight(r, g, b);
}

// True when the canvas would show `colour` as the key: the top step of green, nothing of red
// or blue.
bool keyOnCanvas(Rgb colour) {
    return (colour.r >> 3) == 0 && (colour.g >> 2) == 63 && (colour.b >> 3) == 0;
}

} // namespace

Rgb open(Rgb colour) {
    Rgb result{std::max<std::uint8_t>(colour.r, 8), std::max<std::uint8_t>(colour.g, 8),
               std::max<std::uint8_t>(colour.b, 8)};
    while (blocksBalls(result))
        result.g = static_cast<std::uint8_t>(result.g + 8);
    return result;
}

Rgb mix(Rgb a, Rgb b, double t) {
    return open({clampChannel(a.r + (b.r - a.r) * t), clampChannel(a.g + (b.g - a.g) * t),
                 clampChannel(a.b + (b.b - a.b) * t)});
}

Rgb scaled(Rgb colour, double factor) {
    return open({clampChannel(colour.r * factor), clampChannel(colour.g * factor),
                 clampChannel(colour.b * factor)});
}

void keepClearOfTintWraps(Raster& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb colour = picture.at(x, y);
            const int brightest = std::max({colour.r, colour.g, colour.b});
            if (colour == keyGreen || brightest <= 50)
                continue;
            if (brightest <= 72) {
                // Dim enough to pass for dark: darken it the rest of the way.
                picture.set(x, y, scaled(colour, 50.0 / brightest));
                continue;
            }
            // 222 reads back as 222 from the canvas; 65 and 20 read back at least as high.
            picture.set(
                x, y,
                open({std::min<std::uint8_t>(colour.r, 222), std::max<std::uint8_t>(colour.g, 20),
                      std::max<std::uint8_t>(colour.b, 65)}));
        }
    }
}

Rgb clearOfKey(Rgb colour) {
    if (colour != keyGreen && keyOnCanvas(colour))
        colour.r = 24;
    return colour;
}

} // namespace art
