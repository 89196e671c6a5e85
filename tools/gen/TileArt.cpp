#include "TileArt.h"

#include "BoardGeometry.h"
#include "Colour.h"
#include "Palette.h"
#include "Shapes.h"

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

// The common body of every tile: a bevelled square of `face`.
void drawTileBody(Raster& tile, Rgb face) {
    shapes::bevel(tile, {0, 0, tileSize, tileSize}, 2, mix(face, palette::cream, 0.45), face,
                  scaled(face, 0.62));
}

void drawChannel(Raster& tile, int kind, Rgb face) {
    const Rgb rim = scaled(face, 0.74);
    const Rgb floor = scaled(face, 0.42);
    // Every ball that comes in from the side leaves down the lane under the shelves.
    tile.fillRect({22, 43, 19, tileSize - 43}, rim);
    tile.fillRect({23, 43, 17, tileSize - 43}, scaled(face, 0.6));
    for (const Rect& run : geometry::ballPath(kind))
        tile.fillRect({run.x - 1, run.y - 1, run.w + 2, run.h + 2}, rim);
    for (const Rect& run : geometry::ballPath(kind))
        tile.fillRect(run, floor);
    // A faint groove down the middle of each run: where the ball's centre travels.
    for (const Rect& run : geometry::ballPath(kind)) {
        const Rgb groove = scaled(face, 0.5);
        if (run.w == geometry::ballSize)
            tile.fillRect({run.x + 8, run.y + 8, 1, run.h - 16}, groove);
        if (run.h == geometry::ballSize)
            tile.fillRect({run.x + 8, run.y + 8, run.w - 16, 1}, groove);
    }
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
    shapes::bevel(grid, cell, 2, scaled(palette::holeFloor, 0.7), palette::holeFloor,
                  mix(palette::holeFloor, palette::indigoPale, 0.5));
    // Rings sinking towards the middle: a ball that comes near the centre drops in.
    const double cx = left + tileSize / 2.0;
    const double cy = top + tileSize / 2.0;
    for (int ring = 0; ring < 5; ++ring) {
        const double outer = 26.0 - ring * 5.0;
        shapes::disc(grid, cx, cy, outer, scaled(palette::holeFloor, 0.92 - ring * 0.12));
    }
    shapes::disc(grid, cx, cy, 4.0, open({12, 12, 24}));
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
    std::vector<Rect> parts = geometry::sharedParts();
    for (const Rect& part : geometry::kindParts(kind))
        parts.push_back(part);
    drawLedgeShine(tile, parts, mix(face, palette::cream, 0.35));
    drawBlackParts(tile, parts);
    return tile;
}

Raster drawDeadTile() {
    const Rgb stone = palette::deadStone;
    Raster tile(tileSize, tileSize);
    shapes::bevel(tile, {0, 0, tileSize, tileSize}, 2, scaled(stone, 1.35), stone,
                  scaled(stone, 0.6));
    const Rgb crack = open({22, 20, 26});
    drawCrack(tile, {{4, 6}, {14, 14}, {20, 12}, {29, 24}, {27, 33}, {38, 44}, {47, 55}}, crack);
    drawCrack(tile, {{55, 8}, {44, 15}, {41, 24}, {29, 24}}, crack);
    drawCrack(tile, {{27, 33}, {16, 38}, {10, 52}}, crack);
    drawCrack(tile, {{38, 44}, {52, 38}}, crack);
    // A dim red warning glow in the middle: a ball that comes near dies here.
    shapes::ring(tile, 29.5, 29.5, 6.0, 8.0, open({120, 40, 44}));
    shapes::disc(tile, 29.5, 29.5, 3.0, open({150, 50, 52}));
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
