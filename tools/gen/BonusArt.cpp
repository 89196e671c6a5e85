/*
 * Paints the small pictograms of the bonus tray. drawBonus lays down a bevelled panel, lets one
 * scene function per kind draw on it, adds the caption and finally runs the whole picture through
 * the tint correction. The scenes share miniTile, cursorCorners and arrowRight, and place
 * everything by fixed pixel positions on the 56-pixel panel, so a change of size means moving them
 * by hand. Later shapes cover earlier ones, which makes the order of calls inside a scene part of
 * the drawing.
 */
#include "BonusArt.h"

#include "Colour.h"
#include "Palette.h"
#include "PixelFont.h"
#include "Shapes.h"

namespace art {
namespace {

constexpr int size = 56;
// Indexed by kind - 1, so the order must follow the cases in drawBonus.
constexpr const char* labels[] = {"COLOUR", "HOLE", "BOARD", "REVIVE", "OPEN", "EMPTY", "SLOW"};

// A little tile of the board, `side` pixels square.
void miniTile(Raster& picture, int x, int y, int side, Rgb face) {
    shapes::bevel(picture, {x, y, side, side}, 1, mix(face, palette::cream, 0.45), face,
                  scaled(face, 0.6));
}

// Draws four L-shaped brackets, leaving one free pixel between them and the tile. The low bit of
// `corner` picks left or right, the next one top or bottom, and dx and dy point the arms back
// along the tile. With x 14 and side 28 the vertical arms stand at 12 and 43 and each arm is 9
// pixels long.
void cursorCorners(Raster& picture, int x, int y, int side) {
    const Rgb colour = palette::cream;
    const int arm = side / 3;
    for (int corner = 0; corner < 4; ++corner) {
        const int cx = corner % 2 == 0 ? x - 2 : x + side + 1;
        const int cy = corner / 2 == 0 ? y - 2 : y + side + 1;
        const int dx = corner % 2 == 0 ? 1 : -1;
        const int dy = corner / 2 == 0 ? 1 : -1;
        for (int i = 0; i < arm; ++i) {
            picture.set(cx + dx * i, cy, colour);
            picture.set(cx, cy + dy * i, colour);
        }
    }
}

void arrowRight(Raster& picture, int x, int y, Rgb colour) {
    picture.fillRect({x, y - 1, 6, 3}, colour);
    shapes::polygon(picture, {{x + 5.0, y - 4.0}, {x + 10.0, y + 0.5}, {x + 5.0, y + 5.0}}, colour);
}

void drawNewColour(Raster& picture) {
    const int x = 14, y = 5, side = 28, half = side / 2;
    miniTile(picture, x, y, side, palette::tileColours[0]);
    // Three 12-pixel squares meet at the tile's middle and stop two pixels short of its edge, so
    // the bevel stays visible; the upper left quarter keeps the face of the tile itself.
    picture.fillRect({x + half, y + 2, half - 2, half - 2}, palette::tileColours[1]);
    picture.fillRect({x + 2, y + half, half - 2, half - 2}, palette::tileColours[3]);
    picture.fillRect({x + half, y + half, half - 2, half - 2}, palette::tileColours[5]);
    cursorCorners(picture, x, y, side);
}

void drawHoleAtCursor(Raster& picture) {
    const int x = 14, y = 5, side = 28;
    miniTile(picture, x, y, side, palette::holeFloor);
    // Largest disc first, as each smaller one covers its middle: the radii run 12, 9, 6, 3 and the
    // brightness 1.5, 1.25, 1.0, 0.75, so the hole darkens inwards.
    for (int ring = 0; ring < 4; ++ring)
        shapes::disc(picture, x + side / 2.0, y + side / 2.0, 12.0 - ring * 3.0,
                     scaled(palette::holeFloor, 1.5 - ring * 0.25));
    cursorCorners(picture, x, y, side);
}

void drawNewBoard(Raster& picture) {
    // Stepping by 5 modulo 7 visits all seven colours before repeating: the indices are 2, 0, 5,
    // 3, 1, 6, 4, 2, 0, and no two tiles side by side match. The 11-pixel pitch leaves a one-pixel
    // gap between tiles.
    for (int i = 0; i < 9; ++i)
        miniTile(picture, 12 + (i % 3) * 11, 4 + (i / 3) * 11, 10,
                 palette::tileColours[(i * 5 + 2) % 7]);
    shapes::arc(picture, 28, 20, 17, 19, 200, 340, palette::cream);
    shapes::polygon(picture, {{41, 7}, {47, 12}, {40, 15}}, palette::cream);
}

void drawRevive(Raster& picture) {
    miniTile(picture, 4, 10, 20, palette::deadStone);
    // The crack colour has every channel under 50, so the tint correction at the end leaves it
    // alone.
    shapes::line(picture, {7, 13}, {14, 21}, 1.2, open({22, 20, 26}));
    shapes::line(picture, {14, 21}, {20, 27}, 1.2, open({22, 20, 26}));
    arrowRight(picture, 25, 20, palette::cream);
    // Drawn after the arrow, whose tip reaches x 35, so the tile starting at x 32 covers the end
    // of it.
    miniTile(picture, 32, 10, 20, palette::tileColours[4]);
    font::drawText(picture, 39, 14, "+", palette::cream, 1);
}

void drawOpen(Raster& picture) {
    miniTile(picture, 4, 10, 20, palette::deadStone);
    shapes::line(picture, {7, 13}, {14, 21}, 1.2, open({22, 20, 26}));
    arrowRight(picture, 25, 20, palette::cream);
    miniTile(picture, 32, 10, 20, palette::holeFloor);
    shapes::disc(picture, 42, 20, 6, scaled(palette::holeFloor, 1.6));
    shapes::disc(picture, 42, 20, 3, scaled(palette::holeFloor, 0.6));
}

void drawEmptyColumn(Raster& picture) {
    shapes::roundRect(picture, {19, 2, 18, 36}, 5, palette::brassDark);
    shapes::roundRect(picture, {21, 2, 14, 34}, 4, palette::night);
    for (int i = 0; i < 3; ++i)
        shapes::disc(picture, 28, 8 + i * 11, 4.5, scaled(palette::plusFace, 0.55));
    // The cross goes on last, over both the tube and its dimmed balls.
    shapes::line(picture, {12, 6}, {44, 34}, 3, palette::ember);
    shapes::line(picture, {44, 6}, {12, 34}, 3, palette::ember);
}

void drawSlowMotion(Raster& picture) {
    shapes::disc(picture, 28, 21, 17, palette::brassDark);
    shapes::disc(picture, 28, 21, 15, palette::cream);
    // One tick every 30 degrees, each 6 degrees wide and centred on its hour.
    for (int tick = 0; tick < 12; ++tick)
        shapes::arc(picture, 28, 21, 12, 14.5, tick * 30.0 - 3, tick * 30.0 + 3, palette::bronze);
    shapes::line(picture, {28, 21}, {28, 11}, 2, palette::night);
    shapes::line(picture, {28, 21}, {35, 24}, 2, palette::night);
    shapes::disc(picture, 28, 21, 2, palette::ember);
}

} // namespace

// `kind` must be 1 to 7: the default case would draw a clock for other values, but the caption
// lookup has no entry for them.
Raster drawBonus(int kind) {
    Raster picture(size, size);
    shapes::bevel(picture, {0, 0, size, size}, 2, palette::indigoPale, palette::indigo,
                  palette::night);
    switch (kind) {
    case 1:
        drawNewColour(picture);
        break;
    case 2:
        drawHoleAtCursor(picture);
        break;
    case 3:
        drawNewBoard(picture);
        break;
    case 4:
        drawRevive(picture);
        break;
    case 5:
        drawOpen(picture);
        break;
    case 6:
        drawEmptyColumn(picture);
        break;
    default:
        drawSlowMotion(picture);
        break;
    }
    font::drawCentredText(picture, size / 2, 43, labels[kind - 1], palette::brassLight, 1);
    // Has to come last, because it corrects only the pixels already there, the caption's included.
    keepClearOfTintWraps(picture);
    return picture;
}

} // namespace art
