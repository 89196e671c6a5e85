#include "TileArt.h"

#include "BoardGeometry.h"
#include "Colour.h"
#include "Palette.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using geometry::tileSize;

void drawBlackParts(Raster& tile, const std::vector<Rect>& parts) {
    for (const Rect& part : parts)
        tile.fillRect(part, solidBlack);
}

// A light line under each rail and post end, so the black reads as a ledge standing out of
// the tile rather than a hole in it.
void drawLedgeShine(Raster& tile, const std::vector<Rect>& parts, Rgb shine) {
    for (const Rect& part : parts)
        if (part.w > part.h)
            tile.fillRect({part.x, part.y + part.h, part.w, 1}, shine);
}

// The common body of every tile: a bevelled square of `face`, lit a little from the top.
void drawTileBody(Raster& tile, Rgb face) {
    shapes::verticalGradient(tile, {0, 0, tileSize, tileSize}, mix(face, palette::tileLight, 0.18),
                             mix(face, palette::tileShadow, 0.1));
    const Rgb light = mix(face, palette::tileLight, 0.55);
    const Rgb dark = mix(face, palette::tileShadow, 0.45);
    for (int i = 0; i < 2; ++i) {
        tile.fillRect({i, i, tileSize - 2 * i, 1}, light);
        tile.fillRect({i, i, 1, tileSize - 2 * i}, light);
        tile.fillRect({i, tileSize - 1 - i, tileSize - 2 * i, 1}, dark);
        tile.fillRect({tileSize - 1 - i, i, 1, tileSize - 2 * i}, dark);
    }
}

// Which pixels of the tile a set of runs covers.
std::vector<bool> maskOf(const std::vector<Rect>& runs) {
    std::vector<bool> mask(tileSize * tileSize, false);
    for (const Rect& run : runs)
        for (int y = std::max(run.y, 0); y < std::min(run.y + run.h, tileSize); ++y)
            for (int x = std::max(run.x, 0); x < std::min(run.x + run.w, tileSize); ++x)
                mask[y * tileSize + x] = true;
    return mask;
}

// A groove pressed into the tile: shadowed along its upper and left walls, lit along the lower
// and right ones. The tile's edges stay open, so a groove that leaves the tile runs off it.
void drawGroove(Raster& tile, const std::vector<bool>& mask, Rgb floor, Rgb shadow, Rgb lit) {
    auto in = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= tileSize || y >= tileSize)
            return true;
        return static_cast<bool>(mask[y * tileSize + x]);
    };
    for (int y = 0; y < tileSize; ++y) {
        for (int x = 0; x < tileSize; ++x) {
            if (!in(x, y))
                continue;
            Rgb colour = floor;
            if (!in(x + 1, y) || !in(x, y + 1))
                colour = lit;
            if (!in(x - 1, y) || !in(x, y - 1) || !in(x - 1, y - 1))
                colour = shadow;
            tile.set(x, y, colour);
        }
    }
}

// A small arrowhead pointing where the ball leaves the tile.
void drawExitArrow(Raster& tile, int kind, Rgb colour) {
    struct Arrow {
        double x, y;   // the tip
        double dx, dy; // the direction it points
    };
    static const Arrow arrows[] = {
        {31.5, 56, 0, 1}, {3, 8.5, -1, 0}, {56, 19.5, 1, 0}, {31.5, 56, 0, 1},
        {31.5, 56, 0, 1}, {8.5, 56, 0, 1}, {50.5, 56, 0, 1},
    };
    const Arrow& a = arrows[kind];
    const double back = 5.0, half = 4.0;
    shapes::polygon(tile,
                    {{a.x, a.y},
                     {a.x - a.dx * back - a.dy * half, a.y - a.dy * back - a.dx * half},
                     {a.x - a.dx * back + a.dy * half, a.y - a.dy * back + a.dx * half}},
                    colour);
}

void drawChannel(Raster& tile, int kind, Rgb face) {
    const Rgb deep = palette::tileShadow;
    // Every ball that comes in from the side leaves down the lane under the shelves: a shallow
    // groove, the same in every tile.
    drawGroove(tile, maskOf({{23, 43, 17, tileSize - 43}}), mix(face, deep, 0.3),
               mix(face, deep, 0.45), mix(face, palette::tileLight, 0.2));
    // The path of a ball that falls in from above: a deep groove.
    drawGroove(tile, maskOf(geometry::ballPath(kind)), mix(face, deep, 0.6), mix(face, deep, 0.78),
               mix(face, deep, 0.35));
    drawExitArrow(tile, kind, mix(face, deep, 0.25));
}

