// A whole game, headless, driven as the main loop drives it: events on SDL's queue, the clock
// stepped 33 ms per pass, one runPass at a time. From the title screen through a completed
// round, a bonus, the in-game menu and a lost game, to a second game.

#include "GameDriver.h"
#include "ProgramRun.h"

#include "gfx/Pixels.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using driver::laneX;
using driver::pass;

// The window shows `picture` at (x, y) wherever the picture is not see-through, outside the
// rectangles given (the later layers that lie over it).
void expectShown(SDL_Surface* picture, int x, int y, std::vector<SDL_Rect> coveredBy) {
    ASSERT_NE(picture, nullptr);
    SDL_Surface* converted = SDL_ConvertSurface(picture, screen->format, SDL_SWSURFACE);
    ASSERT_NE(converted, nullptr);
    const bool keyed = (picture->flags & SDL_SRCCOLORKEY) != 0;
    int compared = 0;
    int differing = 0;
    for (int py = 0; py < picture->h; ++py)
        for (int px = 0; px < picture->w; ++px) {
            const int sx = x + px;
            const int sy = y + py;
            if (sx >= screen->w || sy >= screen->h)
                continue;
            if (keyed && readPixel(picture, px, py) == picture->format->colorkey)
                continue;
            bool covered = false;
            for (const SDL_Rect& r : coveredBy)
                covered = covered || (sx >= r.x && sx < r.x + r.w && sy >= r.y && sy < r.y + r.h);
            if (covered)
                continue;
            ++compared;
            differing += readPixel(converted, px, py) != readPixel(screen, sx, sy);
        }
    SDL_FreeSurface(converted);
    EXPECT_GT(compared, 0);
    EXPECT_EQ(differing, 0) << "of " << compared << " pixels compared";
}

SDL_Rect areaOf(SDL_Surface* picture, int x, int y) {
    return SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(picture->w),
                    static_cast<Uint16>(picture->h)};
}

int liveColumns() {
    int alive = 0;
    for (bool column : game().rack.columnAlive)
        alive += column;
    return alive;
}

int waitingBalls() {
    int waiting = 0;
    for (int column = 1; column <= BallRack::columnCount; ++column)
        waiting += game().rack.queuedCount(column);
    return waiting;
}

int countKind(std::int32_t kind) {
    int count = 0;
    for (int i = 0; i < TileBoard::cellCount; ++i)
        count += game().board.tileAt(i).kind == kind;
    return count;
}

// The lowest waiting ball of a column, or -1.
int lowestWaiting(int column) {
    int found = -1;
    for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
        const Ball& ball = game().rack.ball(column, record);
        if (ball.alive && !ball.released && ball.y < 88 &&
            (found < 0 || ball.y > game().rack.ball(column, found).y))
            found = record;
    }
    return found;
}

// What bonus `kind`, used at tick `usedAt`, left behind on a board that had a dead tile in
// cell 0 and the cursor on a colour tile in cell 7.
void expectBonusDone(std::int32_t kind, std::uint32_t usedAt) {
    TileBoard& board = game().board;
    BallRack& rack = game().rack;
    SCOPED_TRACE("bonus " + std::to_string(kind));
    switch (kind) {
    case 1:
        EXPECT_TRUE(isColourTile(board.tileAt(7).kind));
        break;
    case 2:
        EXPECT_EQ(board.tileAt(7).kind, HOLE);
        break;
    case 3:
        EXPECT_EQ(countKind(DEAD), 0) << "a new board without dead tiles";
        break;
    case 4:
        EXPECT_TRUE(isColourTile(board.tileAt(0).kind));
        break;
    case 5:
        EXPECT_EQ(board.tileAt(0).kind, HOLE);
        break;
    case 6:
        for (int record = 0; record < BallRack::recordsPerColumn; ++record)
            EXPECT_FALSE(rack.ball(rack.selectedColumn, record).alive);
        break;
    case 7:
        EXPECT_EQ(game().tray.slowMotionEnd, usedAt + 40000);
        EXPECT_TRUE(rack.ball(0, 0).slowMotion);
        break;
    default:
        ADD_FAILURE() << "no such bonus";
    }
}

// A ball the test has let go, followed by its record until it ends.
struct Falling {
    int column;
    int record;
    int value;
};

class EndToEndTest : public MainLoopTest {
  protected:
    // Holds the release (Return with the rack focused, or the left button over the column)
    // until the column's lowest waiting ball is one step from the bottom slot, then lets go:
    // the frame before the release is routed takes it to the slot, past the halting line, and
    // exactly that ball goes on falling. (A new ball can sit a pixel above it, queued on a
    // count that included it; that one stays.)
    void releaseOne(int column, bool withMouse) {
        const int record = lowestWaiting(column);
        ASSERT_GE(record, 0);
        if (withMouse) {
            driver::movePointer(laneX(column) + 8, 40);
            driver::pushButton(SDL_BUTTON_LEFT, true);
        } else {
            selectColumnWithKeys(column);
            driver::pushKey(SDLK_RETURN, true);
        }
        pass();
        for (int hold = 0; hold < 40 && game().rack.ball(column, record).y < 70; ++hold)
            pass();
        if (withMouse)
            driver::pushButton(SDL_BUTTON_LEFT, false);
        else
            driver::pushKey(SDLK_RETURN, false);
        pass();
        EXPECT_EQ(game().rack.selectedColumn, column);
        falling.push_back({column, record, game().rack.ball(column, record).value()});
    }

