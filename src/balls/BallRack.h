#pragma once

#include "balls/Ball.h"

#include <SDL.h>

#include <cstdint>
#include <memory>

// The six columns at the top where new balls queue, and the owner of every ball.
class BallRack {
  public:
    static constexpr int columnCount = 6;
    static constexpr int recordsPerColumn = 15;

    BallRack();
    ~BallRack();
    BallRack(const BallRack&) = delete;
    BallRack& operator=(const BallRack&) = delete;

    SDL_Surface* collisionCanvas = nullptr;
    std::unique_ptr<Ball> columnBalls[columnCount][recordsPerColumn];
    std::int32_t selectedColumn = 0;
    bool columnAlive[columnCount] = {true, true, true, true, true, true};
    SDL_Surface* deadColumnImage = nullptr;
    SDL_Surface* gameOverImage = nullptr;
    SDL_Surface* focusImage = nullptr;
    std::int32_t focusX = 0;
    bool focusVisible = false;

    Ball& ball(int column, int record) { return *columnBalls[column][record]; }

    void updateAndDraw();
    // Column number 1..6.
    void addBall(std::int32_t column);
    void releaseSelected();
    void stopInRack();
    // 1 left, 2 right.
    void selectColumn(std::int32_t direction);
    // 0 pressed, 1 released.
    void pointerButton(int action);
    void resetAll();
    void resetColumn();
    void setSlowMotion(bool on);
    // Kills every live ball of polarity `minus` within 9 pixels of (x, y); true if any died.
    bool hitOpposite(bool minus, std::int32_t x, std::int32_t y);
    // Live balls of column 1..6 still in the rack area (y < 88).
    std::int32_t queuedCount(std::int32_t column) const;

  private:
    // Fifteen new records per column, in column order (one draw each).
    void buildColumns();
    // Fifteen new records for one column, in record order.
    void buildColumn(int column);
    // Every record of the column free and at its own stack slot.
    void emptyColumn(int column);
    // Lost-column markers, the focus marker and the selection bar.
    void drawMarkers();
    bool anyColumnAlive() const;
    // High score, game-over screen and its sound, once.
    void endGame();
};
