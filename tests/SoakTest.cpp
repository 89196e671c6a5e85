// The soak: thousands of frames of random keys, clicks and pointer motion on a fast clock, game
// after game, with the game's invariants checked after every pass of the main loop. The input
// comes from a random source of the test's own, never from the game's generator.
//
// VESK_SOAK_FRAMES sets the number of passes (a sanitizer build may want fewer, a long night
// run more) and VESK_SOAK_SEED the input's random seed.

#include "GameDriver.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

using driver::laneX;

constexpr int defaultPasses = 10000;
constexpr int canvasWidth = 398;
constexpr int canvasHeight = 558;

constexpr unsigned defaultSeed = 20240611;

// A positive number from the environment, or the fallback.
long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    const long value = text != nullptr ? std::atol(text) : 0;
    return value > 0 ? value : fallback;
}

// Every key the routing knows, and some it ignores.
const SDLKey keys[] = {SDLK_TAB,   SDLK_RETURN, SDLK_ESCAPE, SDLK_e,         SDLK_r,
                       SDLK_UP,    SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,     SDLK_F1,
                       SDLK_F2,    SDLK_F3,     SDLK_F4,     SDLK_F5,        SDLK_F6,
                       SDLK_SPACE, SDLK_a,      SDLK_F7,     SDLK_BACKSPACE, SDLK_LSHIFT};
constexpr int keyCount = sizeof keys / sizeof keys[0];

bool isTileKind(std::int32_t kind) {
    return (kind >= 0 && kind <= DEAD) || kind == HOLE;
}

void checkBoard() {
    const TileBoard& board = game().board;
    ASSERT_GE(board.cursor, 0);
    ASSERT_LT(board.cursor, TileBoard::cellCount);
    ASSERT_GE(board.dragSource, 0);
    ASSERT_LT(board.dragSource, TileBoard::cellCount);
    for (const Tile& tile : board.tiles)
        ASSERT_TRUE(isTileKind(tile.kind)) << "kind " << tile.kind;
}

void checkRack() {
    BallRack& rack = game().rack;
    ASSERT_GE(rack.selectedColumn, 0);
    ASSERT_LT(rack.selectedColumn, BallRack::columnCount);
    for (int column = 0; column < BallRack::columnCount; ++column)
        for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
            ASSERT_NE(rack.columnBalls[column][record], nullptr);
            const Ball& ball = rack.ball(column, record);
            if (!ball.alive)
                continue;
            ASSERT_GE(ball.x, 0) << "column " << column << ", record " << record;
            ASSERT_LE(ball.x + driver::ballSize, canvasWidth);
            ASSERT_GE(ball.y, 0);
            ASSERT_LE(ball.y + driver::ballSize, canvasHeight);
        }
    // Before the first game the rack holds its construction state, which is never played.
    if (overlay().titleMode)
        return;
    for (int column = 0; column < BallRack::columnCount; ++column) {
        for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
            // A ball that is not falling waits in its column, in a slot or halted below one.
            const Ball& ball = rack.ball(column, record);
            if (!ball.alive || ball.released)
                continue;
            ASSERT_EQ(ball.x, laneX(column)) << "column " << column << ", record " << record;
            ASSERT_GE(ball.y, 3);
            ASSERT_LE(ball.y, 71);
        }
        if (rack.columnAlive[column]) {
            ASSERT_LE(rack.queuedCount(column + 1), 5) << "column " << column;
        }
    }
}

void checkGame() {
    const Game& g = game();
    ASSERT_GE(g.progress, 0);
    ASSERT_LT(g.progress, g.target);
    ASSERT_EQ(g.target, 16 + 32 * g.roundNumber);
    ASSERT_GE(g.score, 0);
    ASSERT_GE(g.pressure, 10);
    ASSERT_GE(g.difficulty, 0);
    ASSERT_LE(g.difficulty, 5);
    for (std::int32_t slot : g.tray.slots) {
        ASSERT_GE(slot, 0);
        ASSERT_LE(slot, BonusTray::kindCount);
    }
    ASSERT_GE(g.tray.selected, -1);
    ASSERT_LT(g.tray.selected, BonusTray::slotCount);
}

void checkShell() {
    const MenuOverlay& menu = overlay();
    ASSERT_GE(menu.hovered, 0);
    ASSERT_LE(menu.hovered, 5);
    ASSERT_TRUE(menu.y == 220 || menu.y == 450) << menu.y;
    ASSERT_FALSE(menu.gameOverMode && !menu.isOpen());
    ASSERT_FALSE(menu.titleMode && menu.gameOverMode);
    const auto focus = static_cast<int>(inputState().focusArea);
    ASSERT_GE(focus, 0);
    ASSERT_LE(focus, 2);
    const TimedEffects& effects = timedEffects();
    ASSERT_GE(effects.flashState, 0);
    ASSERT_LE(effects.flashState, 2);
    ASSERT_GE(effects.rippleState, 0);
    ASSERT_LE(effects.rippleState, 2);
}

