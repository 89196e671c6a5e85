/*
 * Reads SDL's mouse position in window pixels and converts it through the window's layout.
 */
#include "platform/Pointer.h"

#include "platform/Window.h"

#include <SDL.h>

namespace platform {

PointerPosition pointerPosition() {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return toCanvas(x, y, windowLayout());
}

} // namespace platform
