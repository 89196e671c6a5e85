#include "WorldFixture.h"

#include "board/TileBoard.h"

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
