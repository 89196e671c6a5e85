/*
 * Drives the menu overlay directly, setting its fields and calling its methods, and checks the
 * highlight, the mode flags, the sounds and the drawn pixels that result. One fixture holds a bare
 * overlay for pure highlight logic; the other uses the overlay of a full world together with its
 * game, sound and quit flag. Drawing tests give the canvas and a second surface the same fill, let
 * the overlay draw on the canvas, repeat the expected steps by hand on the other, and require that
 * no row differs. Opening the overlay clears the highlight, so tests choose a button only after
 * opening it.
 */
#include "WorldFixture.h"

#include "balls/BallRack.h"
#include "gfx/Pixels.h"
#include "gfx/Tints.h"

#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <utility>

namespace {

// The direction codes navigate understands; the table below also passes 0 and 3, which must leave
// the highlight alone.
constexpr int left = 1;
constexpr int right = 2;

// Moving through the buttons needs no pictures and no world: the overlay is built in the empty
// test folder, where its pictures are missing.
class MenuOverlayAlone : public testing::Test {
  protected:
    // Building the overlay without its pictures leaves a failure on record outside the fixture, so
    // it is wiped before the next test.
    void TearDown() override { clearRequiredImageFailure(); }
    MenuOverlay menu;
};

class MenuOverlayTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // While audio is paused no sound plays to its end, so timesPlaying adds up the select
        // sounds started since set-up. The running totals in the tests depend on this.
        SDL_PauseAudio(1);
        ASSERT_NE(sound().effects[Sound::select], nullptr);
        // The depth matches the 16-bit canvas, because the highlight is computed from colours
        // already rounded to that depth; a deeper surface could give other results.
        expected = SDL_CreateRGBSurface(0, 398, 558, 16, 0, 0, 0, 0);
        ASSERT_NE(expected, nullptr);
    }
    void TearDown() override {
        SDL_FreeSurface(expected);
        WorldTest::TearDown();
    }

    // The in-game menu as Esc opens it.
    static void openInGameMenu() {
        overlay().titleMode = false;
        overlay().y = 220;
        overlay().openOverlay(true);
    }

    // Fills the canvas and the expected picture alike, so that only what the overlay draws can
    // tell them apart.
    void fillBoth(Uint8 r, Uint8 g, Uint8 b) {
        SDL_FillRect(game().canvas, nullptr, SDL_MapRGB(game().canvas->format, r, g, b));
        SDL_FillRect(expected, nullptr, SDL_MapRGB(expected->format, r, g, b));
    }
    // Calls must follow the overlay's own drawing order, since a later picture covers an earlier
    // one except where its key colour lets it through.
    void expectPicture(SDL_Surface* picture, int x, int y) {
        // SDL takes only the position from this rectangle and writes the clipped area back into
        // it, hence a local variable and a zero size.
        SDL_Rect where = packRect(x, y, 0, 0);
        SDL_BlitSurface(picture, nullptr, expected, &where);
    }
    // Shifts the pixels already there, so it must come after the pictures beneath it, and once
    // only per square.
    void expectHighlight(int x, int y) {
        tintBrightRect(expected, packRect(x, y, 55, 55), 25, -10, -45);
    }

    // Stays null if SetUp stops at an earlier assertion; TearDown still runs then, and
    // SDL_FreeSurface accepts null.
    SDL_Surface* expected = nullptr;
};

// The highlight moves one button at a time and stops at the ends instead of wrapping: left from 1
// stays at 1, right from 5 stays at 5. With the settings shown, 3 and 4 are passed over, so right
// from 2 gives 5 and left from 5 gives 2.
TEST_F(MenuOverlayAlone, KeysSkipTheDisabledSettingsButtonsAndDoNothingOnCredits) {
    struct Case {
        bool settings;
        bool credits;
        std::int32_t from;
        std::int32_t direction;
        std::int32_t expected;
    };
    const Case cases[] = {
        {false, false, 0, right, 1}, {false, false, 0, left, 0}, {false, false, 1, left, 1},
        {false, false, 5, right, 5}, {false, false, 3, left, 2}, {false, false, 3, right, 4},
        {false, false, 4, right, 5}, {false, false, 2, 0, 2},    {false, false, 2, 3, 2},
        {true, false, 5, left, 2},   {true, false, 2, right, 5}, {true, false, 3, left, 2},
        {true, false, 4, right, 5},  {true, false, 1, right, 2}, {true, false, 2, left, 1},
        {true, false, 0, right, 1},  {false, true, 5, left, 5},  {false, true, 0, right, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "settings " << c.settings << " credits " << c.credits
                                        << " from " << c.from << " direction " << c.direction);
        menu.settingsShown = c.settings;
        menu.creditsShown = c.credits;
        menu.hovered = c.from;
        menu.navigate(c.direction);
        EXPECT_EQ(menu.hovered, c.expected);
    }
}

