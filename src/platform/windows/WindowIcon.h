#pragma once

#include <windows.h>

// The Windows part of the window's icons, open to its tests.
namespace platform {

// The game's own window, as SDL_GetWMInfo names it once the mode is set; null without one (the
// dummy driver has none). Never the foreground window: that is another program's when the game
// starts behind it.
HWND gameWindow();

// The program's icon resource `number`, or null when it cannot be loaded.
using IconLoader = HICON (*)(int number);

// Makes resource 108 the small icon and 107 the big one of `window`; a null window is skipped,
// and an icon that does not load leaves the one the window had.
void setIconsOn(HWND window, IconLoader load);

} // namespace platform
