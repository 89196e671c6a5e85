// The quit requests of Windows: the console's control events, and a desktop session that ends
// while the game's window is open.

#include "platform/Signals.h"
#include "WorldFixture.h"
#include "app/Shell.h"
#include "platform/windows/Signals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

class ConsoleControl : public testing::Test {
  protected:
    void TearDown() override {
        platform::releaseSignals();
        SDL_Quit();
    }
};

// Ctrl+C and Ctrl+Break end the game the way closing the window does, and a release lowers the
// flag again; an event the game does not know goes on to the next handler.
TEST_F(ConsoleControl, CtrlCAndCtrlBreakEndTheLoopLikeAClosedWindow) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    for (DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
        platform::takeSignals();
        EXPECT_TRUE(platform::answerConsoleControl(event)) << event;
        runPass();
        EXPECT_EQ(quitRequested, 1) << event;
        platform::releaseSignals();
        EXPECT_FALSE(platform::quitSignalled()) << event;
        quitRequested = 0;
    }
    platform::takeSignals();
    EXPECT_FALSE(platform::answerConsoleControl(7));
    EXPECT_FALSE(platform::quitSignalled());
}

// The console closing, a logoff and a shut-down kill the process as soon as the handler returns,
// so the handler raises the flag and then never returns: the main loop's shut-down ends the
// process. Each call is left waiting on a thread of its own until the suite ends.
TEST_F(ConsoleControl, TheSessionsEndsRaiseTheFlagAndHoldTheProcessForTheShutDown) {
    for (DWORD event :
         {DWORD{CTRL_CLOSE_EVENT}, DWORD{CTRL_LOGOFF_EVENT}, DWORD{CTRL_SHUTDOWN_EVENT}}) {
        platform::takeSignals();
        static std::atomic<bool> returned;
        returned = false;
        std::thread([event] {
            platform::answerConsoleControl(event);
            returned = true;
        }).detach();
        const ULONGLONG givenUp = GetTickCount64() + 60000;
        while (!platform::quitSignalled() && !returned && GetTickCount64() < givenUp)
            std::this_thread::yield();
        EXPECT_TRUE(platform::quitSignalled()) << event;
        // A handler that returned at once has done so by now, even on a busy machine.
        Sleep(500);
        EXPECT_FALSE(returned) << event;
        platform::releaseSignals();
    }
}

// A Ctrl+C while the game starts ends the start the way a quit ends the game.
TEST_F(ConsoleControl, ACtrlCWhileStartingEndsTheStartCleanly) {
    copyGameData();
    platform::takeSignals();
    platform::answerConsoleControl(CTRL_C_EVENT);
    expectStartEndsCleanlyOnTheQuitAsked();
}

// What the game's window got from the system. Like SDL's, the window takes every key itself and
// leaves closing to the program.
struct WindowLog {
    int keys = 0;
    int closes = 0;
};
WindowLog windowLog;

LRESULT CALLBACK answerLikeSdl(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SYSKEYDOWN) {
        ++windowLog.keys;
        return 0;
    }
    if (message == WM_CLOSE) {
        ++windowLog.closes;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window of the test's own, standing for the game's.
class GameWindow : public testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA type{};
        type.lpfnWndProc = answerLikeSdl;
        type.hInstance = GetModuleHandleA(nullptr);
        type.lpszClassName = "VeskTestWindow";
        RegisterClassA(&type); // fails harmlessly when an earlier test registered it
        window_ = CreateWindowExA(0, "VeskTestWindow", "Vesk", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr) << GetLastError();
        ownProcedure_ = GetWindowLongPtrA(window_, GWLP_WNDPROC);
        windowLog = {};
    }
    void TearDown() override {
        platform::releaseSignals();
        DestroyWindow(window_);
    }
    // Delivers what the system posted to the window in answer.
    static void handlePostedMessages() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    // The process would end right after it, taking the test's failure with it: it ends here,
    // with a code that shows.
    static void failOnCleanUp() {
        ADD_FAILURE() << "cleaned up while the game plays on";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    static void tellCleanUp() { std::fputs("cleaned up\n", stderr); }

    HWND window_ = nullptr;
    LONG_PTR ownProcedure_ = 0;
};

// The question whether the session may end, and an end that was called off, change nothing:
// the window answers as it did, and the game plays on.
TEST_F(GameWindow, AQuestionOrAnEndCalledOffLeavesTheGamePlaying) {
    platform::watchWindow(window_, failOnCleanUp);
    EXPECT_NE(GetWindowLongPtrA(window_, GWLP_WNDPROC), ownProcedure_);
    EXPECT_EQ(SendMessageA(window_, WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageA(window_, WM_ENDSESSION, FALSE, 0);
    EXPECT_FALSE(platform::quitSignalled());
    platform::releaseSignals();
    EXPECT_EQ(GetWindowLongPtrA(window_, GWLP_WNDPROC), ownProcedure_);
}

// Once the session ends the process may be killed as soon as the window has answered: the
// clean-up runs in the answer, and the program ends there with exit code 0.
TEST_F(GameWindow, AnEndingSessionCleansUpAndEndsWithZero) {
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
    platform::watchWindow(window_, tellCleanUp);
    EXPECT_EXIT(SendMessageA(window_, WM_ENDSESSION, TRUE, 0), testing::ExitedWithCode(0),
                "cleaned up");
}

// Alt+F4 closes the window, which SDL reports as a closed window; the key itself never
// reaches the game. Other keys with Alt held go to the game as before.
TEST_F(GameWindow, AltFFourClosesTheWindowAndOtherKeysReachTheGame) {
    platform::watchWindow(window_, failOnCleanUp);
    const LPARAM altHeld = LPARAM{1} << 29;
    SendMessageA(window_, WM_SYSKEYDOWN, VK_F3, altHeld);
    handlePostedMessages();
    EXPECT_EQ(windowLog.keys, 1);
    EXPECT_EQ(windowLog.closes, 0);
    SendMessageA(window_, WM_SYSKEYDOWN, VK_F4, altHeld);
    handlePostedMessages();
    EXPECT_EQ(windowLog.keys, 1);
    EXPECT_EQ(windowLog.closes, 1);
}

} // namespace
