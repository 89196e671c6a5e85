// The window's icons on Windows: the program's icon resources, given to the game's own window
// once it is open.

#include "platform/windows/WindowIcon.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Stand-ins for the program's icon resources: a system icon for each number asked for, or none.
int loads = 0;
HICON smallOne() {
    return LoadIconA(nullptr, MAKEINTRESOURCEA(32516)); // IDI_INFORMATION
}
HICON bigOne() {
    return LoadIconA(nullptr, MAKEINTRESOURCEA(32515)); // IDI_WARNING
}
HICON bothIcons(int number) {
    ++loads;
    return number == 108 ? smallOne() : number == 107 ? bigOne() : nullptr;
}
HICON onlyTheSmallIcon(int number) {
    ++loads;
    return number == 108 ? smallOne() : nullptr;
}

HICON iconOf(HWND window, WPARAM which) {
    return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, which, 0));
}

class WindowIcons : public testing::Test {
  protected:
    void SetUp() override {
        loads = 0;
        window_ = CreateWindowExA(0, "STATIC", "Vesk", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr) << GetLastError();
    }
    void TearDown() override {
        DestroyWindow(window_);
        SDL_Quit();
    }
    HWND window_ = nullptr;
};

// Resource 108 becomes the small icon, 107 the big one.
TEST_F(WindowIcons, TheResourcesBecomeTheWindowsSmallAndBigIcons) {
    ASSERT_NE(smallOne(), nullptr);
    ASSERT_NE(bigOne(), nullptr);
    platform::setIconsOn(window_, bothIcons);
    EXPECT_EQ(iconOf(window_, ICON_SMALL), smallOne());
    EXPECT_EQ(iconOf(window_, ICON_BIG), bigOne());
}

// An icon that does not load leaves the one the window had.
TEST_F(WindowIcons, AnIconThatDoesNotLoadKeepsTheWindowsOwn) {
    HICON own = LoadIconA(nullptr, MAKEINTRESOURCEA(32512)); // IDI_APPLICATION
    SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(own));
    platform::setIconsOn(window_, onlyTheSmallIcon);
    EXPECT_EQ(iconOf(window_, ICON_SMALL), smallOne());
    EXPECT_EQ(iconOf(window_, ICON_BIG), own);
}

// The dummy driver opens no window: SDL names none, and no icon is even loaded for it.
TEST_F(WindowIcons, WithoutAWindowNothingIsAsked) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(398, 558, 16, 0), nullptr) << SDL_GetError();
    EXPECT_EQ(platform::gameWindow(), nullptr);
    platform::setIconsOn(platform::gameWindow(), bothIcons);
    EXPECT_EQ(loads, 0);
}

} // namespace
