// The window around the game's 398 × 558 picture: whole-number enlargement, fullscreen on black
// borders, the fallback when a mode cannot be set, F11, and the pointer mapped back to picture
// pixels. Display sizes are passed in: the dummy driver reports none.

#include "GameDriver.h"
#include "TestSystem.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::pictureHeight;
using platform::pictureWidth;
using platform::WindowLayout;
using platform::WindowRequest;

constexpr WindowRequest fullHd{1, true, 1920, 1080};
constexpr WindowRequest ultraHd{1, true, 3840, 2160};

std::string shown(const WindowLayout& layout) {
    return "scale " + std::to_string(layout.scale) + " at (" + std::to_string(layout.x) + ", " +
           std::to_string(layout.y) + ") in " + std::to_string(layout.width) + "x" +
           std::to_string(layout.height) + (layout.fullscreen ? " fullscreen" : " windowed");
}

void expectLayout(const WindowLayout& got, const WindowLayout& expected) {
    EXPECT_EQ(shown(got), shown(expected));
}

// A picture-sized 16-bit surface in the canvas's format whose every row and column differ.
SDL_Surface* patternedCanvas(Uint16 seed) {
    SDL_Surface* canvas =
        SDL_CreateRGBSurface(SDL_SWSURFACE, pictureWidth, pictureHeight, 16, 0, 0, 0, 0);
    for (int y = 0; y < pictureHeight; ++y) {
        auto* row =
            reinterpret_cast<Uint16*>(static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch);
        for (int x = 0; x < pictureWidth; ++x)
            row[x] = static_cast<Uint16>(seed + x * 37 + y * 1031 + (x ^ y) * 7);
    }
    return canvas;
}

const Uint8* pixelAt(const SDL_Surface* surface, int x, int y) {
    return static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
           x * surface->format->BytesPerPixel;
}

// Window pixels that are not what the layout says: the picture's pixel (taken from
// `reference`, the canvas in the window's format) inside the picture, black outside it.
int wrongPixels(const SDL_Surface* window, const SDL_Surface* reference,
                const WindowLayout& layout) {
    const int bytes = window->format->BytesPerPixel;
    const Uint8 black[4] = {0, 0, 0, 0};
    int wrong = 0;
    for (int y = 0; y < window->h; ++y)
        for (int x = 0; x < window->w; ++x) {
            const int px = x - layout.x;
            const int py = y - layout.y;
            const bool inside = px >= 0 && py >= 0 && px < pictureWidth * layout.scale &&
                                py < pictureHeight * layout.scale;
            const Uint8* expected =
                inside ? pixelAt(reference, px / layout.scale, py / layout.scale) : black;
            if (std::memcmp(pixelAt(window, x, y), expected, bytes) != 0)
                ++wrong;
        }
    return wrong;
}

// SDL with the dummy video driver and no mode set yet, so SDL knows no display size.
class WindowTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::resetWindow();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        platform::resetWindow();
        SDL_Quit();
    }
};

