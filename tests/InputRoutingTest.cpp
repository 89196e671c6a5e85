#include "WorldFixture.h"

#include "board/TileBoard.h"

#include <string>
#include <vector>

namespace {

SDL_Event keyEvent(Uint8 type, SDLKey key) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event buttonEvent(Uint8 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = button;
    return event;
}

void press(SDLKey key) {
    routeEvent(keyEvent(SDL_KEYDOWN, key));
}
void release(SDLKey key) {
    routeEvent(keyEvent(SDL_KEYUP, key));
}
void click(Uint8 button) {
    routeEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, button));
}
void unclick(Uint8 button) {
    routeEvent(buttonEvent(SDL_MOUSEBUTTONUP, button));
}

// The screen centre of board cell i.
int cellX(int i) {
    return 50 + TileBoard::cellPitch * (i % 6);
}
int cellY(int i) {
    return 118 + TileBoard::cellPitch * (i / 6);
}

// A point inside the pointer range of rack column i.
int columnPointX(int i) {
    return 50 + 59 * i;
}
constexpr int columnPointY = 50;

} // namespace

class InputRoutingTest : public WorldTest {
  protected:
    // Return on the title screen activates its highlighted first button: a new game.
    void startGame() {
        press(SDLK_RETURN);
        ASSERT_FALSE(overlay().isOpen());
        ASSERT_FALSE(overlay().titleMode);
    }
    // A board of colour tiles with one hole, so cursor moves are easy to follow.
    void plainBoard(std::int32_t hole) {
        TileBoard& board = game().board;
        for (int i = 0; i < TileBoard::cellCount; ++i)
            board.tileAt(i).setKind(i % 7);
        board.tileAt(hole).setKind(HOLE);
        board.cursor = 0;
    }
    // The pointer goes to (x, y) and its motion is routed.
    static void moveMouse(int x, int y) {
        warpPointer(x, y);
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        routeEvent(motion);
    }
    static std::int32_t kindAt(std::int32_t cell) { return game().board.tileAt(cell).kind; }
    // The pointer goes onto cell 8, a hole above cell 14: only a drag still going could move
    // a tile there.
    void expectNothingFollowsThePointer() {
        plainBoard(8);
        moveMouse(cellX(8), cellY(8));
        EXPECT_FALSE(game().board.dragging);
        EXPECT_EQ(kindAt(8), HOLE);
        EXPECT_EQ(kindAt(14), 14 % 7);
    }
    // Column 2 holds two waiting balls and the left button goes down on it.
    void holdColumn() {
        BallRack& rack = game().rack;
        rack.selectedColumn = 0;
        rack.addBall(3);
        moveMouse(columnPointX(2), columnPointY);
        click(SDL_BUTTON_LEFT);
        ASSERT_TRUE(rack.ball(2, 1).released);
    }
    // Every ball above the bottom slot halted, the bottom one still falling.
    static void expectColumnHalted() {
        BallRack& rack = game().rack;
        EXPECT_EQ(rack.selectedColumn, 2);
        EXPECT_FALSE(rack.ball(2, 1).released);
        EXPECT_TRUE(rack.ball(2, 0).released);
        EXPECT_FALSE(rack.focusVisible);
    }
    // The in-game menu is opened and later closed by one of its two controls.
    static void toggleMenu(bool withEscape) {
        if (withEscape)
            press(SDLK_ESCAPE);
        else
            click(SDL_BUTTON_RIGHT);
    }
    // The rack finds every column lost on its next frame.
    static void loseEveryColumn() {
        for (bool& alive : game().rack.columnAlive)
            alive = false;
        game().rack.updateAndDraw();
        ASSERT_TRUE(overlay().gameOverMode);
        ASSERT_TRUE(overlay().isOpen());
    }
    // From the game-over screen, with the keys only.
    static void nextGameFromTheKeyboard() {
        press(SDLK_RIGHT);
        ASSERT_EQ(overlay().hovered, 1);
        press(SDLK_RETURN);
        ASSERT_FALSE(overlay().isOpen());
        ASSERT_FALSE(overlay().gameOverMode);
    }
};

