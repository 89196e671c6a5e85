#include "platform/Signals.h"

#include "platform/windows/Signals.h"
#include "platform/windows/WindowIcon.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

// Raised on the console's own handler thread, read by the main loop.
std::atomic<bool> signalled{false};
bool taken = false;

struct SessionWatch {
    HWND window = nullptr;
    WNDPROC previous = nullptr;
    void (*cleanUp)() = nullptr;
};

SessionWatch watch;

bool altF4(UINT message, WPARAM wParam) {
    return message == WM_SYSKEYDOWN && wParam == VK_F4;
}

// Once WM_ENDSESSION says the session ends, the system may kill the process as soon as this
// returns, so the clean-up cannot wait for the main loop. SDL would take Alt+F4 as a key like
// any other (F4 uses a bonus) and never let the system turn it into closing the window: the
// system gets it instead, and SDL then reports the closed window as usual.
LRESULT CALLBACK answerForTheGame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENDSESSION && wParam != FALSE) {
        watch.cleanUp();
        std::fflush(nullptr);
        ExitProcess(0);
    }
    if (altF4(message, wParam))
        return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(watch.previous, window, message, wParam, lParam);
}

bool watching(HWND window) {
    return GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(answerForTheGame);
}

void stopWatchingSession() {
    if (watch.window != nullptr && IsWindow(watch.window) && watching(watch.window))
        SetWindowLongPtrA(watch.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watch.previous));
    watch = SessionWatch{};
}

} // namespace

BOOL WINAPI answerConsoleControl(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        signalled = true;
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        signalled = true;
        // The main loop's shut-down ends the process, this thread with it.
        for (;;)
            Sleep(INFINITE);
    default:
        return FALSE;
    }
}

void watchWindow(HWND window, void (*cleanUp)()) {
    if (watch.window != window)
        stopWatchingSession();
    watch.cleanUp = cleanUp;
    if (window == nullptr || watching(window))
        return;
    watch.window = window;
    watch.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(answerForTheGame)));
}

// SDL's own handler for Ctrl+C, installed through the C library, is registered before ours and
// so is never reached: the last handler registered answers first.
void takeSignals() {
    if (!taken)
        SetConsoleCtrlHandler(answerConsoleControl, TRUE);
    taken = true;
}

void releaseSignals() {
    if (taken)
        SetConsoleCtrlHandler(answerConsoleControl, FALSE);
    taken = false;
    signalled = false;
    stopWatchingSession();
}

bool quitSignalled() {
    return signalled;
}

void watchGameWindow(void (*cleanUp)()) {
    watchWindow(gameWindow(), cleanUp);
}

} // namespace platform
