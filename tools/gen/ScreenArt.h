#pragma once

#include "Raster.h"

namespace art {

// The game's emblem, eight pointed petals round a round boss in one flat colour, centred on
// (cx, cy): 140 pixels across at scale 1.
void drawRosette(Raster& picture, double cx, double cy, double scale, Rgb colour);
// The full-window title backdrop with the game's name (no key).
Raster drawTitleScreen();
// Laid over the whole finished game (green keyed): the field shows through a dim veil and a
// banner says the game is over; the menu bar sits below it at y 450.
Raster drawGameOver();
// The mouse pointer (green keyed); its hot spot is the top-left pixel.
Raster drawPointer();
// The window icon, 32 × 32.
Raster drawIcon();
// The same icon drawn again at 16 × 16: halving the large one would lose its one-pixel edges.
Raster drawSmallIcon();

} // namespace art
