#pragma once

// Where the mouse pointer is, in window pixels. Every part of the game that follows the
// pointer asks here; tests move the pointer with SDL_WarpMouse under the dummy video driver.
namespace platform {

struct PointerPosition {
    int x;
    int y;
};

PointerPosition pointerPosition();

} // namespace platform