TEST(WindowPointer, EveryWindowPixelMapsToThePicturePixelItShows) {
    const WindowLayout scale1;
    const WindowLayout scale2{2, 0, 0, 796, 1116, false};
    const WindowLayout scale3{3, 0, 0, 1194, 1674, false};
    const WindowLayout fullHdLayout{1, 761, 261, 1920, 1080, true};
    const WindowLayout ultraHdLayout{3, 1323, 243, 3840, 2160, true};
    const struct {
        const char* what;
        const WindowLayout& layout;
        int windowX, windowY;
        int canvasX, canvasY;
    } cases[] = {
        {"1: first pixel", scale1, 0, 0, 0, 0},
        {"1: last pixel", scale1, 397, 557, 397, 557},
        {"2: first block's last pixel", scale2, 1, 1, 0, 0},
        {"2: second block's first pixel", scale2, 2, 2, 1, 1},
        {"2: last pixel", scale2, 795, 1115, 397, 557},
        {"3: first block's last pixel", scale3, 2, 2, 0, 0},
        {"3: inside a block", scale3, 211, 1471, 70, 490},
        {"3: last block's first pixel", scale3, 1191, 1671, 397, 557},
        {"3: last pixel", scale3, 1193, 1673, 397, 557},
        {"1920x1080: picture's first pixel", fullHdLayout, 761, 261, 0, 0},
        {"1920x1080: picture's last pixel", fullHdLayout, 1158, 818, 397, 557},
        {"1920x1080: left border", fullHdLayout, 760, 500, -1, 239},
        {"1920x1080: right border", fullHdLayout, 1159, 500, 398, 239},
        {"1920x1080: top border", fullHdLayout, 900, 260, 139, -1},
        {"1920x1080: bottom border", fullHdLayout, 900, 819, 139, 558},
        {"1920x1080: window corner", fullHdLayout, 0, 0, -761, -261},
        {"3840x2160: picture's first pixel", ultraHdLayout, 1323, 243, 0, 0},
        {"3840x2160: first block's last pixel", ultraHdLayout, 1325, 245, 0, 0},
        {"3840x2160: picture's last pixel", ultraHdLayout, 2516, 1916, 397, 557},
        {"3840x2160: left border, next to the picture", ultraHdLayout, 1322, 1000, -1, 252},
        {"3840x2160: left border, two pixels off", ultraHdLayout, 1321, 1000, -1, 252},
        {"3840x2160: left border, four pixels off", ultraHdLayout, 1319, 1000, -2, 252},
        {"3840x2160: right border", ultraHdLayout, 2517, 1000, 398, 252},
        {"3840x2160: top border", ultraHdLayout, 2000, 242, 225, -1},
        {"3840x2160: bottom border", ultraHdLayout, 2000, 1917, 225, 558},
        {"3840x2160: far corner", ultraHdLayout, 3839, 2159, 838, 638},
    };
    for (const auto& c : cases) {
        const platform::PointerPosition got = platform::toCanvas(c.windowX, c.windowY, c.layout);
        EXPECT_EQ(got.x, c.canvasX) << c.what;
        EXPECT_EQ(got.y, c.canvasY) << c.what;
    }
}

TEST_F(WindowTest, EachRequestGetsItsLayoutAndAWindowOfThatSize) {
    const struct {
        WindowRequest request;
        WindowLayout expected;
    } cases[] = {
        {{1}, {1, 0, 0, 398, 558, false}},
        {{3}, {3, 0, 0, 1194, 1674, false}},
        {{8}, {8, 0, 0, 3184, 4464, false}},
        {fullHd, {1, 761, 261, 1920, 1080, true}},
        {ultraHd, {3, 1323, 243, 3840, 2160, true}},
        // The scale asked for is the window's; fullscreen takes what the display allows.
        {{8, true, 3840, 2160}, {3, 1323, 243, 3840, 2160, true}},
        {{1, true, 796, 1116}, {2, 0, 0, 796, 1116, true}},
        {{1, true, 3982, 5581}, {10, 1, 0, 3982, 5581, true}},
        // The widest side an SDL 1.2 surface holds.
        {{1, true, 16383, 558}, {1, 7992, 0, 16383, 558, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.expected));
        captureStderr();
        SDL_Surface* window = platform::openWindow(c.request);
        EXPECT_EQ(capturedStderr(), "");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, SDL_GetVideoSurface());
        EXPECT_EQ(window->w, c.expected.width);
        EXPECT_EQ(window->h, c.expected.height);
        EXPECT_EQ((window->flags & SDL_FULLSCREEN) != 0, c.expected.fullscreen);
        expectLayout(platform::windowLayout(), c.expected);
    }
}

// The next run, test or benchmark starts from the 398 × 558 window's layout.
TEST_F(WindowTest, TheRunStateResetForgetsTheWindow) {
    ASSERT_NE(platform::openWindow(ultraHd), nullptr);
    resetRunState();
    expectLayout(platform::windowLayout(), {});
}

