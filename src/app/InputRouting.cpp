#include "app/InputRouting.h"

#include "app/Shell.h"
#include "app/World.h"
#include "audio/SoundBank.h"
#include "game/Game.h"
#include "menu/MenuOverlay.h"

namespace {

InputState state;

// Board directions: 1 up, 2 down, 3 left, 4 right; 0 for any other key.
std::int32_t boardDirection(SDLKey key) {
    switch (key) {
    case SDLK_UP:
        return 1;
    case SDLK_DOWN:
        return 2;
    case SDLK_LEFT:
        return 3;
    case SDLK_RIGHT:
        return 4;
    default:
        return 0;
    }
}

// Rack, tray and overlay selections: 1 left, 2 right; 0 for any other key.
std::int32_t sideDirection(SDLKey key) {
    if (key == SDLK_LEFT)
        return 1;
    if (key == SDLK_RIGHT)
        return 2;
    return 0;
}

bool isActivation(SDLKey key) {
    return key == SDLK_RETURN || key == SDLK_e;
}

// Escape and the right button open and close the in-game menu, never the title or
// game-over screens.
void toggleOverlay() {
    MenuOverlay& menu = overlay();
    if (menu.titleMode || menu.gameOverMode)
        return;
    menu.openOverlay(!menu.isOpen());
}

// With the overlay open, Up and Down are swallowed and Left and Right move its highlight.
bool overlayTakesKey(SDLKey key) {
    if (!overlay().isOpen())
        return false;
    if (key == SDLK_UP || key == SDLK_DOWN)
        return true;
    if (const std::int32_t direction = sideDirection(key)) {
        overlay().navigate(direction);
        return true;
    }
    return false;
}

void boardKey(SDLKey key) {
    if (key == SDLK_e) {
        state.carryMode = true;
        return;
    }
    const std::int32_t direction = boardDirection(key);
    if (direction == 0)
        return;
    if (state.carryMode)
        game().board.carryTile(direction);
    else
        game().board.moveCursor(direction);
}

void rackKey(SDLKey key) {
    if (const std::int32_t direction = sideDirection(key))
        game().rack.selectColumn(direction);
    else if (isActivation(key))
        game().rack.releaseSelected();
}

void trayKey(SDLKey key) {
    if (const std::int32_t direction = sideDirection(key))
        game().tray.selectSlot(direction);
    else if (isActivation(key))
        game().tray.applySelected();
}

void cycleFocus() {
    const auto next = static_cast<std::int32_t>(state.focusArea) + 1;
    state.focusArea = static_cast<FocusArea>(next > 2 ? 0 : next);
    game().requestFocusFlash();
    switch (state.focusArea) {
    case FocusArea::Board:
        sound().play(Sound::gridsel);
        break;
    case FocusArea::Rack:
        sound().play(Sound::releasesel);
        break;
    case FocusArea::Tray:
        sound().play(Sound::bonussel);
        break;
    }
}

void keyDown(SDLKey key) {
    if (key == SDLK_TAB)
        quitRequested = 1;
    if (overlayTakesKey(key))
        return;
    switch (state.focusArea) {
    case FocusArea::Board:
        boardKey(key);
        break;
    case FocusArea::Rack:
        rackKey(key);
        break;
    case FocusArea::Tray:
        trayKey(key);
        break;
    }
    // The bonus keys work whatever the focus.
    if (key >= SDLK_F1 && key <= SDLK_F6)
        game().tray.applySlot(key - SDLK_F1);
    if (isActivation(key) && overlay().isOpen())
        overlay().activate();
    if (key == SDLK_r)
        cycleFocus();
    if (key == SDLK_ESCAPE)
        toggleOverlay();
}

void keyUp(SDLKey key) {
    if (state.focusArea == FocusArea::Rack && key == SDLK_RETURN)
        game().rack.stopInRack();
    if (state.focusArea == FocusArea::Board && key == SDLK_e)
        state.carryMode = false;
}

void pointerMotion() {
    if (overlay().isOpen())
        overlay().pointerMoved();
    if (!overlay().isOpen())
        game().board.pointerMoved();
    if (!overlay().isOpen())
        game().tray.pointerMoved();
}

// One click can reach several areas: a click that starts a game from the overlay closes it,
// and then the board, the rack and the tray see the same click.
void buttonDown(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) {
        // A screen that changes under a still pointer highlights a button of its own choice
        // (BACK after SETUP); the press belongs to the button under the pointer.
        if (overlay().isOpen()) {
            overlay().pointerMoved();
            overlay().activateHovered();
        }
        if (!overlay().isOpen())
            game().board.pointerButton(0);
        if (!overlay().isOpen())
            game().rack.pointerButton(0);
        if (!overlay().isOpen())
            game().tray.applySelected();
    } else if (button == SDL_BUTTON_RIGHT) {
        toggleOverlay();
    }
}

// A release ends a gesture that began while the menu was closed, so it reaches the board and
// the rack even when the menu has opened since: a held tile or a falling column must not
// outlive its button.
void buttonUp(Uint8 button) {
    if (button != SDL_BUTTON_LEFT)
        return;
    game().board.pointerButton(1);
    game().rack.pointerButton(1);
}

} // namespace

InputState& inputState() {
    return state;
}

void resetInputState() {
    state = InputState{};
}

void routeEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quitRequested = 1;
        break;
    case SDL_KEYDOWN:
        keyDown(event.key.keysym.sym);
        break;
    case SDL_KEYUP:
        keyUp(event.key.keysym.sym);
        break;
    case SDL_MOUSEMOTION:
        pointerMotion();
        break;
    case SDL_MOUSEBUTTONDOWN:
        buttonDown(event.button.button);
        break;
    case SDL_MOUSEBUTTONUP:
        buttonUp(event.button.button);
        break;
    default:
        break;
    }
}
