#include "platform/WindowIcon.h"

namespace platform {

void setIconBeforeMode() {
    SDL_Surface* icon = createWindowIcon();
    if (icon == nullptr)
        return;
    SDL_WM_SetIcon(icon, nullptr);
    SDL_FreeSurface(icon);
}

// SDL already gave the window its icon when the mode was set.
void setIconsOnWindow() {}

} // namespace platform
