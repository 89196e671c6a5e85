#pragma once

#include <SDL.h>

// Where the mouse pointer is, in the pixels of the game's 398 × 558 picture however large the
// window shows it; over the black border of a fullscreen window it lies outside the picture.
// Every part of the game that follows the pointer asks here; tests move the pointer with
// SDL_WarpMouse, in window pixels, under the dummy video driver.
namespace platform {

struct PointerPosition {
    int x;
    int y;
};

PointerPosition pointerPosition();

// Told of every event just before the game handles it. On the desktop the pointer is read where
// it is, as passes follow each other without pause and hold an event or two at most. A browser's
// pass comes a frame after the last and may hold a whole gesture: there the pointer is where the
// event being handled left it, so a press is taken where it happened, not where the pointer
// went on to. Once every event is handled, endPointerEvents brings back the pointer where it is.
void notePointerEvent(const SDL_Event& event);
void endPointerEvents();

} // namespace platform
