#pragma once

#include <windows.h>

// What the Windows files share with each other, and the parts their tests reach directly: a test
// cannot end a desktop session or press Ctrl+C in a console it does not have.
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

// The console's control handler: Ctrl+C and Ctrl+Break raise the quit flag; the console
// closing, a logoff and a shut-down raise it and never return, since the process is killed as
// soon as the handler returns.
BOOL WINAPI answerConsoleControl(DWORD event);

// Subclasses `window` so that Alt+F4 closes it and the session's end runs `cleanUp` and ends the
// program with 0.
void watchWindow(HWND window, void (*cleanUp)());

// True when `stream` is a file, a pipe or a console: something reads what is written there.
bool streamIsRead(HANDLE stream);

} // namespace platform
