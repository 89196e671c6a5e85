#pragma once

#include "Raster.h"

#include <string>

namespace art {

// The game's own lettering: capitals, digits and a little punctuation on a 5 × 7 grid, one
// column apart; small letters are drawn as capitals. `scale` blows every dot up to a square.
namespace font {

constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;

int textWidth(const std::string& text, int scale);
void drawText(Raster& picture, int x, int y, const std::string& text, Rgb colour, int scale);
// The text with a drop shadow one dot down and right, for lettering on busy backgrounds.
void drawShadowedText(Raster& picture, int x, int y, const std::string& text, Rgb colour,
                      Rgb shadow, int scale);
// Centred on `centreX` horizontally, with its top at y.
void drawCentredText(Raster& picture, int centreX, int y, const std::string& text, Rgb colour,
                     int scale);

} // namespace font
} // namespace art