// A lit lip across the top of the lane, where balls enter the cell: the rack's mark for the
// selected tube lands in the four rows above it (on the top row of the board), and its black
// reads against the lip on any tile or hole, where a dark lane or a rail would hide it.
void drawEntryLip(Raster& picture, int left, int top, Rgb colour) {
    picture.fillRect({left + 23, top + 4, 17, 2}, colour);
}

void drawCrack(Raster& tile, std::initializer_list<Point2> points, Rgb colour) {
    const Point2* previous = nullptr;
    for (const Point2& point : points) {
        if (previous != nullptr)
            shapes::line(tile, *previous, point, 1.2, colour);
        previous = &point;
    }
}

void drawHole(Raster& grid, int left, int top) {
    const Rect cell{left, top, tileSize, tileSize};
    shapes::bevel(grid, cell, 2, mix(palette::holeFloor, palette::night, 0.6), palette::holeFloor,
                  mix(palette::holeFloor, palette::indigoPale, 0.5));
    // Rings sinking towards the middle: a ball that comes near the centre drops in.
    const double cx = left + tileSize / 2.0;
    const double cy = top + tileSize / 2.0;
    for (int ring = 0; ring < 5; ++ring) {
        const double outer = 26.0 - ring * 5.0;
        shapes::disc(grid, cx, cy, outer, mix(palette::holeFloor, {10, 24, 66}, 0.2 + ring * 0.2));
    }
    shapes::disc(grid, cx, cy, 4.0, open({12, 12, 24}));
    drawEntryLip(grid, left, top, mix(palette::holeFloor, palette::indigoPale, 0.8));
    std::vector<Rect> parts = geometry::sharedParts();
    for (Rect& part : parts) {
        part.x += left;
        part.y += top;
    }
    drawBlackParts(grid, parts);
}

} // namespace

Raster drawTile(int kind) {
    const Rgb face = palette::tileColours[kind];
    Raster tile(tileSize, tileSize);
    drawTileBody(tile, face);
    drawChannel(tile, kind, face);
    drawEntryLip(tile, 0, 0, mix(face, palette::tileLight, 0.7));
    std::vector<Rect> parts = geometry::sharedParts();
    for (const Rect& part : geometry::kindParts(kind))
        parts.push_back(part);
    drawLedgeShine(tile, parts, mix(face, palette::tileLight, 0.35));
    drawBlackParts(tile, parts);
    return tile;
}

Raster drawDeadTile() {
    const Rgb stone = palette::deadStone;
    Raster tile(tileSize, tileSize);
    shapes::bevel(tile, {0, 0, tileSize, tileSize}, 2, scaled(stone, 1.35), stone,
                  palette::deadShadow);
    const Rgb crack = open({22, 20, 26});
    drawCrack(tile, {{4, 6}, {14, 14}, {20, 12}, {29, 24}, {27, 33}, {38, 44}, {47, 55}}, crack);
    drawCrack(tile, {{55, 8}, {44, 15}, {41, 24}, {29, 24}}, crack);
    drawCrack(tile, {{27, 33}, {16, 38}, {10, 52}}, crack);
    drawCrack(tile, {{38, 44}, {52, 38}}, crack);
    // A dim red warning glow in the middle: a ball that comes near dies here.
    shapes::ring(tile, 29.5, 29.5, 6.0, 8.0, palette::deadGlow);
    shapes::disc(tile, 29.5, 29.5, 3.0, scaled(palette::deadGlow, 1.15));
    drawEntryLip(tile, 0, 0, scaled(stone, 1.6));
    drawLedgeShine(tile, geometry::sharedParts(), scaled(stone, 1.3));
    drawBlackParts(tile, geometry::sharedParts());
    return tile;
}

Raster drawGrid() {
    Raster grid(geometry::boardSize, geometry::boardSize, palette::holeFloor);
    for (int row = 0; row < geometry::boardCells; ++row)
        for (int column = 0; column < geometry::boardCells; ++column)
            drawHole(grid, column * tileSize, row * tileSize);
    return grid;
}

Raster drawGridOverlay() {
    Raster overlay(geometry::boardSize, geometry::boardSize);
    for (int row = 0; row <= geometry::boardCells; ++row) {
        for (int column = 0; column <= geometry::boardCells; ++column) {
            const double x = column * tileSize;
            const double y = row * tileSize;
            shapes::disc(overlay, x, y, 2.6, palette::brassDark);
            shapes::disc(overlay, x - 0.6, y - 0.6, 1.3, palette::brassLight);
        }
    }
    return overlay;
}

} // namespace art