    void selectColumnWithKeys(int column) {
        if (inputState().focusArea != FocusArea::Rack) {
            driver::tapKey(SDLK_r);
            pass();
            ASSERT_EQ(inputState().focusArea, FocusArea::Rack);
        }
        for (int guard = 0; guard < 6 && game().rack.selectedColumn != column; ++guard) {
            driver::tapKey(game().rack.selectedColumn < column ? SDLK_RIGHT : SDLK_LEFT);
            pass();
        }
    }

    // Passes until every falling ball has ended or the round is complete. On every pass without
    // a completion the progress rises by exactly the values of the balls that ended in it:
    // each was routed to its own exit. Returns whether the round was completed.
    bool playUntilTheFallingEnd() {
        for (int guard = 0; guard < 1500 && !falling.empty(); ++guard) {
            const std::int32_t before = game().progress;
            pass();
            if (game().roundNumber != 0) {
                progressBeforeCompletion = before;
                falling.clear();
                return true;
            }
            std::int32_t gained = 0;
            for (auto it = falling.begin(); it != falling.end();) {
                const Ball& ball = game().rack.ball(it->column, it->record);
                // An ended record may already hold the next new ball, waiting in its slot.
                if (ball.alive && ball.released) {
                    ++it;
                    continue;
                }
                gained += it->value;
                it = falling.erase(it);
            }
            EXPECT_EQ(game().progress, before + gained);
        }
        EXPECT_TRUE(falling.empty()) << "a released ball never ended";
        return false;
    }

    // Lets new balls gather in the rack first (the clock runs fast, one frame per pass, so a
    // ball comes on almost every pass), stopping before any column could overflow.
    void gatherWaitingBalls() {
        for (int guard = 0; guard < 60; ++guard) {
            int most = 0;
            for (int column = 1; column <= 6; ++column)
                most = std::max(most, game().rack.queuedCount(column));
            if (waitingBalls() >= 15 || most >= 4)
                return;
            pass(10500);
        }
    }

    // Whether the lowest waiting ball of a live column belongs in the given exit.
    static bool lowestBallBelongs(int column, driver::Side exit) {
        const int record = lowestWaiting(column);
        if (!game().rack.columnAlive[column] || record < 0)
            return false;
        return game().rack.ball(column, record).minus == (exit == driver::rightSide);
    }

    // Lets go the balls at the bottom of the column that belong in that exit, one by one.
    void releaseStack(int column, driver::Side exit) {
        for (int n = 0; n < 5 && lowestBallBelongs(column, exit); ++n) {
            releaseOne(column, withMouse);
            withMouse = !withMouse;
        }
    }

    // Lets balls go, one wave at a time, until the first round is complete. Each wave the
    // board is laid so that every column's bottom ball reaches its own exit (plus balls the
    // left one, minus balls the right one), paths crossing where they must.
    void completeTheFirstRound() {
        gatherWaitingBalls();
        for (int wave = 0; wave < 10; ++wave) {
            driver::Side asks[6];
            int asked[3] = {};
            for (int column = 0; column < 6; ++column) {
                asks[column] = driver::anySide;
                for (driver::Side exit : {driver::leftSide, driver::rightSide})
                    if (lowestBallBelongs(column, exit) && asked[exit] < 3) {
                        asks[column] = exit;
                        ++asked[exit];
                    }
            }
            driver::laySortingBoard(asks);
            for (int column = 0; column < 6; ++column)
                if (asks[column] != driver::anySide)
                    releaseStack(column, asks[column]);
            if (playUntilTheFallingEnd())
                return;
        }
        FAIL() << "no round completed";
    }

    bool withMouse = false;
    std::vector<Falling> falling;
    std::int32_t progressBeforeCompletion = 0;
};

