/*
 * Reads the mouse from SDL afresh on each call and maps it through the current layout, so events
 * need no tracking.
 */
#include "platform/Pointer.h"

#include "platform/Window.h"

namespace platform {

PointerPosition pointerPosition() {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return toCanvas(x, y, windowLayout());
}

void notePointerEvent(const SDL_Event&) {}

void endPointerEvents() {}

} // namespace platform
