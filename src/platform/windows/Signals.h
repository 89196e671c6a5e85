#pragma once

#include <windows.h>

// The Windows part of the quit requests, open to its tests: a test cannot end a desktop session
// or press Ctrl+C in a console it does not have.
namespace platform {

// The console's control handler: Ctrl+C and Ctrl+Break raise the quit flag; the console
// closing, a logoff and a shut-down raise it and never return, since the process is killed as
// soon as the handler returns.
BOOL WINAPI answerConsoleControl(DWORD event);

// Subclasses `window` so that Alt+F4 closes it and the session's end runs `cleanUp` and ends the
// program with 0.
void watchWindow(HWND window, void (*cleanUp)());

} // namespace platform
