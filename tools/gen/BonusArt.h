#pragma once

#include "Raster.h"

namespace art {

constexpr int bonusKinds = 7;

// The 56 × 56 tray picture of bonus `kind` 1..7 (no key), showing what it does: 1 a new colour
// for the cursor tile, 2 a hole at the cursor, 3 a new board, 4 a dead tile revived, 5 a dead
// tile opened, 6 a rack column emptied, 7 slow motion.
Raster drawBonus(int kind);

} // namespace art