TEST_F(WindowTest, PresentShowsEveryPicturePixelAsItsBlockOnBlack) {
    const struct {
        WindowRequest request;
        int windowDepth; // 16: the canvas's own format
    } cases[] = {
        {{1}, 16}, {{3}, 16}, {fullHd, 16}, {ultraHd, 16}, {{2}, 32}, {{2}, 24},
    };
    SDL_Surface* first = patternedCanvas(1);
    SDL_Surface* second = patternedCanvas(40000);
    for (const auto& c : cases) {
        SDL_Surface* window = platform::openWindow(c.request);
        ASSERT_NE(window, nullptr);
        const WindowLayout layout = platform::windowLayout();
        SCOPED_TRACE(shown(layout) + " at " + std::to_string(c.windowDepth) + " bits");
        if (c.windowDepth != 16)
            window = SDL_SetVideoMode(layout.width, layout.height, c.windowDepth, 0);
        ASSERT_EQ(window->format->BitsPerPixel, c.windowDepth);
        // Twice: the second frame must not show anything kept from the first.
        platform::present(first, window);
        platform::present(second, window);
        SDL_Surface* reference = SDL_ConvertSurface(second, window->format, SDL_SWSURFACE);
        EXPECT_EQ(wrongPixels(window, reference, layout), 0);
        SDL_FreeSurface(reference);
    }
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);
}

