#pragma once

#include "Raster.h"

namespace art {

// A 17 × 17 ball (green keyed): plus balls amber with a plus sign, minus balls blue with a
// minus sign, each with its value 1..4 beside the sign.
Raster drawBall(bool plus, int value);

} // namespace art
