#pragma once

#include "Raster.h"

namespace art {

// The playing field around the board and the markers the game draws over it.

// The window's first layer, under everything: deep indigo with a faint lattice.
Raster drawBack();
// The second layer (green keyed): the rack housing with its six tubes, the margins the balls
// fall down, the progress and score bar tracks, the exit funnel and the two exit signs. Its
// black is exactly BoardGeometry's walls, posts and funnel.
Raster drawBackdrop();
// The focus flashes: frames around the board, the rack and the bonus tray.
Raster drawBoardFocus();
Raster drawRackFocus();
Raster drawTrayFocus();
// Drawn over a lost rack column, without a key.
Raster drawLostColumn();
// Drawn over the rack column held down by the mouse.
Raster drawColumnMarker();

} // namespace art
