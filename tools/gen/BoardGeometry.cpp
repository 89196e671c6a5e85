#include "BoardGeometry.h"

namespace art::geometry {

std::vector<Rect> sharedParts() {
    return {
        {0, 40, 23, 3},  // left shelf: catches a ball in the left strip
        {40, 40, 19, 3}, // right shelf
        {0, 23, 1, 5},   // left post: sends a ball on the left neighbour's shelf to its lane
        {58, 23, 1, 5},  // right post
    };
}

std::vector<Rect> kindParts(int kind) {
    switch (kind) {
    case 1: // left: out into the left neighbour's right strip
        return {{0, 17, 40, 3}, {40, 0, 1, 20}};
    case 2: // right: out into the right neighbour's left strip
        return {{24, 28, 35, 3}, {22, 11, 1, 12}};
    case 3: // hook left: round its own left strip and back into the lane
        return {{17, 17, 23, 3}, {40, 0, 1, 20}};
    case 4: // hook right
        return {{24, 28, 18, 3}, {22, 11, 1, 12}};
    case 5: // skip left: out through its left strip, past the tile below
        return {{17, 50, 23, 3}, {40, 33, 1, 20}};
    case 6: // skip right
        return {{24, 50, 18, 3}, {22, 33, 1, 20}};
    default: // straight through the lane
        return {};
    }
}

std::vector<Rect> ballPath(int kind) {
    // A ball falls in at x 23; each entry is the box swept by one straight run of its
    // 17 × 17 square, clipped to the tile by the drawing.
    switch (kind) {
    case 1:
        return {{23, 0, 17, 17}, {-17, 0, 57, 17}};
    case 2:
        return {{23, 0, 17, 28}, {23, 11, 53, 17}};
    case 3:
        return {{23, 0, 17, 17}, {0, 0, 40, 17}, {0, 0, 17, 40}, {0, 23, 40, 17}, {23, 23, 17, 36}};
    case 4:
        return {{23, 0, 17, 28},
                {23, 11, 36, 17},
                {42, 11, 17, 29},
                {23, 23, 36, 17},
                {23, 23, 17, 36}};
    case 5:
        return {{23, 0, 17, 50}, {0, 33, 40, 17}, {0, 33, 17, 26}};
    case 6:
        return {{23, 0, 17, 50}, {23, 33, 36, 17}, {42, 33, 17, 26}};
    default:
        return {{23, 0, 17, tileSize}};
    }
}

std::vector<Rect> backdropWalls() {
    std::vector<Rect> walls = {{0, 0, 2, windowHeight}, {windowWidth - 2, 0, 2, windowHeight}};
    for (int row = 0; row < boardCells; ++row) {
        // Level with the tiles' edge posts, so a hook in an edge column turns back.
        walls.push_back({boardX - 1, boardY + 23 + tileSize * row, 1, 5});
        walls.push_back({boardX + boardSize, boardY + 23 + tileSize * row, 1, 5});
    }
    return walls;
}

int funnelTop(int x) {
    // A 45° ridge between x 196 and 197 that flattens to one row down per two across, so a
    // ball that leaves the board rolls off to the nearer exit and never rests on the ridge. The
    // ridge sits just under the progress bar: the bar's tint would turn black into lime.
    constexpr int ridgeTop = 473;
    const int distance = x <= funnelRidgeX ? funnelRidgeX - x : x - funnelRidgeX - 1;
    const int top = distance <= 18 ? ridgeTop + distance : ridgeTop + 18 + (distance - 18) / 2;
    if (top > windowHeight - 1)
        return windowHeight;
    // A rolling ball sinks its own height into the surface, and the right exit takes it only
    // past x 330, 17 columns further out than the left exit lies from the ridge: the right slope
    // levels out where a ball sunk into it would reach past the window's bottom.
    const int lowestRolled = windowHeight - ballSize;
    return x > funnelRidgeX && top > lowestRolled ? lowestRolled : top;
}

} // namespace art::geometry
