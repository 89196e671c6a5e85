#pragma once

#include "Raster.h"

namespace art {

// The menu overlay's pictures. The bar and its two sub-screens share one green keyed panel,
// 341 × 81, with five 55 × 55 buttons at x 13, 78, 143, 207 and 272, y 13.

constexpr int difficultyFaces = 6;

// New game, settings, the inert emblem plate, credits, quit.
Raster drawMenuBar();
// Slots for the difficulty face and the sound switch, two dimmed buttons, back.
Raster drawSettings();
// The game's name and its makers, with a back button.
Raster drawCredits();
// Difficulty `level` 0..5 as a face from calm to fierce, 55 × 55, no key.
Raster drawFace(int level);
// The sound switch, 55 × 55, no key.
Raster drawSoundSwitch(bool on);

} // namespace art