TEST_F(WindowTest, AModeThatCannotBeSetFallsBackWithOneLine) {
    struct Case {
        const char* what;
        WindowRequest request;
        bool toggle; // F11 after opening the request
        WindowLayout expected;
        const char* line; // "" when nothing failed
    };
    const Case cases[] = {
        {"a display too large for SDL",
         {1, true, 60000, 60000},
         false,
         {},
         "Couldn't open fullscreen at 60000x60000 (sides over 16383 pixels are more than an SDL "
         "1.2 surface holds); using a 398x558 window instead\n"},
        {"a display smaller than the picture",
         {3, true, 397, 2000},
         false,
         {3, 0, 0, 1194, 1674, false},
         "Couldn't open fullscreen at 397x2000 (the display is smaller than the game's 398x558); "
         "using a 1194x1674 window instead\n"},
        // The compatibility library's dummy driver has a display of 1024 x 768 instead.
        compatibilityLibrary()
            ? Case{"the dummy driver's display",
                   {2, true},
                   false,
                   {1, 313, 105, 1024, 768, true},
                   ""}
            : Case{"the dummy driver's unknown display",
                   {2, true},
                   false,
                   {2, 0, 0, 796, 1116, false},
                   "Couldn't open fullscreen at 0x0 (the display's size is unknown); using a "
                   "796x1116 window instead\n"},
        {"a display one pixel too tall for SDL",
         {1, true, 558, 16384},
         false,
         {},
         "Couldn't open fullscreen at 558x16384 (sides over 16383 pixels are more than an SDL "
         "1.2 surface holds); using a 398x558 window instead\n"},
        // SDL itself would take this one, with a row length wrapped to 16 bits.
        {"F11 onto a display too wide for SDL",
         {2, false, 33000, 1000},
         true,
         {2, 0, 0, 796, 1116, false},
         "Couldn't open fullscreen at 33000x1000 (sides over 16383 pixels are more than an SDL "
         "1.2 surface holds); using a 796x1116 window instead\n"},
        {"F11 onto a display that fits",
         {2, false, 1920, 1080},
         true,
         {1, 761, 261, 1920, 1080, true},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        captureStderr();
        SDL_Surface* window = platform::openWindow(c.request);
        if (c.toggle)
            window = platform::toggleFullscreen();
        EXPECT_EQ(capturedStderr(), c.line);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window, SDL_GetVideoSurface());
        EXPECT_EQ(window->w, c.expected.width);
        EXPECT_EQ(window->h, c.expected.height);
        expectLayout(platform::windowLayout(), c.expected);
        // The window it got works.
        SDL_Surface* canvas = patternedCanvas(7);
        platform::present(canvas, window);
        EXPECT_EQ(wrongPixels(window, canvas, platform::windowLayout()), 0);
        SDL_FreeSurface(canvas);
        SDL_Quit();
        platform::resetWindow();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
}

// What the window sent to the display, through its display calls.
struct DisplayLog {
    int flips = 0;
    std::vector<std::string> areas; // "x y w h" of every partial update
};
DisplayLog displayLog;

int countFlip(SDL_Surface* window) {
    ++displayLog.flips;
    return SDL_Flip(window);
}

void noteArea(SDL_Surface* window, Sint32 x, Sint32 y, Uint32 width, Uint32 height) {
    displayLog.areas.push_back(std::to_string(x) + " " + std::to_string(y) + " " +
                               std::to_string(width) + " " + std::to_string(height));
    SDL_UpdateRect(window, x, y, width, height);
}

// A picture that fills its window goes to the display whole; on a border only the picture's
// area is sent, and a window with no border is not blacked out before the first frame.
TEST_F(WindowTest, TheDisplayGetsThePicturesAreaAndOnlyBordersAreBlackedOut) {
    const struct {
        WindowRequest request;
        int flipsOnOpening;
        int flipsPerFrame;
        std::vector<std::string> areasPerFrame;
    } cases[] = {
        {{1}, 0, 1, {}},
        {{3}, 0, 1, {}},
        {fullHd, 1, 0, {"761 261 398 558"}},
        {ultraHd, 1, 0, {"1323 243 1194 1674"}},
    };
    SDL_Surface* canvas = patternedCanvas(3);
    for (const auto& c : cases) {
        platform::useDisplayCalls({SDL_SetVideoMode, countFlip, noteArea});
        displayLog = {};
        SDL_Surface* window = platform::openWindow(c.request);
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(shown(platform::windowLayout()));
        EXPECT_EQ(displayLog.flips, c.flipsOnOpening);
        EXPECT_TRUE(displayLog.areas.empty());
        displayLog = {};
        platform::present(canvas, window);
        EXPECT_EQ(displayLog.flips, c.flipsPerFrame);
        EXPECT_EQ(displayLog.areas, c.areasPerFrame);
        platform::resetWindow();
    }
    SDL_FreeSurface(canvas);
}

// The first mode is the game's window; a display that then takes no mode at all has F11
// waiting for it.
bool gameWindowOpened = false;
SDL_Surface* firstModeOnly(int width, int height, int bitsPerPixel, Uint32 flags) {
    if (gameWindowOpened) {
        SDL_SetError("the display takes no mode");
        return nullptr;
    }
    gameWindowOpened = true;
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    return SDL_SetVideoMode(width, height, bitsPerPixel, flags);
}

// F11 that finds no mode at all, not even the 398 × 558 window, ends the game like a failed
// start: the message, the copies deleted, exit code 2.
TEST(WindowGame, FElevenOntoADisplayThatTakesNoModeEndsWithCodeTwo) {
    if (!mainLoopMissing().empty())
        GTEST_SKIP() << mainLoopMissing();
    copyGameData();
    platform::useRealClock();
    gameWindowOpened = false;
    platform::useDisplayCalls({firstModeOnly, SDL_Flip, SDL_UpdateRect});
    captureStderr();
    const int code = runGame();
    const std::string errors = capturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(errors, "Couldn't set video mode: the display takes no mode\n");
    EXPECT_FALSE(std::filesystem::exists("sprites/credits.vsk.un"));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

// A whole world in the window asked for; the pointer is warped in window pixels.
class WindowWorldTest : public MainLoopTest {
  protected:
    void open(const WindowRequest& request) {
        screen = platform::openWindow(request);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
    }
    // The window pixel of canvas (x, y)'s block at `corner` (0 its first, scale − 1 its last).
    static void pointAt(int x, int y, int corner) {
        const WindowLayout& layout = platform::windowLayout();
        driver::movePointer(layout.x + x * layout.scale + corner,
                            layout.y + y * layout.scale + corner);
    }
    static void button(bool down) {
        driver::pushButton(SDL_BUTTON_LEFT, down);
        driver::pass();
    }
    static void startGameWithTheMouse() {
        pointAt(70, 490, 2); // PLAY on the title screen
        button(true);
        button(false);
        ASSERT_FALSE(overlay().titleMode);
        ASSERT_FALSE(overlay().isOpen());
    }
    // Colour tiles everywhere but a hole in cell 8, above cell 14.
    static void boardWithAHole() {
        driver::fillBoard(0);
        driver::setTile(1, 2, HOLE);
    }
};

constexpr int cell14X = 168;
constexpr int cell14Y = 236;
constexpr int cell8Y = 177;

TEST_F(WindowWorldTest, AtScaleThreeTheMouseStartsAGameAndDragsATile) {
    open({3});
    ASSERT_NO_FATAL_FAILURE(startGameWithTheMouse());
    boardWithAHole();
    TileBoard& board = game().board;
    pointAt(cell14X, cell14Y, 0);
    button(true);
    ASSERT_TRUE(board.dragging);
    pointAt(cell14X, cell8Y, 2);
    driver::pass();
    button(false);
    EXPECT_EQ(board.tileAt(8).kind, 0);
    EXPECT_EQ(board.tileAt(14).kind, HOLE);
}

// Each point lies on the fullscreen border, where a mapping that forgot the picture's offset
// would find the board's cell 20, rack column 0 or bonus slot 4.
TEST_F(WindowWorldTest, APressOnTheFullscreenBorderReachesNothing) {
    open(ultraHd);
    driver::tapKey(SDLK_RETURN); // PLAY on the title screen
    driver::pass();
    ASSERT_FALSE(overlay().isOpen());
    boardWithAHole();
    TileBoard& board = game().board;
    BallRack& rack = game().rack;
    BonusTray& tray = game().tray;
    tray.slots[4] = 7;
    const struct {
        const char* what;
        int windowX, windowY;
    } points[] = {{"left of the board", 504, 951},
                  {"above and left of the rack", 150, 150},
                  {"left of the tray", 870, 1560}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.what);
        driver::movePointer(point.windowX, point.windowY);
        button(true);
        EXPECT_FALSE(board.dragging);
        EXPECT_FALSE(rack.focusVisible);
        EXPECT_EQ(tray.slots[4], 7);
        button(false);
    }
    for (int cell = 0; cell < TileBoard::cellCount; ++cell)
        EXPECT_EQ(board.tileAt(cell).kind, cell == 8 ? HOLE : 0) << "cell " << cell;
}

// F11 is the window's: with the rack focused and the menu open, a batch holding F11's press
// and release between another key's switches the window once and routes only the other key.
TEST_F(WindowWorldTest, FElevenSwitchesTheWindowAndTheGameNeverSeesIt) {
    open({2, false, 1920, 1080});
    ASSERT_NO_FATAL_FAILURE(startGameWithTheMouse());
    driver::tapKey(SDLK_r);
    driver::tapKey(SDLK_ESCAPE);
    driver::pass();
    ASSERT_EQ(inputState().focusArea, FocusArea::Rack);
    ASSERT_TRUE(overlay().isOpen());
    const std::int32_t hovered = overlay().hovered;
    const std::int32_t column = game().rack.selectedColumn;

    const WindowLayout expected[] = {{1, 761, 261, 1920, 1080, true}, {2, 0, 0, 796, 1116, false}};
    const FocusArea focusAfter[] = {FocusArea::Tray, FocusArea::Board};
    for (int k = 0; k < 2; ++k) {
        driver::pushKey(SDLK_F11, true);
        driver::pushKey(SDLK_r, true);
        driver::pushKey(SDLK_F11, false);
        driver::pushKey(SDLK_r, false);
        driver::pass();
        expectLayout(platform::windowLayout(), expected[k]);
        EXPECT_EQ(screen, SDL_GetVideoSurface());
        EXPECT_EQ(inputState().focusArea, focusAfter[k]);
        EXPECT_TRUE(overlay().isOpen());
        EXPECT_EQ(overlay().hovered, hovered);
        EXPECT_EQ(game().rack.selectedColumn, column);
        // The next frame goes to the new window.
        driver::pass();
        EXPECT_EQ(wrongPixels(screen, game().canvas, platform::windowLayout()), 0);
    }
}

} // namespace