TEST_F(MenuOverlayAlone, OpeningOrClosingLeavesTheSubScreensWithNothingHighlighted) {
    for (bool v : {true, false}) {
        menu.settingsShown = true;
        menu.creditsShown = true;
        menu.hovered = 3;
        menu.openOverlay(v);
        EXPECT_EQ(menu.isOpen(), v);
        EXPECT_FALSE(menu.settingsShown);
        EXPECT_FALSE(menu.creditsShown);
        EXPECT_EQ(menu.hovered, 0);
    }
}

TEST_F(MenuOverlayTest, StartsAsTheTitleScreenWithTheCreditsUnpacked) {
    const MenuOverlay& menu = overlay();
    EXPECT_TRUE(menu.isOpen());
    EXPECT_TRUE(menu.titleMode);
    EXPECT_FALSE(menu.gameOverMode);
    EXPECT_EQ(menu.x, 30);
    EXPECT_EQ(menu.y, 450);
    // Opening a menu highlights nothing, but start-up highlights button 1, so Return starts a game
    // straight away.
    EXPECT_EQ(menu.hovered, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file("sprites/credits.vsk.un"));
    ASSERT_NE(menu.creditsImage, nullptr);
    EXPECT_GT(menu.creditsImage->w, 0);

    // Only the pictures laid over the game see through their green.
    for (SDL_Surface* keyed : {menu.barImage, menu.creditsImage, menu.settingsImage})
        EXPECT_TRUE(keyed->flags & SDL_SRCCOLORKEY);
    for (SDL_Surface* plain : {menu.menuBackImage, menu.soundOffImage, menu.soundOnImage})
        EXPECT_FALSE(plain->flags & SDL_SRCCOLORKEY);
    for (SDL_Surface* face : menu.faceImages)
        EXPECT_FALSE(face->flags & SDL_SRCCOLORKEY);
}

TEST_F(MenuOverlayTest, FirstButtonStartsAGameFromEachScreen) {
    MenuOverlay& menu = overlay();
    sound().playMusic("sound/intro.xm");
    ASSERT_TRUE(Mix_PlayingMusic());

    // A click before any pointer motion finds button 1 highlighted since start-up.
    game().score = 40;
    // Neither 40 nor 80 is a starting value, so finding 0 and 16 afterwards proves that the game
    // was reset.
    game().target = 80;
    menu.activateHovered();
    EXPECT_EQ(timesPlaying(Sound::select), 1);
    EXPECT_FALSE(menu.titleMode);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.y, 220);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().target, 16);
    EXPECT_FALSE(game().rack.ball(0, 1).alive);
    EXPECT_FALSE(Mix_PlayingMusic());

    // The in-game menu restarts the game where it is and leaves the music alone.
    sound().playMusic("sound/intro.xm");
    game().score = 40;
    openInGameMenu();
    menu.hovered = 1;
    menu.activate();
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.y, 220);
    EXPECT_EQ(game().score, 0);
    EXPECT_TRUE(Mix_PlayingMusic());

    // As the rack leaves the game-over screen.
    game().score = 40;
    menu.y = 450;
    menu.gameOverMode = true;
    menu.openOverlay(true);
    menu.hovered = 1;
    menu.activate();
    EXPECT_FALSE(menu.gameOverMode);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(menu.y, 220);
    EXPECT_EQ(game().score, 0);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(timesPlaying(Sound::select), 3);
}

