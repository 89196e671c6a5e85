#pragma once

#include "Raster.h"

namespace art {

// The board's pictures. Pure black in them is exactly the rails and posts of BoardGeometry;
// every other pixel is open for the balls.

// The 59 × 59 tile of colour `kind` 0..6: its colour, the dark channel a ball rolls along, and
// the black rails and posts that steer it.
Raster drawTile(int kind);
// The dead tile: cracked dark stone with only the shared shelves and posts.
Raster drawDeadTile();
// The 354 × 354 board floor, seen through holes: dark pits with the shared parts in every cell.
Raster drawGrid();
// Drawn over the tiles: brass rivets where four cells meet, away from every black pixel.
Raster drawGridOverlay();

} // namespace art
