#include "BackdropArt.h"

#include "BoardGeometry.h"
#include "Colour.h"
#include "Palette.h"
#include "PixelFont.h"
#include "Shapes.h"

namespace art {
namespace {

using namespace geometry;

constexpr int rackHeight = boardY;
constexpr int exitLine = 462;
// Plain tracks the game tints into the progress and score bars.
constexpr Rect progressTrack{79, 446, 239, 27};
constexpr Rect leftScoreTrack{14, 82, 6, 371};
constexpr Rect rightScoreTrack{378, 82, 6, 371};

int columnBallX(int column) {
    return 43 + tileSize * column;
}

void drawRackHousing(Raster& backdrop) {
    shapes::verticalGradient(backdrop, {2, 0, windowWidth - 4, rackHeight}, palette::indigoLight,
                             palette::indigo);
    backdrop.fillRect({2, rackHeight - 3, windowWidth - 4, 3}, palette::brassDark);
    backdrop.fillRect({2, rackHeight - 3, windowWidth - 4, 1}, palette::brassLight);
    for (int column = 0; column < boardCells; ++column) {
        // A glass tube around the column's queue: balls sit at x .. x + 16, y 3 .. 87.
        const int x = columnBallX(column);
        shapes::roundRect(backdrop, {x - 4, -6, ballSize + 8, rackHeight + 3}, 6,
                          palette::brassDark);
        shapes::roundRect(backdrop, {x - 2, -6, ballSize + 4, rackHeight + 1}, 5,
                          mix(palette::night, palette::indigoLight, 0.35));
        backdrop.fillRect({x + 1, 2, 2, rackHeight - 8},
                          mix(palette::indigoLight, palette::cream, 0.25));
        for (int slot = 0; slot < 5; ++slot)
            backdrop.fillRect({x + ballSize + 1, 3 + 17 * slot + 8, 1, 1}, palette::brass);
    }
}

void drawMargins(Raster& backdrop) {
    // The chutes beside the board; the score bars run down their inner edges.
    const Rect left{2, leftScoreTrack.y, boardX - 2, exitLine - leftScoreTrack.y + 96};
    const Rect right{boardX + boardSize, rightScoreTrack.y, windowWidth - 2 - boardX - boardSize,
                     exitLine - rightScoreTrack.y + 96};
    backdrop.fillRect(left, scaled(palette::brass, 0.86));
    backdrop.fillRect(right, scaled(palette::brass, 0.86));
    backdrop.fillRect(leftScoreTrack, palette::brass);
    backdrop.fillRect(rightScoreTrack, palette::brass);
    backdrop.fillRect({leftScoreTrack.x - 1, leftScoreTrack.y, 1, leftScoreTrack.h},
                      palette::brassDark);
    backdrop.fillRect(
        {rightScoreTrack.x + rightScoreTrack.w, rightScoreTrack.y, 1, rightScoreTrack.h},
        palette::brassDark);
    // The top marks of a score past the bars' reach.
    backdrop.fillRect({14, 82, 10, 6}, palette::brass);
    backdrop.fillRect({374, 82, 10, 6}, palette::brass);
}

void drawFloor(Raster& backdrop) {
    const int top = boardY + boardSize;
    shapes::verticalGradient(backdrop, {2, top, windowWidth - 4, windowHeight - top},
                             palette::indigo, palette::indigoLight);
    // The feet of the score bars and the progress bar's track.
    backdrop.fillRect({20, 446, 4, 6}, palette::brass);
    backdrop.fillRect({374, 446, 4, 6}, palette::brass);
    backdrop.fillRect(
        {progressTrack.x - 2, progressTrack.y - 2, progressTrack.w + 4, progressTrack.h + 4},
        palette::brassDark);
    backdrop.fillRect(progressTrack, palette::brass);
}

void drawExitSigns(Raster& backdrop) {
    // Plus balls go left, minus balls right.
    shapes::roundRect(backdrop, {22, 468, 40, 24}, 5, palette::brassDark);
    shapes::roundRect(backdrop, {24, 470, 36, 20}, 4, palette::plusFace);
    font::drawCentredText(backdrop, 42, 473, "+", palette::cream, 2);
    shapes::roundRect(backdrop, {336, 468, 40, 24}, 5, palette::brassDark);
    shapes::roundRect(backdrop, {338, 470, 36, 20}, 4, palette::minusFace);
    font::drawCentredText(backdrop, 356, 473, "-", palette::cream, 2);
}

void drawFunnel(Raster& backdrop) {
    for (int x = 2; x < windowWidth - 2; ++x) {
        const int top = funnelTop(x);
        if (top > 0 && top < windowHeight)
            backdrop.set(x, top - 1, palette::brassLight); // the lit edge of the slope
        backdrop.fillRect({x, top, 1, windowHeight - top}, solidBlack);
    }
}

void drawWalls(Raster& backdrop) {
    for (const Rect& wall : backdropWalls())
        backdrop.fillRect(wall, solidBlack);
}

Raster frameAround(int width, int height, Rgb colour) {
    Raster frame(width, height);
    for (int i = 0; i < 3; ++i)
        frame.frameRect({i, i, width - 2 * i, height - 2 * i}, i == 1 ? palette::cream : colour);
    const int arm = 14;
    for (int corner = 0; corner < 4; ++corner) {
        const int x = corner % 2 == 0 ? 0 : width - arm;
        const int y = corner / 2 == 0 ? 0 : height - 6;
        frame.fillRect({x, y, arm, 6}, colour);
        frame.fillRect(
            {corner % 2 == 0 ? 0 : width - 6, corner / 2 == 0 ? 0 : height - arm, 6, arm}, colour);
    }
    return frame;
}

} // namespace

Raster drawBack() {
    Raster back(windowWidth, windowHeight);
    shapes::verticalGradient(back, {0, 0, windowWidth, windowHeight}, palette::indigo,
                             palette::night);
    const Rgb lattice = mix(palette::indigo, palette::indigoLight, 0.5);
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x)
            if ((x + y) % 24 == 0 || (x - y + 2400) % 24 == 0)
                back.set(x, y, lattice);
    return back;
}

Raster drawBackdrop() {
    Raster backdrop(windowWidth, windowHeight);
    drawRackHousing(backdrop);
    drawFloor(backdrop);
    drawMargins(backdrop);
    drawExitSigns(backdrop);
    drawFunnel(backdrop);
    drawWalls(backdrop);
    return backdrop;
}

Raster drawBoardFocus() {
    return frameAround(326, 320, palette::gold);
}
Raster drawRackFocus() {
    return frameAround(339, 78, palette::gold);
}
Raster drawTrayFocus() {
    return frameAround(391, 65, palette::gold);
}

Raster drawLostColumn() {
    Raster marker(55, rackHeight, mix(palette::night, palette::ember, 0.25));
    marker.frameRect({0, 0, 55, rackHeight}, palette::ember);
    shapes::line(marker, {10, 14}, {45, 60}, 5, palette::ember);
    shapes::line(marker, {45, 14}, {10, 60}, 5, palette::ember);
    font::drawCentredText(marker, 28, 70, "LOST", palette::cream, 1);
    return marker;
}

Raster drawColumnMarker() {
    Raster marker(41, 82);
    for (int i = 0; i < 2; ++i)
        marker.frameRect({i, i, 41 - 2 * i, 82 - 2 * i}, palette::gold);
    shapes::polygon(marker, {{14, 70}, {27, 70}, {20.5, 79}}, palette::gold);
    return marker;
}

} // namespace art