// Hit ranges include both ends: offsets 13 to 68 hit button 1, while 12 and 69 miss, so a range is
// one pixel wider than the 55-pixel square. Ranges and squares are separate numbers: button 4 is
// hit from offset 208, but its square is drawn from x 237, which is offset 207.
TEST_F(MenuOverlayTest, PointerHighlightsByTheButtonHitRanges) {
    MenuOverlay& menu = overlay();
    struct Case {
        int dx;
        int dy;
        std::int32_t bar;
        std::int32_t settings;
    };
    const Case cases[] = {
        {68, 68, 1, 1},  {13, 13, 1, 1},  {12, 40, 0, 0},  {69, 40, 0, 0},  {40, 69, 0, 0},
        {40, 12, 0, 0},  {78, 40, 2, 2},  {133, 68, 2, 2}, {134, 40, 0, 0}, {143, 40, 3, 0},
        {198, 40, 3, 0}, {199, 40, 0, 0}, {207, 40, 0, 0}, {208, 40, 4, 0}, {263, 40, 4, 0},
        {272, 40, 0, 0}, {273, 13, 5, 5}, {328, 68, 5, 5}, {329, 40, 0, 0}, {300, 100, 0, 0},
    };
    for (int barY : {450, 220}) {
        menu.y = barY;
        for (bool settings : {false, true}) {
            menu.settingsShown = settings;
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "bar at y " << barY << ", settings " << settings
                                                << ", at +" << c.dx << ", +" << c.dy);
                // Starting from a highlighted button shows that a miss clears the highlight to 0
                // rather than leaving it as it was.
                menu.hovered = 2;
                warpPointer(menu.x + c.dx, barY + c.dy);
                menu.pointerMoved();
                EXPECT_EQ(menu.hovered, settings ? c.settings : c.bar);
            }
        }
    }
}

TEST_F(MenuOverlayTest, SettingsCycleTheDifficultyAndSwitchTheSound) {
    MenuOverlay& menu = overlay();
    openInGameMenu();
    menu.hovered = 2;
    menu.activate();
    EXPECT_TRUE(menu.settingsShown);
    // The settings open with their way back highlighted, not the button that was just pressed.
    EXPECT_EQ(menu.hovered, 5);

    menu.hovered = 1;
    menu.activate();
    EXPECT_EQ(game().difficulty, 1);
    // The last of the six difficulties, 0 to 5, so the next step must wrap round to 0.
    game().difficulty = 5;
    menu.activate();
    EXPECT_EQ(game().difficulty, 0);
    EXPECT_TRUE(menu.settingsShown);
    EXPECT_TRUE(menu.isOpen());
    // One sound for opening the settings and one for each of the two difficulty steps.
    EXPECT_EQ(timesPlaying(Sound::select), 3);

    // The select sound comes before the switch: heard when turning off, not when turning on.
    menu.hovered = 2;
    menu.activate();
    EXPECT_FALSE(sound().enabled);
    EXPECT_EQ(timesPlaying(Sound::select), 4);

    fillBoth(200, 200, 200);
    menu.hovered = 0;
    menu.draw();
    expectPicture(menu.barImage, 30, 220);
    expectPicture(menu.settingsImage, 30, 220);
    // The difficulty is the index of the face. Its place is the bar's corner plus 13 each way: 30
    // + 13 = 43 and 220 + 13 = 233.
    expectPicture(menu.faceImages[0], 43, 233);
    expectPicture(menu.soundOffImage, 108, 233);
    EXPECT_EQ(differingRows(game().canvas, expected), 0);

    menu.hovered = 2;
    menu.activate();
    EXPECT_TRUE(sound().enabled);
    EXPECT_EQ(timesPlaying(Sound::select), 4);
    game().difficulty = 3;
    fillBoth(200, 200, 200);
    menu.draw();
    expectPicture(menu.barImage, 30, 220);
    expectPicture(menu.settingsImage, 30, 220);
    expectPicture(menu.faceImages[3], 43, 233);
    expectPicture(menu.soundOnImage, 108, 233);
    expectHighlight(108, 233);
    EXPECT_EQ(differingRows(game().canvas, expected), 0);

    menu.hovered = 5;
    menu.activate();
    EXPECT_FALSE(menu.settingsShown);
    // Going back highlights the button that led here. Button 5 quits only from the bar itself, so
    // the quit flag must still be 0.
    EXPECT_EQ(menu.hovered, 2);
    EXPECT_EQ(quitRequested, 0);
}

TEST_F(MenuOverlayTest, CreditsIgnoreMotionAndKeysAndCloseOnAnyActivation) {
    MenuOverlay& menu = overlay();
    menu.hovered = 4;
    menu.activate();
    EXPECT_TRUE(menu.creditsShown);
    EXPECT_EQ(menu.hovered, 5);

    // This point lies on button 1, so a highlight still at 5 shows that the motion was ignored.
    warpPointer(menu.x + 40, menu.y + 40);
    menu.pointerMoved();
    menu.navigate(left);
    EXPECT_EQ(menu.hovered, 5);

    fillBoth(200, 200, 200);
    menu.draw();
    expectPicture(menu.menuBackImage, 0, 0);
    expectPicture(menu.barImage, 30, 450);
    expectPicture(menu.creditsImage, 30, 450);
    expectHighlight(302, 463);
    EXPECT_EQ(differingRows(game().canvas, expected), 0);

    menu.activateHovered();
    EXPECT_FALSE(menu.creditsShown);
    // Button 4 opened the credits, so it is highlighted again once they close.
    EXPECT_EQ(menu.hovered, 4);
    EXPECT_TRUE(menu.isOpen());
    EXPECT_EQ(quitRequested, 0);
    EXPECT_EQ(timesPlaying(Sound::select), 2);
}

