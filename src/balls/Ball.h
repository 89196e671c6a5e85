#pragma once

#include "board/Point.h"

#include <SDL.h>

#include <cstdint>

// One ball. It steers only by the black pixels of the rack's collision canvas, one pixel per
// step, and ends in an exit, near a hole or dead tile, or against a ball of the other kind.
// Each ball owns its own copies of the eight ball pictures.
class Ball {
  public:
    static constexpr int imageCount = 8;

    Ball();
    ~Ball();
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    bool alive = true;
    std::int32_t x = 43;
    std::int32_t y = 72;
    std::int32_t image = 0;
    std::int32_t speed = 43;
    std::int32_t savedSpeed = 43;
    bool minus = false;
    bool released = false;
    std::int32_t direction = 2;
    std::int32_t lastDirection = 0;
    std::int32_t fullSpeed = 43;
    bool slowMotion = false;
    std::uint32_t lastMoveTick = 0;
    SDL_Surface* images[imageCount] = {};

    // 1..4, the digit of the ball's picture.
    std::int32_t value() const { return image % 4 + 1; }

    // Updates a live ball and draws it on the game's canvas.
    void draw();
    // One movement step; true when an exit in this step completed the round (the record has
    // then been rebuilt and must not be touched).
    bool update();
    void setReleased(bool on) { released = on; }
    void setPosition(std::int32_t newX, std::int32_t newY);
    Point position() const { return {x, y}; }
    bool isMinus() const { return minus; }
    void setSlowMotion(bool on);

  private:
    void steer();
    void collide();
    void checkHole();
    // True when the exit completed the round.
    bool checkExits();
    // Leaves by an exit: right or wrong sound, death, progress; true when the round completed.
    bool leave(bool ownExit);
    void move();
};
