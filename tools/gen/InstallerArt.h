#pragma once

#include "Raster.h"

namespace art {

// The picture down the left side of the installer's last page (164 × 314, the size the page
// shows unscaled): the game's icon and name above two streams of balls, plus balls running
// down to the left and minus balls to the right, as they leave the board.
Raster drawInstallerSide();

} // namespace art