// activate plays the select sound even with nothing highlighted, whereas activateHovered does
// nothing at all in that case.
TEST_F(MenuOverlayTest, NothingHighlightedOrTheThirdButtonOnlyPlaysTheSelectSound) {
    MenuOverlay& menu = overlay();
    for (std::int32_t button : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        const int heardBefore = timesPlaying(Sound::select);
        menu.hovered = button;
        menu.activate();
        EXPECT_EQ(timesPlaying(Sound::select), heardBefore + 1);
        EXPECT_EQ(menu.hovered, button);
        EXPECT_TRUE(menu.titleMode);
        EXPECT_TRUE(menu.isOpen());
        EXPECT_EQ(menu.y, 450);
        EXPECT_FALSE(menu.settingsShown);
        EXPECT_FALSE(menu.creditsShown);
        EXPECT_EQ(game().difficulty, 0);
        EXPECT_TRUE(sound().enabled);
        EXPECT_EQ(quitRequested, 0);
    }

    // A click with nothing highlighted is not even heard.
    const int heardBefore = timesPlaying(Sound::select);
    menu.hovered = 0;
    menu.activateHovered();
    EXPECT_EQ(timesPlaying(Sound::select), heardBefore);
}

TEST_F(MenuOverlayTest, LastButtonOfTheBarQuitsFromEachScreen) {
    MenuOverlay& menu = overlay();
    struct Case {
        const char* screen;
        bool titleMode;
        bool gameOverMode;
        std::int32_t y;
    };
    for (const Case c : {Case{"title", true, false, 450}, Case{"in-game", false, false, 220},
                         Case{"game over", false, true, 450}}) {
        SCOPED_TRACE(c.screen);
        // The flag is global and would otherwise stay set from the screen before, hiding a button
        // that fails to quit.
        quitRequested = 0;
        menu.titleMode = c.titleMode;
        menu.gameOverMode = c.gameOverMode;
        menu.y = c.y;
        menu.openOverlay(true);
        menu.hovered = 5;
        menu.activate();
        EXPECT_NE(quitRequested, 0);
        EXPECT_TRUE(menu.isOpen());
    }
}

TEST_F(MenuOverlayTest, DrawLaysTheScreensAndHighlightSquaresWhereTheyBelong) {
    MenuOverlay& menu = overlay();
    fillBoth(200, 200, 200);
    menu.draw();
    expectPicture(menu.menuBackImage, 0, 0);
    expectPicture(menu.barImage, 30, 450);
    expectHighlight(43, 463);
    EXPECT_EQ(differingRows(game().canvas, expected), 0);

    // A closed overlay draws nothing at all.
    fillBoth(200, 200, 200);
    menu.openOverlay(false);
    menu.draw();
    EXPECT_EQ(differingRows(game().canvas, expected), 0);

    // On a bright plain background every pixel of a square shows its highlight.
    openInGameMenu();
    // With a null bar picture the overlay draws only the highlight, leaving the plain fill under
    // the whole square.
    SDL_Surface* bar = nullptr;
    std::swap(bar, menu.barImage);
    // Listed rather than computed, because the spacing is uneven: 65 pixels between neighbours,
    // but 64 from the third to the fourth.
    const int squareX[] = {43, 108, 173, 237, 302};
    for (std::int32_t button = 1; button <= 5; ++button) {
        SCOPED_TRACE(testing::Message() << "button " << button);
        fillBoth(200, 200, 200);
        menu.hovered = button;
        menu.draw();
        // Checked before the expected square is added, so that a highlight that was never drawn
        // cannot go unnoticed.
        EXPECT_GT(differingRows(game().canvas, expected), 0);
        expectHighlight(squareX[button - 1], 233);
        EXPECT_EQ(differingRows(game().canvas, expected), 0);
    }
    // Gives the picture back to the overlay. The loop uses only EXPECT checks, which do not leave
    // the test on failure, so this line is still reached.
    std::swap(bar, menu.barImage);
}

} // namespace
