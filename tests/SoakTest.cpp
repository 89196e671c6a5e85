// The soak: thousands of frames of random keys, clicks and pointer motion on a fast clock, game
// after game, with the game's invariants checked after every pass of the main loop. Every
// screen (title, play, in-game menu, settings, credits, game over) gets keys and the left
// button held down for many passes and floods of hundreds of events between two frames. The
// input comes from a random source of the test's own, never from the game's generator.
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

// What the window shows, for steering the input and for counting where it went.
enum Screen { title, play, inGameMenu, settings, credits, gameOver, screenCount };
const char* const screenNames[screenCount] = {"title",    "play",    "in-game menu",
                                              "settings", "credits", "game over"};

Screen currentScreen() {
    const MenuOverlay& menu = overlay();
    if (!menu.isOpen())
        return play;
    if (menu.settingsShown)
        return settings;
    if (menu.creditsShown)
        return credits;
    if (menu.titleMode)
        return title;
    return menu.gameOverMode ? gameOver : inGameMenu;
}

void checkInvariants() {
    ASSERT_NO_FATAL_FAILURE(checkBoard());
    ASSERT_NO_FATAL_FAILURE(checkRack());
    ASSERT_NO_FATAL_FAILURE(checkGame());
    ASSERT_NO_FATAL_FAILURE(checkShell());
}

class SoakTest : public MainLoopTest {
  protected:
    // Every button event goes through here, so the test knows whether the left button is down.
    void pushButton(Uint8 button, bool down) {
        driver::pushButton(button, down);
        if (button == SDL_BUTTON_LEFT)
            leftDown = down;
    }

