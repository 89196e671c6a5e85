#pragma once

#include "board/Point.h"

#include <SDL.h>

#include <cstdint>

// Tile kinds: 0..6 are the seven colours, then the two special kinds.
constexpr std::int32_t DEAD = 7;
constexpr std::int32_t HOLE = 1337;

// A colour tile is neither a hole nor a dead tile.
bool isColourTile(std::int32_t kind);

// The tile of one board cell. It never moves: sliding a tile copies its kind to another cell.
// Each tile owns its own copies of the eight tile pictures.
class Tile {
  public:
    static constexpr int imageCount = 8;

    Tile();
    ~Tile();
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    std::int32_t kind = 0;
    std::int32_t slot = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    SDL_Surface* images[imageCount] = {};

    void setKind(std::int32_t newKind) { kind = newKind; }
    // Takes cell i: its index and its corner relative to the board origin.
    void setSlot(std::int32_t i);
    Point position() const { return {x, y}; }

  private:
    friend class TileBoard;
    // The owning board's cell corners, which setSlot copies from. The board hands them over
    // while it is still being built, before the game that owns it can be reached.
    const Point* cellPositions_ = nullptr;
};