TEST_F(InputRoutingTest, TabAndCloseInOneBatchBothQuitAndTheRestIsStillRouted) {
    startGame();
    press(SDLK_TAB);
    EXPECT_EQ(quitRequested, 1);
    SDL_Event closeEvent{};
    closeEvent.type = SDL_QUIT;
    quitRequested = 0;
    routeEvent(closeEvent);
    EXPECT_EQ(quitRequested, 1);
    press(SDLK_r);
    EXPECT_EQ(inputState().focusArea, FocusArea::Rack);
}

TEST_F(InputRoutingTest, EscapeAndRightButtonOnlyToggleTheInGameMenu) {
    press(SDLK_ESCAPE);
    click(SDL_BUTTON_RIGHT);
    EXPECT_TRUE(overlay().isOpen());
    EXPECT_TRUE(overlay().titleMode);
    EXPECT_EQ(overlay().hovered, 1);

    startGame();
    press(SDLK_ESCAPE);
    EXPECT_TRUE(overlay().isOpen());
    EXPECT_EQ(overlay().hovered, 0);
    EXPECT_EQ(overlay().y, 220);
    click(SDL_BUTTON_RIGHT);
    EXPECT_FALSE(overlay().isOpen());
    unclick(SDL_BUTTON_RIGHT);
    click(SDL_BUTTON_MIDDLE);
    click(SDL_BUTTON_WHEELUP);
    click(SDL_BUTTON_WHEELDOWN);
    EXPECT_FALSE(overlay().isOpen());

    overlay().gameOverMode = true;
    overlay().openOverlay(true);
    press(SDLK_ESCAPE);
    EXPECT_TRUE(overlay().isOpen());
}

TEST_F(InputRoutingTest, AnOpenMenuTakesTheArrowsButNotTheOtherKeys) {
    startGame();
    plainBoard(35);
    game().board.cursor = 7;
    press(SDLK_ESCAPE);
    press(SDLK_UP);
    press(SDLK_DOWN);
    EXPECT_EQ(game().board.cursor, 7);
    EXPECT_EQ(overlay().hovered, 0);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    press(SDLK_LEFT);
    EXPECT_EQ(game().board.cursor, 7);
    EXPECT_EQ(overlay().hovered, 1);

    // "r" still cycles the focus; Return then releases the rack and activates the inert
    // third button.
    press(SDLK_r);
    ASSERT_EQ(inputState().focusArea, FocusArea::Rack);
    press(SDLK_RIGHT);
    press(SDLK_RIGHT);
    ASSERT_EQ(overlay().hovered, 3);
    const std::int32_t column = game().rack.selectedColumn;
    press(SDLK_RETURN);
    EXPECT_TRUE(game().rack.ball(column, 0).released);
    EXPECT_TRUE(overlay().isOpen());
}

TEST_F(InputRoutingTest, CarryModeOutlivesAFocusChangeUntilEIsReleasedOnTheBoard) {
    startGame();
    plainBoard(1);
    const std::int32_t kind = game().board.tileAt(0).kind;
    press(SDLK_e);
    press(SDLK_r);   // focus to the rack
    release(SDLK_e); // not on the board: carry mode stays on
    press(SDLK_r);
    press(SDLK_r); // back on the board
    EXPECT_TRUE(inputState().carryMode);
    press(SDLK_RIGHT);
    EXPECT_EQ(game().board.tileAt(1).kind, kind);
    EXPECT_EQ(game().board.tileAt(0).kind, HOLE);
    EXPECT_EQ(game().board.cursor, 1);
    press(SDLK_e);
    release(SDLK_e);
    EXPECT_FALSE(inputState().carryMode);
    press(SDLK_RIGHT);
    EXPECT_EQ(game().board.tileAt(2).kind, 2); // the cursor moved; nothing slid
    EXPECT_EQ(game().board.cursor, 2);
}