void checkInvariants() {
    ASSERT_NO_FATAL_FAILURE(checkBoard());
    ASSERT_NO_FATAL_FAILURE(checkRack());
    ASSERT_NO_FATAL_FAILURE(checkGame());
    ASSERT_NO_FATAL_FAILURE(checkShell());
}

class SoakTest : public MainLoopTest {
  protected:
    // A few random events for the next pass: keys going down or up, buttons going down or up
    // at random places, pointer motion, now and then a close of the window.
    void queueRandomInput() {
        std::uniform_int_distribution<int> eventCount(0, 3);
        std::uniform_int_distribution<int> kind(0, 99);
        std::uniform_int_distribution<int> key(0, keyCount - 1);
        std::uniform_int_distribution<int> button(1, 5);
        for (int n = eventCount(random); n > 0; --n) {
            const int k = kind(random);
            if (k < 45) {
                driver::pushKey(keys[key(random)], k % 2 == 0);
            } else if (k < 75) {
                driver::movePointer(px(random), py(random));
                // Mostly the left button, which does the most.
                const int b = k < 65 ? SDL_BUTTON_LEFT : button(random);
                driver::pushButton(static_cast<Uint8>(b), k % 2 == 0);
            } else if (k < 99) {
                driver::movePointer(px(random), py(random));
            } else {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        }
    }

    // Whole frames and stalls of up to four seconds in turn, so that new balls keep coming
    // and columns fill up.
    std::uint32_t randomStep() {
        std::uniform_int_distribution<int> stall(0, 1);
        std::uniform_int_distribution<std::uint32_t> length(34, 4000);
        return stall(random) == 0 ? length(random) : driver::frameMs;
    }

    // The first button of the title or game-over screen, with the mouse; from the settings or
    // credits sub-screen first the last button, back to the bar.
    static void leaveTheScreen() {
        const MenuOverlay& menu = overlay();
        const bool onSubScreen = menu.settingsShown || menu.creditsShown;
        driver::movePointer(menu.x + (onSubScreen ? 300 : 40), menu.y + 40);
        driver::pushButton(SDL_BUTTON_LEFT, true);
        driver::pushButton(SDL_BUTTON_LEFT, false);
    }

    std::mt19937 random{static_cast<unsigned>(fromEnvironment("VESK_SOAK_SEED", defaultSeed))};
    std::uniform_int_distribution<int> px{0, canvasWidth - 1};
    std::uniform_int_distribution<int> py{0, canvasHeight - 1};
};

TEST_F(SoakTest, RandomPlayKeepsEveryInvariant) {
    const auto passes = static_cast<int>(fromEnvironment("VESK_SOAK_FRAMES", defaultPasses));
    int gamesStarted = 0;
    int gameOvers = 0;
    int roundsCompleted = 0;
    int screenPasses = 0;
    int menuPasses = 0;
    int playPasses = 0;
    int givingUpAfter = 0;
    std::uniform_int_distribution<int> playLength(100, 1500);
    bool wasOver = false;
    bool wasPlaying = false;
    for (int n = 0; n < passes; ++n) {
        const MenuOverlay& menu = overlay();
        // A screen that only the first button leaves is left after a while of random input,
        // the in-game menu is closed again, and after a while of play the player gives up
        // and only moves the pointer, so that every game goes on to its end.
        const bool onScreen = menu.isOpen() && (menu.titleMode || menu.gameOverMode);
        screenPasses = onScreen ? screenPasses + 1 : 0;
        menuPasses = menu.isOpen() && !onScreen ? menuPasses + 1 : 0;
        if (screenPasses > 60)
            leaveTheScreen();
        else if (onScreen)
            queueRandomInput();
        else if (menuPasses > 30)
            driver::tapKey(SDLK_ESCAPE);
        else if (++playPasses > givingUpAfter)
            driver::movePointer(px(random), py(random));
        else
            queueRandomInput();
        // While the player plays, the round stands one point from its end, as it does for a
        // player about to score: every ball that finds its own exit completes a round amid
        // all the other goings-on.
        if (playPasses <= givingUpAfter && !menu.titleMode && !menu.gameOverMode)
            game().progress = game().target - 1;
        const std::int32_t round = game().roundNumber;
        driver::pass(randomStep());
        quitRequested = 0;

        SCOPED_TRACE("pass " + std::to_string(n));
        ASSERT_NO_FATAL_FAILURE(checkInvariants());
        const bool playing = !menu.titleMode && !menu.gameOverMode;
        if (playing && !wasPlaying) {
            ++gamesStarted;
            playPasses = 0;
            givingUpAfter = playLength(random);
        }
        wasPlaying = playing;
        gameOvers += menu.gameOverMode && !wasOver;
        wasOver = menu.gameOverMode;
        roundsCompleted += game().roundNumber > round;
    }
    std::printf("soak: %d passes, %d games started, %d game overs, %d rounds completed\n", passes,
                gamesStarted, gameOvers, roundsCompleted);
    // Without these the soak would not have been through the game's main turns.
    EXPECT_GE(gamesStarted, 2);
    EXPECT_GE(gameOvers, 1);
}

} // namespace
