#pragma once

#include "board/Point.h"
#include "board/Tile.h"

#include <SDL.h>

#include <cstdint>

// The 6 × 6 board of tiles below the rack, and the player's controls over it.
class TileBoard {
  public:
    static constexpr int cellCount = 36;
    static constexpr int cellPitch = 59;

    TileBoard();
    ~TileBoard();
    TileBoard(const TileBoard&) = delete;
    TileBoard& operator=(const TileBoard&) = delete;

    std::int32_t cursor = 0;
    Point cellPositions[cellCount];
    std::int32_t originX = 20;
    std::int32_t originY = 88;
    std::int32_t columns = 6;
    std::int32_t rows = 6;
    SDL_Surface* gridImage = nullptr;
    SDL_Surface* gridOverlayImage = nullptr;
    Tile tiles[cellCount];
    bool dragging = false;
    std::int32_t carriedKind = 0;
    std::int32_t dragSource = 0;

    // A new random layout: 36 colours, then `holes` hole picks and `deads` dead picks. Ends a
    // drag; the cursor stays.
    void generate(std::int32_t holes, std::int32_t deads);
    // Grid, tiles and grid overlay onto the game's canvas.
    void draw();
    Tile& tileAt(std::int32_t i) { return tiles[i]; }

    // Directions: 1 up, 2 down, 3 left, 4 right.
    void moveCursor(std::int32_t direction);
    // Slides the cursor's tile into a neighbouring hole; a slide that changes the held cell
    // ends the drag.
    void carryTile(std::int32_t direction);
    // The cell whose centre lies within 30 pixels of (x, y), or −1.
    std::int32_t indexAt(std::int32_t x, std::int32_t y) const;
    void pointerMoved();
    // 0 left button pressed, 1 released.
    void pointerButton(int action);

  private:
    void fillCellPositions();
    // `count` independent picks among cells 0..34, each turned into `kind`.
    void placeRandomly(std::int32_t kind, std::int32_t count);
    // The cell one step from `cell` in a direction, or −1 past the board or for no direction.
    static std::int32_t neighbour(std::int32_t cell, std::int32_t direction);
    // One drag step of the held tile into cell i, when i is a hole next to the source.
    void dragTo(std::int32_t i);
    void pressAt(std::int32_t i);
    void releaseDrag();
};