    // One random event: a key going down or up, a button going down or up at a random place,
    // pointer motion, now and then a close of the window.
    void queueRandomEvent() {
        std::uniform_int_distribution<int> kind(0, 99);
        std::uniform_int_distribution<int> key(0, keyCount - 1);
        std::uniform_int_distribution<int> button(1, 5);
        const int k = kind(random);
        if (k < 45) {
            driver::pushKey(keys[key(random)], k % 2 == 0);
        } else if (k < 75) {
            driver::movePointer(px(random), py(random));
            // Mostly the left button, which does the most.
            const int b = k < 65 ? SDL_BUTTON_LEFT : button(random);
            pushButton(static_cast<Uint8>(b), k % 2 == 0);
        } else if (k < 99) {
            driver::movePointer(px(random), py(random));
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

    void queueRandomInput() {
        std::uniform_int_distribution<int> eventCount(0, 3);
        for (int n = eventCount(random); n > 0; --n)
            queueRandomEvent();
    }

    // Now and then, and on a screen that has not had it yet, a key or the left button goes
    // down and stays down for many passes, while the rest of the input goes on.
    void holdAndLetGo(bool screenHadAHold) {
        std::uniform_int_distribution<int> chance(0, 59);
        std::uniform_int_distribution<int> key(0, keyCount - 1);
        std::uniform_int_distribution<int> length(20, 300);
        if (heldKeyPasses > 0 && --heldKeyPasses == 0)
            driver::pushKey(heldKey, false);
        if (heldButtonPasses > 0 && --heldButtonPasses == 0)
            pushButton(SDL_BUTTON_LEFT, false);
        if (heldKeyPasses == 0 && (!screenHadAHold || chance(random) == 0)) {
            heldKey = keys[key(random)];
            heldKeyPasses = length(random);
            driver::pushKey(heldKey, true);
        }
        if (heldButtonPasses == 0 && (!screenHadAHold || chance(random) == 0)) {
            driver::movePointer(px(random), py(random));
            heldButtonPasses = length(random);
            pushButton(SDL_BUTTON_LEFT, true);
        }
    }

    void letGoOfEverything() {
        if (heldKeyPasses > 0)
            driver::pushKey(heldKey, false);
        if (heldButtonPasses > 0 || leftDown)
            pushButton(SDL_BUTTON_LEFT, false);
        heldKeyPasses = 0;
        heldButtonPasses = 0;
    }

    // Hundreds of random events between two frames. The event queue holds fewer, so they come
    // in batches, each routed by a pass of the main loop in which no frame is due.
    void flood() {
        std::uniform_int_distribution<int> batches(4, 12);
        for (int batch = batches(random); batch > 0; --batch) {
            // Each event queues at most two (a pointer motion and a button).
            for (int n = 0; n < 50; ++n)
                queueRandomEvent();
            driver::pass(0);
            quitRequested = 0;
            ASSERT_NO_FATAL_FAILURE(checkAll());
        }
    }

    // The invariants of the game, and one of the input: a tile follows the pointer only while
    // the left button is down.
    void checkAll() const {
        ASSERT_NO_FATAL_FAILURE(checkInvariants());
        ASSERT_TRUE(leftDown || !game().board.dragging) << "a drag outlived its button";
    }

    // Whole frames and stalls of up to four seconds in turn, so that new balls keep coming
    // and columns fill up.
    std::uint32_t randomStep() {
        std::uniform_int_distribution<int> stall(0, 1);
        std::uniform_int_distribution<std::uint32_t> length(34, 4000);
        return stall(random) == 0 ? length(random) : driver::frameMs;
    }

    // A button of the bar (1..5) pressed with the mouse.
    void clickButton(int button) {
        static constexpr int buttonLeft[] = {13, 78, 143, 208, 273};
        const MenuOverlay& menu = overlay();
        driver::movePointer(menu.x + buttonLeft[button - 1] + 20, menu.y + 40);
        pushButton(SDL_BUTTON_LEFT, true);
        pushButton(SDL_BUTTON_LEFT, false);
    }

    // The first button of the title or game-over screen; from the settings or credits
    // sub-screen first the last button, back to the bar.
    void leaveTheScreen() {
        const MenuOverlay& menu = overlay();
        clickButton(menu.settingsShown || menu.creditsShown ? 5 : 1);
    }

    // Settings and credits in turn, so that both get their share of the input.
    void openASubScreen() { clickButton(subScreensOpened++ % 2 == 0 ? 2 : 4); }

    std::mt19937 random{static_cast<unsigned>(fromEnvironment("VESK_SOAK_SEED", defaultSeed))};
    std::uniform_int_distribution<int> px{0, canvasWidth - 1};
    std::uniform_int_distribution<int> py{0, canvasHeight - 1};
    bool leftDown = false;
    SDLKey heldKey = SDLK_UNKNOWN;
    int heldKeyPasses = 0;
    int heldButtonPasses = 0;
    int subScreensOpened = 0;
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
    int seen[screenCount] = {};
    int heldOn[screenCount] = {};
    int floodedOn[screenCount] = {};
    std::uniform_int_distribution<int> playLength(100, 1500);
    std::uniform_int_distribution<int> floodChance(0, 149);
    bool wasOver = false;
    bool wasPlaying = false;
    for (int n = 0; n < passes; ++n) {
        SCOPED_TRACE("pass " + std::to_string(n));
        const MenuOverlay& menu = overlay();
        const Screen screen = currentScreen();
        // A screen that only the first button leaves is left after a while of random input,
        // the in-game menu is closed again, and after a while of play the player gives up,
        // lets go of everything and only moves the pointer, so that every game goes on to its
        // end. Each stay on a menu opens one of its sub-screens on the way.
        const bool onScreen = menu.isOpen() && (menu.titleMode || menu.gameOverMode);
        screenPasses = onScreen ? screenPasses + 1 : 0;
        menuPasses = menu.isOpen() && !onScreen ? menuPasses + 1 : 0;
        const bool givenUp = screen == play && ++playPasses > givingUpAfter;
        if (givenUp) {
            letGoOfEverything();
            driver::movePointer(px(random), py(random));
        } else {
            holdAndLetGo(heldOn[screen] > 0);
            if (screenPasses == 20 || menuPasses == 10)
                openASubScreen();
            else if (screenPasses > 60)
                leaveTheScreen();
            else if (menuPasses > 30)
                driver::tapKey(SDLK_ESCAPE);
            else
                queueRandomInput();
        }
        ++seen[screen];
        heldOn[screen] += heldKeyPasses > 0 || heldButtonPasses > 0;
        // While the player plays, the round stands one point from its end, as it does for a
        // player about to score: every ball that finds its own exit completes a round amid
        // all the other goings-on.
        if (!givenUp && !menu.titleMode && !menu.gameOverMode)
            game().progress = game().target - 1;
        const std::int32_t round = game().roundNumber;
        driver::pass(randomStep());
        quitRequested = 0;
        ASSERT_NO_FATAL_FAILURE(checkAll());
        if (!givenUp && (floodedOn[screen] == 0 || floodChance(random) == 0)) {
            ++floodedOn[screen];
            ASSERT_NO_FATAL_FAILURE(flood());
        }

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
    for (int screen = 0; screen < screenCount; ++screen)
        std::printf("soak: %s: %d passes, %d with something held, %d floods\n", screenNames[screen],
                    seen[screen], heldOn[screen], floodedOn[screen]);
    // Without these the soak would not have been through the game's main turns.
    EXPECT_GE(gamesStarted, 2);
    EXPECT_GE(gameOvers, 1);
    for (int screen = 0; screen < screenCount; ++screen) {
        SCOPED_TRACE(screenNames[screen]);
        EXPECT_GT(heldOn[screen], 0);
        EXPECT_GT(floodedOn[screen], 0);
    }
}

} // namespace
