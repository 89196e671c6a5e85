#pragma once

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

} // namespace platform
