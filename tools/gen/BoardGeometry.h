#pragma once

#include "Raster.h"
#include "platform/PictureSize.h"

#include <vector>

namespace art {

// Where the pictures put pure black. The balls see nothing but the composed picture and stop
// only on black, so these rectangles are the level design: every tile and every hole carries
// the same shelves and edge posts, each colour adds its own rail and post, and the backdrop
// adds the window walls, the posts beside the board and the funnel into the two exits.
namespace geometry {

constexpr int windowWidth = platform::pictureWidth;
constexpr int windowHeight = platform::pictureHeight;
constexpr int tileSize = 59;
constexpr int boardX = 20;
constexpr int boardY = 88;
constexpr int boardCells = 6;
constexpr int boardSize = tileSize * boardCells;
constexpr int ballSize = 17;
// The seven colours; the dead tile shows only the shared parts.
constexpr int tileKinds = 7;

// Shelves and edge posts, in tile pixels: in every tile, the dead tile and under every hole.
std::vector<Rect> sharedParts();
// The rail and the post of colour `kind` 0..6, in tile pixels.
std::vector<Rect> kindParts(int kind);
// The squares a ball sweeps inside a tile of `kind` when it falls in from above, drawn as
// the tile's dark channel so that the shape tells where the ball goes.
std::vector<Rect> ballPath(int kind);

// Window walls and the posts that turn balls in the board's edge columns, in window pixels.
std::vector<Rect> backdropWalls();
// The last window column whose funnel slopes down to the left (plus) exit; the next one slopes
// to the right (minus) exit.
constexpr int funnelRidgeX = 196;
// The rows of pure black under the funnel's surface. A ball that lands on it sinks until the
// side of its top row meets the surface, so its bottom reads up to a ball's height below it; with
// one row more every read is black and the balls roll exactly as on a solid funnel. The body
// below is drawn in open colours.
constexpr int funnelSurfaceRows = 18;
// The funnel's surface at window column x: its first black row (walls aside), or windowHeight
// where the column has no funnel black.
int funnelTop(int x);

} // namespace geometry
} // namespace art
