#include "platform/Pointer.h"

#include "platform/Window.h"

#include <optional>

namespace platform {
namespace {

// In window pixels, as the events give it; mapped to the picture when asked for, so that a
// change of the page's size in between is followed.
struct WindowPoint {
    int x;
    int y;
};

// Where the event being handled left the pointer; nothing between the passes' events.
std::optional<WindowPoint> lastEventPoint;

} // namespace

PointerPosition pointerPosition() {
    if (lastEventPoint)
        return toCanvas(lastEventPoint->x, lastEventPoint->y, windowLayout());
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return toCanvas(x, y, windowLayout());
}

void notePointerEvent(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION)
        lastEventPoint = WindowPoint{event.motion.x, event.motion.y};
    else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        lastEventPoint = WindowPoint{event.button.x, event.button.y};
}

void endPointerEvents() {
    lastEventPoint.reset();
}

} // namespace platform
