#include "board/TileBoard.h"

#include "app/World.h"
#include "game/Game.h"
#include "gfx/Image.h"
#include "gfx/Pixels.h"
#include "platform/Pointer.h"
#include "random/Random.h"

namespace {

// A cell is under a point when the point lies within this distance of the cell's centre.
constexpr std::int32_t pickRadius = 30;
// Tiles are dragged only between cells 59 apart; diagonal neighbours (83) and cells on both
// sides of a row end lie farther.
constexpr std::int32_t dragReach = 80;

SDL_Surface* loadKeyedImage(const char* path) {
    SDL_Surface* image = loadRequiredImage(path);
    if (image != nullptr)
        setGreenColorKey(image);
    return image;
}

void blitAt(SDL_Surface* image, std::int32_t x, std::int32_t y) {
    if (image == nullptr)
        return;
    SDL_Rect destination = packRect(x, y, 0, 0);
    SDL_UpperBlit(image, nullptr, game().canvas, &destination);
}

// The change in cell number of one step in a direction (1 up, 2 down, 3 left, 4 right), or 0
// for anything else. Left and right step through the numbering, so they cross row ends.
std::int32_t cellStep(std::int32_t direction) {
    switch (direction) {
    case 1:
        return -6;
    case 2:
        return 6;
    case 3:
        return -1;
    case 4:
        return 1;
    default:
        return 0;
    }
}

} // namespace

TileBoard::TileBoard() {
    gridImage = loadKeyedImage("sprites\\grid.bmp");
    gridOverlayImage = loadKeyedImage("sprites\\grido.bmp");
    fillCellPositions();
    generate(randomBetween(6, 9), 0);
    columns = 6;
    rows = 6;
    cursor = 0;
    dragging = false;
    carriedKind = 0;
    dragSource = 0;
    originX = 20;
    originY = 88;
}

TileBoard::~TileBoard() {
    SDL_FreeSurface(gridImage);
    SDL_FreeSurface(gridOverlayImage);
}

void TileBoard::fillCellPositions() {
    Point corner;
    for (Point& position : cellPositions) {
        position = corner;
        corner.x += cellPitch;
        if (corner.x == 6 * cellPitch) {
            corner.x = 0;
            corner.y += cellPitch;
        }
    }
    for (Tile& tile : tiles)
        tile.cellPositions_ = cellPositions;
}

void TileBoard::generate(std::int32_t holes, std::int32_t deads) {
    for (std::int32_t i = 0; i < cellCount; ++i) {
        tiles[i].setKind(randomBetween(0, 7));
        tiles[i].setSlot(i);
    }
    // The picks never reach the last cell, and they may repeat, so a board can hold fewer
    // holes or dead tiles than asked for.
    placeRandomly(HOLE, holes);
    placeRandomly(DEAD, deads);
    // A tile held on the old board would otherwise be written into the new one.
    releaseDrag();
}

void TileBoard::placeRandomly(std::int32_t kind, std::int32_t count) {
    for (std::int32_t pick = 0; pick < count; ++pick) {
        const std::int32_t j = randomBetween(0, cellCount - 1);
        tiles[j].setKind(kind);
        tiles[j].setSlot(j);
    }
}

void TileBoard::draw() {
    blitAt(gridImage, originX, originY);
    for (const Tile& tile : tiles)
        if (tile.kind != HOLE)
            blitAt(tile.images[tile.kind], originX + tile.x, originY + tile.y);
    blitAt(gridOverlayImage, originX, originY);
}

std::int32_t TileBoard::neighbour(std::int32_t cell, std::int32_t direction) {
    const std::int32_t step = cellStep(direction);
    const std::int32_t next = cell + step;
    if (step == 0 || next < 0 || next >= cellCount)
        return -1;
    return next;
}

void TileBoard::moveCursor(std::int32_t direction) {
    // Holes and dead cells are skipped; a run of them that reaches the board's edge leaves the
    // cursor on its last cell.
    for (std::int32_t next = neighbour(cursor, direction); next >= 0;
         next = neighbour(cursor, direction)) {
        cursor = next;
        if (isColourTile(tiles[next].kind))
            return;
    }
}

void TileBoard::carryTile(std::int32_t direction) {
    const std::int32_t next = neighbour(cursor, direction);
    // Whatever lies under the cursor moves, a dead tile included.
    if (next >= 0 && tiles[next].kind == HOLE) {
        tiles[next].setKind(tiles[cursor].kind);
        tiles[cursor].setKind(HOLE);
        // The held cell's kind has moved on or been replaced, so the remembered kind would
        // duplicate a tile or wipe one out.
        if (dragging && (dragSource == cursor || dragSource == next))
            releaseDrag();
    }
    moveCursor(direction);
}

std::int32_t TileBoard::indexAt(std::int32_t x, std::int32_t y) const {
    for (std::int32_t i = 0; i < cellCount; ++i) {
        const Point centre{originX + cellPositions[i].x + pickRadius,
                           originY + cellPositions[i].y + pickRadius};
        if (centre.distanceTo(x, y) < pickRadius)
            return i;
    }
    return -1;
}

void TileBoard::pointerMoved() {
    const platform::PointerPosition pointer = platform::pointerPosition();
    const std::int32_t i = indexAt(pointer.x, pointer.y);
    if (dragging) {
        dragTo(i);
        return;
    }
    // Hovering follows colour tiles only; over a hole or a dead cell the cursor stays.
    if (i >= 0 && isColourTile(tiles[i].kind))
        cursor = i;
}

void TileBoard::dragTo(std::int32_t i) {
    if (i < 0 || i == dragSource || tiles[i].kind != HOLE)
        return;
    const Tile& target = tiles[i];
    if (tiles[dragSource].position().distanceTo(target.x, target.y) >= dragReach)
        return;
    // The kind remembered at the press travels, even when a ball killed the held tile or a
    // bonus changed it in place: the player still has it in hand.
    tiles[dragSource].setKind(HOLE);
    tiles[i].setKind(carriedKind);
    dragSource = i;
}

void TileBoard::pointerButton(int action) {
    const platform::PointerPosition pointer = platform::pointerPosition();
    if (action == 0)
        pressAt(indexAt(pointer.x, pointer.y));
    else if (action == 1)
        releaseDrag();
}

void TileBoard::pressAt(std::int32_t i) {
    if (i < 0 || !isColourTile(tiles[i].kind))
        return;
    if (!dragging) {
        carriedKind = tiles[i].kind;
        dragSource = i;
    }
    dragging = true;
}

void TileBoard::releaseDrag() {
    dragging = false;
    carriedKind = 0;
    dragSource = 0;
}