TEST_F(InputRoutingTest, ReturnHaltsTheRackOnReleaseButEDoesNot) {
    startGame();
    press(SDLK_r);
    BallRack& rack = game().rack;
    const std::int32_t column = rack.selectedColumn;
    rack.addBall(column + 1); // a second waiting ball, above the bottom slot
    press(SDLK_e);
    release(SDLK_e);
    EXPECT_TRUE(rack.ball(column, 1).released);
    press(SDLK_RETURN);
    release(SDLK_RETURN);
    EXPECT_FALSE(rack.ball(column, 1).released); // still above the bottom slot
    EXPECT_TRUE(rack.ball(column, 0).released);  // the bottom ball keeps going
}

TEST_F(InputRoutingTest, BonusKeysWorkWhateverTheFocusAndReturnOnTheBoardDoesNothing) {
    startGame();
    BonusTray& tray = game().tray;
    tray.slots[2] = 5; // opens a dead tile; the board may have none
    press(SDLK_RETURN);
    EXPECT_EQ(tray.slots[2], 5);
    press(SDLK_F3);
    EXPECT_EQ(tray.slots[2], 0);
    EXPECT_EQ(tray.selected, -1);
}

TEST_F(InputRoutingTest, TheClickThatStartsAGameAlsoReachesTheNewBoard) {
    startGame();
    press(SDLK_ESCAPE); // the in-game menu lies over the board
    const int buttonX = overlay().x + 30;
    const int buttonY = overlay().y + 30;
    warpPointer(buttonX, buttonY);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    routeEvent(motion);
    ASSERT_EQ(overlay().hovered, 1);
    click(SDL_BUTTON_LEFT);
    EXPECT_FALSE(overlay().isOpen());
    const std::int32_t cell = game().board.indexAt(buttonX, buttonY);
    ASSERT_GE(cell, 0);
    if (isColourTile(game().board.tileAt(cell).kind)) {
        EXPECT_TRUE(game().board.dragging);
        EXPECT_EQ(game().board.dragSource, cell);
    } else {
        EXPECT_FALSE(game().board.dragging);
    }
}

// A left release that comes while the menu is up still ends the gesture that began under the
// closed menu: the tile is let go and the rack halts.
TEST_F(InputRoutingTest, ALeftReleaseUnderTheMenuEndsTheDragAndHaltsTheRack) {
    startGame();
    for (const bool withEscape : {true, false}) {
        SCOPED_TRACE(withEscape ? "Escape" : "right button");
        plainBoard(8);
        moveMouse(cellX(14), cellY(14));
        click(SDL_BUTTON_LEFT);
        ASSERT_TRUE(game().board.dragging);
        toggleMenu(withEscape);
        ASSERT_TRUE(overlay().isOpen());
        unclick(SDL_BUTTON_LEFT);
        toggleMenu(withEscape);
        ASSERT_FALSE(overlay().isOpen());
        expectNothingFollowsThePointer();

        holdColumn();
        toggleMenu(withEscape);
        unclick(SDL_BUTTON_LEFT);
        expectColumnHalted();
        toggleMenu(withEscape);
        ASSERT_FALSE(overlay().isOpen());
    }
}

TEST_F(InputRoutingTest, ATileHeldAtGameOverStaysInTheOldGame) {
    // The button goes up on the game-over screen, or stays down until the next game.
    startGame();
    for (const bool letGoFirst : {true, false}) {
        SCOPED_TRACE(letGoFirst ? "let go on the game-over screen" : "held into the next game");
        plainBoard(8);
        moveMouse(cellX(14), cellY(14));
        click(SDL_BUTTON_LEFT);
        ASSERT_TRUE(game().board.dragging);
        loseEveryColumn();
        if (letGoFirst) {
            unclick(SDL_BUTTON_LEFT);
            EXPECT_FALSE(game().board.dragging);
        }
        nextGameFromTheKeyboard();
        expectNothingFollowsThePointer();
        unclick(SDL_BUTTON_LEFT);
    }
}