TEST_F(EndToEndTest, TitleRoundBonusMenuGameOverAndASecondGame) {
    // The title screen, over the first frames.
    warpPointer(390, 540);
    for (int i = 0; i < 3; ++i)
        pass();
    ASSERT_TRUE(overlay().isOpen());
    ASSERT_TRUE(overlay().titleMode);
    SDL_Surface* pointer = game().cursorImage;
    const SDL_Rect pointerArea = areaOf(pointer, 390, 540);
    const SDL_Rect barArea = areaOf(overlay().barImage, overlay().x, overlay().y);
    expectShown(overlay().menuBackImage, 0, 0, {barArea, pointerArea});
    // Button 1 is highlighted from the start.
    expectShown(overlay().barImage, overlay().x, overlay().y,
                {pointerArea, SDL_Rect{43, 463, 55, 55}});

    // Return on the title screen: the highlighted first button starts a game.
    driver::tapKey(SDLK_RETURN);
    pass();
    ASSERT_FALSE(overlay().isOpen());
    EXPECT_FALSE(overlay().titleMode);
    EXPECT_EQ(overlay().y, 220);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().target, 16);
    EXPECT_EQ(liveColumns(), 6);
    for (int column = 1; column <= 6; ++column)
        EXPECT_EQ(game().rack.queuedCount(column), 1);

    // Balls let go wave after wave, every one routed to its own exit, until the round is
    // complete.
    completeTheFirstRound();
    ASSERT_EQ(game().roundNumber, 1);
    EXPECT_GE(game().score, 16);
    EXPECT_LE(game().score, 19) << "a single ball is worth 4 at most";
    EXPECT_GT(game().score, progressBeforeCompletion);
    EXPECT_EQ(game().progress, 0);
    EXPECT_EQ(game().target, 48);
    EXPECT_GE(game().tray.slots[0], 1);
    EXPECT_LE(game().tray.slots[0], 7);
    EXPECT_GE(countKind(HOLE), 1) << "a new board for difficulty 0 has holes";
    EXPECT_EQ(liveColumns(), 6);
    EXPECT_EQ(timedEffects().rippleState, 2);
    EXPECT_EQ(timedEffects().rippleEndTick, platform::ticks() + 1300);
    const std::int32_t finalScore = game().score;
    for (int i = 0; i < 40; ++i)
        pass();
    EXPECT_EQ(timedEffects().rippleState, 0) << "the ripple lasts 1300 ms";

    // The granted bonus, with its key, on a board where each bonus shows what it did.
    const std::int32_t granted = game().tray.slots[0];
    game().board.tileAt(0).setKind(DEAD);
    game().board.cursor = 7;
    game().board.tileAt(7).setKind(0);
    driver::tapKey(SDLK_F1);
    pass();
    EXPECT_EQ(game().tray.slots[0], 0);
    EXPECT_EQ(game().tray.selected, -1);
    expectBonusDone(granted, platform::ticks());
    // A bonus that opens the cursor's cell, with a click on its slot.
    game().tray.slots[3] = 2;
    game().board.cursor = 20;
    game().board.tileAt(20).setKind(0);
    driver::movePointer(230, 520);
    driver::pushButton(SDL_BUTTON_LEFT, true);
    driver::pushButton(SDL_BUTTON_LEFT, false);
    pass();
    EXPECT_EQ(game().tray.slots[3], 0);
    EXPECT_EQ(game().board.tileAt(20).kind, HOLE);

    // The in-game menu: Escape opens it over the board, no ball comes while it is open, and
    // Escape closes it.
    driver::tapKey(SDLK_ESCAPE);
    pass();
    ASSERT_TRUE(overlay().isOpen());
    EXPECT_EQ(overlay().y, 220);
    EXPECT_EQ(overlay().hovered, 0);
    pass();
    expectShown(overlay().barImage, 30, 220, {areaOf(pointer, 230, 520)});
    const int waiting = waitingBalls();
    for (int i = 0; i < 10; ++i)
        pass(2000);
    EXPECT_EQ(waitingBalls(), waiting);
    driver::tapKey(SDLK_ESCAPE);
    pass();
    EXPECT_FALSE(overlay().isOpen());

    // Nobody releases anything any more: new balls fill the columns until all six are lost.
    driver::movePointer(390, 540);
    for (int i = 0; i < 1000 && !overlay().gameOverMode; ++i)
        pass(11000);
    ASSERT_TRUE(overlay().gameOverMode);
    EXPECT_EQ(liveColumns(), 0);
    EXPECT_EQ(game().score, finalScore);
    EXPECT_EQ(fileText("highscore.vsk"), std::to_string(finalScore));
    EXPECT_TRUE(overlay().isOpen());
    EXPECT_EQ(overlay().y, 450);
    EXPECT_EQ(overlay().hovered, 0);
    pass();
    expectShown(game().rack.gameOverImage, 0, 0,
                {areaOf(overlay().barImage, 30, 450), areaOf(pointer, 390, 540)});

    // The first button of the game-over screen, with the mouse: a second game.
    driver::movePointer(70, 490);
    pass();
    EXPECT_EQ(overlay().hovered, 1);
    driver::pushButton(SDL_BUTTON_LEFT, true);
    driver::pushButton(SDL_BUTTON_LEFT, false);
    pass();
    EXPECT_FALSE(overlay().isOpen());
    EXPECT_FALSE(overlay().gameOverMode);
    EXPECT_EQ(overlay().y, 220);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().progress, 0);
    EXPECT_EQ(game().target, 16);
    EXPECT_EQ(game().roundNumber, 0);
    EXPECT_EQ(game().pressure, 10);
    EXPECT_EQ(liveColumns(), 6);
    for (int slot = 0; slot < BonusTray::slotCount; ++slot)
        EXPECT_EQ(game().tray.slots[slot], 0);
    // The spawn schedule runs on from the last game: the first frame brings a ball at once.
    pass();
    EXPECT_EQ(waitingBalls(), 7);
    // The stored best score stays until it is beaten.
    EXPECT_EQ(fileText("highscore.vsk"), std::to_string(finalScore));
}

} // namespace
