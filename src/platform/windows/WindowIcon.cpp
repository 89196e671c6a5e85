/*
 * Asks SDL for the native window handle, loads two icons from the executable's resources and sends
 * each to that window as a message.
 */
#include "platform/WindowIcon.h"

#include "platform/windows/WindowIcon.h"

#include <SDL_syswm.h>

namespace platform {
namespace {

constexpr int smallIcon = 108;
constexpr int bigIcon = 107;

HICON programIcon(int number) {
    // LoadIcon returns a shared icon, so nothing here destroys it.
    return LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(number));
}

void setIcon(HWND window, WPARAM which, HICON icon) {
    // WM_SETICON with a null icon would remove the current one.
    if (icon != nullptr)
        SendMessageA(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

} // namespace

HWND gameWindow() {
    SDL_SysWMinfo info;
    // SDL reads this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    // Failure can be negative as well as 0, so a plain truth test would not do.
    if (SDL_GetWMInfo(&info) <= 0)
        return nullptr;
    return info.window;
}

void setIconsOn(HWND window, IconLoader load) {
    if (window == nullptr)
        return;
    setIcon(window, ICON_SMALL, load(smallIcon));
    setIcon(window, ICON_BIG, load(bigIcon));
}

// The icons come from the program's own resources, given to the window once it exists.
void setIconBeforeMode() {}

void setIconsOnWindow() {
    setIconsOn(gameWindow(), programIcon);
}

} // namespace platform