TEST_F(InputRoutingTest, LettingGoHaltsTheBallsOfEveryColumn) {
    startGame();
    press(SDLK_r);
    ASSERT_EQ(inputState().focusArea, FocusArea::Rack);
    BallRack& rack = game().rack;
    const struct {
        const char* name;
        void (*letGo)();
    } ways[] = {
        {"Return goes up", [] { release(SDLK_RETURN); }},
        {"the left button goes up over the rack",
         [] {
             moveMouse(columnPointX(game().rack.selectedColumn), columnPointY);
             unclick(SDL_BUTTON_LEFT);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Every column falling, each with a ball above its bottom slot.
        for (int column = 0; column < BallRack::columnCount; ++column) {
            rack.addBall(column + 1);
            for (int record = 0; record < BallRack::recordsPerColumn; ++record)
                rack.ball(column, record).setReleased(true);
        }
        way.letGo();
        for (int column = 0; column < BallRack::columnCount; ++column) {
            EXPECT_TRUE(rack.ball(column, 0).released) << "column " << column;
            EXPECT_FALSE(rack.ball(column, 1).released) << "column " << column;
        }
    }
}

TEST_F(InputRoutingTest, EachFocusAreaHasItsOwnSound) {
    SDL_PauseAudio(1);
    const struct {
        FocusArea area;
        int slot;
    } steps[] = {{FocusArea::Rack, Sound::releasesel},
                 {FocusArea::Tray, Sound::bonussel},
                 {FocusArea::Board, Sound::gridsel}};
    for (const auto& step : steps) {
        ASSERT_NE(sound().effects[step.slot], nullptr);
        press(SDLK_r);
        EXPECT_EQ(inputState().focusArea, step.area);
        EXPECT_EQ(timesPlaying(step.slot), 1) << "slot " << step.slot;
    }
    EXPECT_EQ(timesPlaying(Sound::releasesel) + timesPlaying(Sound::bonussel) +
                  timesPlaying(Sound::gridsel),
              3);
}

TEST_F(InputRoutingTest, PointerMotionGoesToTheOpenMenuAndOtherwiseToBoardAndTray) {
    startGame();
    plainBoard(35);
    BonusTray& tray = game().tray;
    tray.selected = -1;
    // Cell 13 lies under the in-game menu's second button.
    const int overButtonX = cellX(13) + 10;
    const int overButtonY = cellY(13) + 10;
    const int overSlot4X = 290;
    const int overSlotY = 520;

    press(SDLK_ESCAPE);
    moveMouse(overButtonX, overButtonY);
    EXPECT_EQ(overlay().hovered, 2);
    EXPECT_EQ(game().board.cursor, 0);
    moveMouse(overSlot4X, overSlotY);
    EXPECT_EQ(tray.selected, -1);

    press(SDLK_ESCAPE);
    moveMouse(overButtonX, overButtonY);
    EXPECT_EQ(game().board.cursor, 13);
    EXPECT_EQ(overlay().hovered, 0);
    moveMouse(overSlot4X, overSlotY);
    EXPECT_EQ(tray.selected, 4);
}

// The menu takes the left press wherever the pointer is; closed, the press acts on the area
// under the pointer.
TEST_F(InputRoutingTest, AnOpenMenuKeepsTheLeftPressFromBoardRackAndTray) {
    startGame();
    plainBoard(35);
    TileBoard& board = game().board;
    BallRack& rack = game().rack;
    BonusTray& tray = game().tray;
    enum Area { onBoard, onRack, onTray };
    const struct {
        const char* name;
        Area area;
        int x, y;
    } places[] = {
        {"a tile", onBoard, cellX(0), cellY(0)},
        {"rack column 3", onRack, columnPointX(3), columnPointY},
        {"tray slot 4", onTray, 290, 520},
    };
    for (const auto& place : places) {
        for (const bool menuOpen : {false, true}) {
            SCOPED_TRACE(std::string(place.name) + (menuOpen ? ", menu open" : ", menu closed"));
            rack.ball(3, 0).setReleased(false);
            tray.slots[4] = 7;
            moveMouse(place.x, place.y);
            if (menuOpen)
                press(SDLK_ESCAPE);
            click(SDL_BUTTON_LEFT);
            EXPECT_EQ(board.dragging, !menuOpen && place.area == onBoard);
            EXPECT_EQ(rack.ball(3, 0).released, !menuOpen && place.area == onRack);
            EXPECT_EQ(tray.slots[4], !menuOpen && place.area == onTray ? 0 : 7);
            unclick(SDL_BUTTON_LEFT);
            if (menuOpen)
                press(SDLK_ESCAPE);
        }
    }
}

// Each screen of the menu highlights a button of its own choice when it opens; a click that
// follows without the pointer moving must press the button under the pointer, not that one.
TEST_F(InputRoutingTest, AClickInPlaceAfterTheMenuChangedPressesTheButtonUnderThePointer) {
    enum Result { quits, switchesSound };
    const struct {
        const char* name;
        bool inGame;
        // The buttons clicked, 1 to 5; a button clicked twice in a row is clicked in place.
        std::vector<int> buttons;
        Result result;
    } cases[] = {
        {"title: SETUP, BACK, then QUIT in place", false, {2, 5, 5}, quits},
        {"title: ABOUT, BACK, then QUIT in place", false, {4, 5, 5}, quits},
        {"title: SETUP, then the sound switch in place", false, {2, 2}, switchesSound},
        {"in-game menu: SETUP, BACK, then QUIT in place", true, {2, 5, 5}, quits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<World>();
        resetInputState();
        if (c.inGame) {
            startGame();
            press(SDLK_ESCAPE);
        }
        const bool soundBefore = sound().enabled;
        int last = 0;
        for (const int button : c.buttons) {
            if (button != last)
                moveMouse(overlay().x + 40 + 65 * (button - 1), overlay().y + 40);
            click(SDL_BUTTON_LEFT);
            unclick(SDL_BUTTON_LEFT);
            last = button;
        }
        EXPECT_EQ(quitRequested, c.result == quits ? 1 : 0);
        EXPECT_EQ(sound().enabled, c.result == switchesSound ? !soundBefore : soundBefore);
        quitRequested = 0;
    }
}

TEST_F(InputRoutingTest, AClickOnAGameOverButtonOverTheTrayUsesNoBonus) {
    startGame();
    BonusTray& tray = game().tray;
    // The second button of the game-over bar lies over tray slot 1, and the slot was selected
    // by the pointer during play.
    const int x = overlay().x + 98;
    const int y = 505;
    tray.slots[1] = 7;
    moveMouse(x, y);
    ASSERT_EQ(tray.selected, 1);
    loseEveryColumn();
    moveMouse(x, y);
    ASSERT_EQ(overlay().hovered, 2);
    click(SDL_BUTTON_LEFT);
    EXPECT_TRUE(overlay().settingsShown);
    EXPECT_EQ(tray.slots[1], 7);
    EXPECT_EQ(tray.selected, 1);
}

TEST_F(InputRoutingTest, EachBonusKeyUsesItsSlotUnderEveryFocusAndWithTheMenuOpen) {
    startGame();
    BonusTray& tray = game().tray;
    const FocusArea areas[] = {FocusArea::Board, FocusArea::Rack, FocusArea::Tray};
    for (const FocusArea area : areas) {
        ASSERT_EQ(inputState().focusArea, area);
        for (const bool menuOpen : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(area)) +
                         (menuOpen ? ", menu open" : ", menu closed"));
            if (menuOpen)
                press(SDLK_ESCAPE);
            for (std::int32_t& slot : tray.slots)
                slot = 7;
            for (int used = 0; used < BonusTray::slotCount; ++used) {
                press(static_cast<SDLKey>(SDLK_F1 + used));
                for (int slot = 0; slot < BonusTray::slotCount; ++slot)
                    EXPECT_EQ(tray.slots[slot], slot <= used ? 0 : 7)
                        << "after F" << used + 1 << ", slot " << slot;
            }
            if (menuOpen)
                press(SDLK_ESCAPE);
            ASSERT_FALSE(overlay().isOpen());
        }
        press(SDLK_r);
    }
}
