#pragma once

// Drives a headless world the way the main loop does: SDL events pushed onto the queue, the
// manual clock stepped, and one pass of the loop at a time. Shared by the end-to-end, soak and
// playability tests.

#include "WorldFixture.h"

#include "balls/BallRack.h"
#include "board/TileBoard.h"
#include "platform/Clock.h"
#include "random/SeedPool.h"

#include <SDL.h>

#include <cstdint>
#include <ctime>

namespace driver {

constexpr std::uint32_t frameMs = 33;
constexpr int ballSize = 17;
constexpr int boardColumns = 6;
// A fixed date, so a reseed from the wall clock gives the same numbers on every run.
constexpr std::time_t fixedWallSeconds = 1262304000;

// Where the balls of a column fall through the rack and where a tile's lane lets them through.
inline int laneX(int column) {
    return 43 + TileBoard::cellPitch * column;
}
inline int cellLeft(int column) {
    return 20 + TileBoard::cellPitch * column;
}
inline int rowTop(int row) {
    return 88 + TileBoard::cellPitch * row;
}

// A test that runs the main loop sets the wall clock, so that the seed pool's reseeding repeats
// exactly from run to run.
inline void startMainLoop() {
    platform::setWallSeconds(fixedWallSeconds);
    frameTimer.setRate(30);
}

// One pass of the main loop after `ms` of play; with the gate open it composes one frame. The
// wall clock keeps step with the ticks, as it does in play: a reseed from it in a later second
// gives other numbers.
inline void pass(std::uint32_t ms = frameMs) {
    platform::advanceTicks(ms);
    platform::setWallSeconds(fixedWallSeconds + platform::ticks() / 1000);
    runPass();
}

inline void pushKey(SDLKey key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

inline void tapKey(SDLKey key) {
    pushKey(key, true);
    pushKey(key, false);
}

// The pointer moves at once; its motion event waits in the queue for the next pass.
inline void movePointer(int x, int y) {
    SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
}

// Where the pointer is, as SDL puts it into every button event.
inline void pushButton(Uint8 button, bool down) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    SDL_PushEvent(&event);
}

inline void fillBoard(std::int32_t kind) {
    for (int i = 0; i < TileBoard::cellCount; ++i)
        game().board.tileAt(i).setKind(kind);
}

inline void setTile(int row, int column, std::int32_t kind) {
    game().board.tileAt(row * boardColumns + column).setKind(kind);
}

// The funnel below the board sends a ball leaving it at this x or less to the left exit.
constexpr int lastLeftExitX = 188;

inline bool overLeftExitSide(int column) {
    return laneX(column) <= lastLeftExitX;
}

enum Side { anySide, leftSide, rightSide };

// The two tiles that move a ball one column aside.
constexpr std::int32_t leftTile = 1;
constexpr std::int32_t rightTile = 2;

// A board of straight tiles on which the ball of every column reaches the exit the column asks
// for (at most three columns may ask for each exit; the others' balls go wherever). A left tile
// beside a right tile swaps the balls of two neighbouring columns, their paths crossing; six
// rows of such swaps, taken in turns on odd and even pairs, sort any order of six columns, so
// every ball ends over its exit's side of the funnel.
inline void laySortingBoard(const Side (&asks)[boardColumns]) {
    Side lanes[boardColumns];
    int leftToGive = 3;
    for (int c = 0; c < boardColumns; ++c)
        if (asks[c] == leftSide)
            --leftToGive;
    // A column without a wish takes whichever side is left over.
    for (int c = 0; c < boardColumns; ++c) {
        lanes[c] = asks[c];
        if (lanes[c] == anySide)
            lanes[c] = leftToGive-- > 0 ? leftSide : rightSide;
    }
    fillBoard(0);
    for (int row = 0; row < boardColumns; ++row)
        for (int c = row % 2; c + 1 < boardColumns; c += 2)
            if (lanes[c] == rightSide && lanes[c + 1] == leftSide) {
                setTile(row, c, rightTile);
                setTile(row, c + 1, leftTile);
                lanes[c] = leftSide;
                lanes[c + 1] = rightSide;
            }
}

} // namespace driver

// A world run the way the main loop runs it: the frame gate open and the wall clock fixed.
class MainLoopTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        if (HasFatalFailure())
            return;
        driver::startMainLoop();
    }
};
