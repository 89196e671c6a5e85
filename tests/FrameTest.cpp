/*
 * These tests compose whole frames at chosen clock ticks and compare the canvas, pixel by pixel,
 * with a baseline frame or one assembled by hand. The shared fixture starts a game and clears away
 * the menu and the next spawn, so that a test changes one thing and every remaining difference
 * comes from that. Randomness is checked by seeding the game's generator and a copy alike,
 * replaying the expected draws on the copy and comparing values and final states. Derived fixtures
 * add the focus flash, the ripple's running colour and the title screen, each relying on its
 * base's SetUp having run first.
 */
#include "WorldFixture.h"

#include "balls/BallRack.h"
#include "gfx/Pixels.h"
#include "gfx/Tints.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

namespace {

using Pixels = std::vector<std::uint32_t>;

// Pixels are stored row by row in the surface's own encoding, so two results can be compared
// directly only when both surfaces share a pixel format.
Pixels pixelsOf(SDL_Surface* surface) {
    Pixels pixels;
    pixels.reserve(static_cast<std::size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            pixels.push_back(readPixel(surface, x, y));
    return pixels;
}

// The row length is fixed at 398, the frame's width: (150, 459) is element 459 × 398 + 150 =
// 182832. Nothing checks the range, so x = 398 would quietly read the first pixel of the next row.
std::uint32_t at(const Pixels& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * 398 + x];
}

// How many pixels of the two frames differ, and whether all of them lie inside `box`.
struct Difference {
    int count = 0;
    // Stays true when nothing differs, so a test that expects a change must check the count as
    // well.
    bool allInside = true;
};

// Both frames must be full 398 by 558 frames, because the loops use those sizes and not the
// vectors' lengths. With the default box allInside is true whatever differs, which suits callers
// that only want the count.
Difference compare(const Pixels& a, const Pixels& b, SDL_Rect box = {0, 0, 398, 558}) {
    Difference d;
    for (int y = 0; y < 558; ++y)
        for (int x = 0; x < 398; ++x)
            if (at(a, x, y) != at(b, x, y)) {
                ++d.count;
                d.allInside = d.allInside && x >= box.x && x < box.x + box.w && y >= box.y &&
                              y < box.y + box.h;
            }
    return d;
}

// A private copy of the canvas, to draw the expected frame on.
struct SurfaceCopy {
    // Converting a surface to its own format yields a separate surface with the same encoding, so
    // pixel values taken from the canvas can be written here unchanged.
    explicit SurfaceCopy(SDL_Surface* from)
        : surface(SDL_ConvertSurface(from, from->format, SDL_SWSURFACE)) {}
    ~SurfaceCopy() { SDL_FreeSurface(surface); }
    // The destructor frees the surface, so a copied object would free it a second time.
    SurfaceCopy(const SurfaceCopy&) = delete;
    SurfaceCopy& operator=(const SurfaceCopy&) = delete;
    SDL_Surface* surface;
};

// One draw of a private copy of the generator, the way randomBetween draws.
int drawBetween(RandomGenerator& copy, int a, int b) {
    // The upper bound is exclusive: 1 and 7 give a column from 1 to 6. The bounds must differ,
    // since equal ones would divide by zero.
    return a + copy.rand() % (b - a);
}

// Columns are numbered from 1 here, while the rack's columnAlive array is indexed from 0.
int totalQueued() {
    int total = 0;
    for (int column = 1; column <= BallRack::columnCount; ++column)
        total += game().rack.queuedCount(column);
    return total;
}

// The event goes straight to the game's routing without passing through SDL's queue, so its effect
// on the input state is there when this returns. The clock is not touched.
void pressKey(SDLKey key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    routeEvent(event);
}

// A game in progress with the menu closed: the rack holds one waiting ball per column, no
// spawn is due and the pointer rests right of the board, clear of every focus frame.
class FrameTest : public WorldTest {
  protected:
    static constexpr int pointerX = 375;
    static constexpr int pointerY = 300;

    void SetUp() override {
        WorldTest::SetUp();
        // While the audio callback is paused playback makes no progress, so music started by a
        // frame cannot run out before a test looks at it.
        SDL_PauseAudio(1);
        game().newGame();
        overlay().open = false;
        overlay().titleMode = false;
        // The largest 32-bit tick lies beyond every tick used here. Tests about spawning set a
        // nearer one themselves.
        timedEffects().nextSpawnTick = 0xFFFFFFFFu;
        warpPointer(pointerX, pointerY);
    }

    // Each call is one full step of the game's effects and not just a look at the canvas:
    // composing twice at the same tick can draw random numbers twice. The clock has to be set
    // before composing, because deadlines are compared with it and new ones are counted from it.
    Pixels frameAt(std::uint32_t tick) {
        platform::setTicks(tick);
        game().composeFrame();
        return pixelsOf(game().canvas);
    }
};

TEST_F(FrameTest, ProgressBarWidthFollowsTheTargetsShareOfTheWidth) {
    Game& g = game();
    const Pixels empty = frameAt(1000);
    struct Case {
        std::int32_t target, progress;
        int width;
    };
    // 240/176 × 11 lies just under 15 in double arithmetic.
    const Case cases[] = {{16, 15, 225}, {48, 47, 235}, {176, 11, 14}, {16, 0, 0}, {16, 1, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress << "/" << c.target);
        g.target = c.target;
        g.progress = c.progress;
        const Pixels frame = frameAt(1000);
        // Every frame is taken at the same tick as the empty one, so only the bar can differ. The
        // exact count proves that all 27 rows are filled, and the loop along the middle row proves
        // that the bar starts at the left edge without gaps.
        const Difference d = compare(empty, frame, SDL_Rect{79, 446, 239, 27});
        EXPECT_TRUE(d.allInside);
        EXPECT_EQ(d.count, c.width * 27);
        for (int x = 79; x < 79 + c.width; ++x)
            ASSERT_NE(at(frame, x, 459), at(empty, x, 459)) << x;
    }
}

TEST_F(FrameTest, TheBarsShiftWhatLiesBeneathTowardsBlue) {
    const Pixels empty = frameAt(1000);
    game().score = 1000;
    game().progress = 8;
    const Pixels frame = frameAt(1000);
    SDL_PixelFormat* format = game().canvas->format;
    struct Place {
        int x, y;
    };
    // The progress bar (x 79..198, y 446..472 at half the target), the left score bar (rows
    // 378..451), the right one (rows 379..452) and the two foot marks.
    const Place places[] = {{79, 446},  {150, 459}, {198, 472}, {14, 378}, {19, 451},
                            {378, 379}, {383, 452}, {22, 450},  {375, 446}};
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        Uint8 r, g, b;
        SDL_GetRGB(at(empty, p.x, p.y), format, &r, &g, &b);
        // Each channel wraps at 8 bits instead of stopping at its limit: a red of 100 becomes 236,
        // and a blue of 200 becomes 74. The expected colour goes through the same pixel format, so
        // both sides lose the same low bits.
        EXPECT_EQ(at(frame, p.x, p.y),
                  SDL_MapRGB(format, static_cast<Uint8>(r - 120), static_cast<Uint8>(g - 21),
                             static_cast<Uint8>(b + 130)));
    }
}

TEST_F(FrameTest, TheFinishedFrameIsWhatTheWindowShows) {
    game().score = 700;
    game().progress = 9;
    const Pixels frame = frameAt(1000);
    // The comparison below is between raw pixel values, which mean the same colour only if the
    // window has the expected depth.
    ASSERT_EQ(screen->format->BitsPerPixel, 16);
    EXPECT_EQ(pixelsOf(screen), frame);
}

// The baseline is itself a game over frame with no score or progress, so equality after setting
// both proves that neither leaves a trace on that screen.
TEST_F(FrameTest, TheGameOverScreenShowsNeitherProgressNorScoreBars) {
    overlay().gameOverMode = true;
    overlay().open = true;
    const Pixels nothingScored = frameAt(1000);
    game().score = 4997;
    game().progress = 15;
    EXPECT_EQ(frameAt(1000), nothingScored);

    overlay().gameOverMode = false;
    overlay().open = false;
    const Difference d = compare(frameAt(1000), nothingScored);
    EXPECT_GT(d.count, 0);
}

TEST_F(FrameTest, BallsSeeTheCursorHighlightButNoBars) {
    Game& g = game();
    BallRack& rack = g.rack;
    g.board.cursor = 0;
    // The returned canvas is not needed; composing is what refreshes the collision canvas read
    // next.
    frameAt(1000);
    const Pixels before = pixelsOf(rack.collisionCanvas);
    g.board.cursor = 7;
    // Large values, so that the bars would show up as differences outside the two cells if they
    // reached the collision canvas.
    g.score = 4997;
    g.progress = 15;
    frameAt(1000);
    const Pixels after = pixelsOf(rack.collisionCanvas);

    // Only the two highlight squares differ: cell 0's at (24, 92) and cell 7's at (83, 151).
    EXPECT_TRUE(compare(before, after, SDL_Rect{24, 92, 114, 114}).allInside);
    EXPECT_GT(compare(before, after, SDL_Rect{24, 92, 55, 55}).count, 0);
    EXPECT_GT(compare(before, after, SDL_Rect{83, 151, 55, 55}).count, 0);
    // The box also covers the two neighbouring cells and the gaps between them, which the box
    // check alone would let change.
    int changedOutside = 0;
    for (int y = 92; y < 206; ++y)
        for (int x = 24; x < 138; ++x) {
            const bool inCell0 = x < 79 && y < 147;
            const bool inCell7 = x >= 83 && y >= 151;
            changedOutside += !inCell0 && !inCell7 && at(before, x, y) != at(after, x, y);
        }
    EXPECT_EQ(changedOutside, 0);

    // A highlighted bright pixel is shifted by +20 red, -20 green, -65 blue.
    SDL_PixelFormat* format = rack.collisionCanvas->format;
    int checked = 0;
    for (int y = 151; y < 206; ++y)
        for (int x = 83; x < 138; ++x) {
            // Pixels that are not bright keep their colour under the highlight, so they are passed
            // over. The count afterwards makes sure that some pixels were really compared.
            if (at(before, x, y) == at(after, x, y))
                continue;
            Uint8 r, gr, b;
            SDL_GetRGB(at(before, x, y), format, &r, &gr, &b);
            ASSERT_EQ(at(after, x, y),
                      SDL_MapRGB(format, static_cast<Uint8>(r + 20), static_cast<Uint8>(gr - 20),
                                 static_cast<Uint8>(b - 65)));
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

TEST_F(FrameTest, ASpawnDrawsTheColumnThenTheDelayForTheRoundAndPressure) {
    Game& g = game();
    struct Case {
        std::int32_t roundNumber, pressure;
        int shortest, longest;
        std::uint32_t seed;
    };
    // The bounds follow (100 - pressure) × 60 and (100 - pressure) × 115, both less 100 per round,
    // with the upper one excluded. Round 3 at pressure 30 gives 70 × 60 - 300 = 3900 and 70 × 115
    // - 300 = 7750, so the longest delay is 7749.
    const Case cases[] = {
        {0, 10, 5400, 10349, 1},  {0, 10, 5400, 10349, 777}, {3, 30, 3900, 7749, 42},
        {0, 90, 600, 1149, 9001}, {54, 10, 0, 4949, 123},    {20, 50, 1000, 3749, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.roundNumber << " pressure " << c.pressure);
        g.rack.resetAll();
        g.roundNumber = c.roundNumber;
        g.pressure = c.pressure;
        timedEffects().nextSpawnTick = 20000;
        generator().state = c.seed;
        RandomGenerator copy;
        copy.state = c.seed;
        // The column must be drawn before the delay. Swapping the two draws would take different
        // values from the same seed.
        const int column = drawBetween(copy, 1, 7);
        const int delay = drawBetween(copy, c.shortest, c.longest + 1);

        frameAt(20000);

        // After the reset each of the six columns holds one ball, so the chosen column goes to two
        // and the total to seven.
        EXPECT_EQ(g.rack.queuedCount(column), 2);
        EXPECT_EQ(totalQueued(), 7);
        EXPECT_EQ(timedEffects().nextSpawnTick, 20000u + delay);
        // Equal states prove that the frame made exactly these two draws and that nothing else in
        // it used the generator.
        EXPECT_EQ(generator().state, copy.state);
        EXPECT_EQ(g.pressure, c.pressure);

        // Nothing more until the delay has passed.
        frameAt(20000 + delay - 1);
        EXPECT_EQ(totalQueued(), 7);
        frameAt(20000 + delay);
        EXPECT_EQ(totalQueued(), 8);
    }
}

TEST_F(FrameTest, AtFullPressureTheNextBallIsDueAtOnceWithoutADraw) {
    Game& g = game();
    BallRack& rack = g.rack;
    struct Case {
        std::int32_t roundNumber, pressure;
        std::uint32_t tick;
        bool columnFull;
    };
    // Eleven lost columns leave pressure 110, capped after the ball is queued; a late round
    // makes the delay negative, even this early in the run. A ball for a full column loses it
    // and raises the pressure past the cap before the cap applies.
    const Case cases[] = {
        {0, 110, 20000, false}, {0, 100, 20000, false}, {5, 100, 20000, false},
        {5, 100, 100, false},   {0, 100, 20000, true},  {5, 100, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "round " << c.roundNumber << " pressure " << c.pressure
                                        << " tick " << c.tick << " full " << c.columnFull);
        rack.resetAll();
        g.roundNumber = c.roundNumber;
        g.pressure = c.pressure;
        // A spawn time of 0 makes the ball due at every tick in the table, including the early
        // tick 100.
        timedEffects().nextSpawnTick = 0;
        generator().state = 31;
        RandomGenerator copy;
        copy.state = 31;
        const int column = drawBetween(copy, 1, 7);
        // A column holds five balls, so the one that the next frame brings finds no room.
        while (c.columnFull && rack.queuedCount(column) < 5)
            rack.addBall(column);
        const int queued = rack.queuedCount(column);

        frameAt(c.tick);
        EXPECT_EQ(rack.columnAlive[column - 1], !c.columnFull);
        // A lost column keeps the count it had; the ball that broke it is not added.
        EXPECT_EQ(rack.queuedCount(column), c.columnFull ? queued : queued + 1);
        EXPECT_EQ(g.pressure, 100);
        // The copy has drawn only the column, so equal states show that no delay was drawn.
        EXPECT_EQ(generator().state, copy.state);
        // In round 5 at pressure 100 the delay would be 0 - 500. Added to tick 100 as an unsigned
        // number it would wrap to a time far in the future and stop the spawns, so the due time
        // has to be the current tick.
        EXPECT_EQ(timedEffects().nextSpawnTick, c.tick);

        const int before = totalQueued();
        const int next = drawBetween(copy, 1, 7);
        frameAt(c.tick + 33);
        // The ball is due again on the very next frame. If the draw lands on the lost column,
        // nothing is queued.
        EXPECT_EQ(totalQueued(), before + (rack.columnAlive[next - 1] ? 1 : 0));
    }
}

TEST_F(FrameTest, NoBallComesWhileTheMenuIsOpen) {
    overlay().openOverlay(true);
    timedEffects().nextSpawnTick = 500;
    generator().state = 99;
    frameAt(5000);
    frameAt(5033);
    // The spawn has been overdue since tick 500, yet the open menu leaves the queue, the due time
    // and the generator alone. Closing it lets the overdue ball in on the next frame, and only one
    // however long the wait was.
    EXPECT_EQ(totalQueued(), 6);
    EXPECT_EQ(timedEffects().nextSpawnTick, 500u);
    EXPECT_EQ(generator().state, 99u);

    overlay().openOverlay(false);
    frameAt(5066);
    EXPECT_EQ(totalQueued(), 7);
}

// The frame of `image` at (x, y) over the plain frame, or the plain frame alone.
class FocusFlashTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        plain = frameAt(900);
    }

    // The canvas only supplies the format and size; its content is overwritten with the plain
    // frame. The result therefore doesn't depend on what was composed last.
    Pixels expectedWith(SDL_Surface* image, int x, int y) {
        SurfaceCopy copy(game().canvas);
        for (int row = 0; row < 558; ++row)
            for (int col = 0; col < 398; ++col)
                writePixel(copy.surface, col, row, at(plain, col, row));
        SDL_Rect where = packRect(x, y, 0, 0);
        SDL_BlitSurface(image, nullptr, copy.surface, &where);
        return pixelsOf(copy.surface);
    }

    Pixels plain;
};

TEST_F(FocusFlashTest, TwoPressesShowTheLastAreaUntil380msAfterTheSecond) {
    Game& g = game();
    const Pixels rackFrame = expectedWith(g.rackFocusImage, 29, 5);
    const Pixels trayFrame = expectedWith(g.trayFocusImage, 3, 492);
    const Pixels boardFrame = expectedWith(g.boardFocusImage, 34, 105);

    pressKey(SDLK_r);
    ASSERT_EQ(inputState().focusArea, FocusArea::Rack);
    EXPECT_EQ(frameAt(1000), rackFrame);
    EXPECT_EQ(timedEffects().flashState, 2);
    // The 380 ms count from the first frame composed after the key press: the clock still stood at
    // 900 when the key was pressed, and 1000 + 380 = 1380.
    EXPECT_EQ(timedEffects().flashEndTick, 1380u);

    pressKey(SDLK_r);
    ASSERT_EQ(inputState().focusArea, FocusArea::Tray);
    EXPECT_EQ(frameAt(1200), trayFrame);
    // A second press restarts the time instead of adding to it: 1200 + 380 = 1580.
    EXPECT_EQ(timedEffects().flashEndTick, 1580u);
    EXPECT_EQ(frameAt(1500), trayFrame);

    // The area is read on every frame of the flash.
    inputState().focusArea = FocusArea::Board;
    EXPECT_EQ(frameAt(1579), boardFrame);
    EXPECT_EQ(timedEffects().flashState, 2);
    // The frame that reaches the end tick still shows the area and clears the state, so the first
    // plain frame is the one after it.
    EXPECT_EQ(frameAt(1580), boardFrame);
    EXPECT_EQ(timedEffects().flashState, 0);
    EXPECT_EQ(frameAt(1613), plain);
}

TEST_F(FocusFlashTest, TheFocusFrameLiesUnderAnOpenMenu) {
    Game& g = game();
    overlay().openOverlay(true);
    overlay().y = 220;
    const Pixels menu = frameAt(950);
    // The plain frame with the board's focus frame and the menu bar drawn in either order.
    auto layered = [&](bool focusFirst) {
        // This works on the game's canvas itself and not on a copy, so that the overlay's own draw
        // call can be used for the menu layer.
        for (int y = 0; y < 558; ++y)
            for (int x = 0; x < 398; ++x)
                writePixel(g.canvas, x, y, at(plain, x, y));
        SDL_Rect where = packRect(34, 105, 0, 0);
        if (focusFirst)
            SDL_BlitSurface(g.boardFocusImage, nullptr, g.canvas, &where);
        overlay().draw();
        if (!focusFirst)
            SDL_BlitSurface(g.boardFocusImage, nullptr, g.canvas, &where);
        return pixelsOf(g.canvas);
    };
    const Pixels underMenu = layered(true);
    // The bar hides part of the frame, and the rest of the frame shows.
    ASSERT_NE(underMenu, layered(false));
    ASSERT_NE(underMenu, menu);

    g.requestFocusFlash();
    EXPECT_EQ(frameAt(1000), underMenu);
}

class RippleTest : public FrameTest {
  protected:
    // The ripple's colour after `frames` more ripple frames drawn from `copy`.
    void advance(RandomGenerator& copy, int frames) {
        // One ripple frame takes three draws, in the order red, green, blue, and each adds 0 to 8.
        // The sums are never reset and are unsigned, so they wrap just as the game's fields do.
        for (int i = 0; i < frames; ++i) {
            red += static_cast<std::uint32_t>(drawBetween(copy, 0, 9));
            green += static_cast<std::uint32_t>(drawBetween(copy, 0, 9));
            blue += static_cast<std::uint32_t>(drawBetween(copy, 0, 9));
        }
    }

    void expectColour() const {
        EXPECT_EQ(timedEffects().rippleRed, red);
        EXPECT_EQ(timedEffects().rippleGreen, green);
        EXPECT_EQ(timedEffects().rippleBlue, blue);
    }

    std::uint32_t red = 0, green = 0, blue = 0;
};

TEST_F(RippleTest, ARoundRippleLasts1300msAndIsDrawnOneLastTime) {
    const Pixels plain = frameAt(4900);
    generator().state = 2718;
    RandomGenerator copy;
    copy.state = 2718;

    // State 1 asks for a ripple. The next frame turns it into 2, running, and sets the end to 5000
    // + 1300; 0 means idle.
    timedEffects().rippleState = 1;
    EXPECT_NE(frameAt(5000), plain);
    EXPECT_EQ(timedEffects().rippleState, 2);
    EXPECT_EQ(timedEffects().rippleEndTick, 6300u);
    advance(copy, 1);
    expectColour();

    EXPECT_NE(frameAt(6299), plain);
    EXPECT_EQ(timedEffects().rippleState, 2);
    EXPECT_NE(frameAt(6300), plain);
    EXPECT_EQ(timedEffects().rippleState, 0);
    // Two steps for the frames at 6299 and 6300: the frame that ends the ripple still draws it and
    // moves its colour on.
    advance(copy, 2);
    expectColour();
    EXPECT_EQ(generator().state, copy.state);

    EXPECT_EQ(frameAt(6333), plain);
    EXPECT_EQ(generator().state, copy.state);

    // The next ripple starts from the colour where this one stopped.
    timedEffects().rippleState = 1;
    frameAt(7000);
    advance(copy, 1);
    expectColour();
}

TEST_F(RippleTest, TheRippleTintsEverythingButThePointer) {
    Game& g = game();
    overlay().openOverlay(true);
    overlay().y = 220;
    g.score = 2000;
    g.progress = 10;
    g.tray.slots[0] = 3;
    g.tray.slots[4] = 6;
    const Pixels plain = frameAt(3000);

    generator().state = 5;
    RandomGenerator copy;
    copy.state = 5;
    // The colour moves on before it is used, so the expected tint needs the first step already
    // added.
    advance(copy, 1);
    timedEffects().rippleState = 1;
    const Pixels rippled = frameAt(3000);
    expectColour();

    SurfaceCopy expected(g.canvas);
    for (int y = 0; y < 558; ++y)
        for (int x = 0; x < 398; ++x)
            writePixel(expected.surface, x, y, at(plain, x, y));
    // The tint is applied once to the finished plain frame, which holds the menu, bars, tray and
    // pointer. Only the pointer has to be put back afterwards.
    tintBrightRect(expected.surface, SDL_Rect{0, 0, 398, 558}, red, green, blue);
    // The pointer's own pixels are drawn after the ripple.
    SDL_Surface* pointer = g.cursorImage;
    int brightUnderPointer = 0;
    for (int y = 0; y < pointer->h; ++y)
        for (int x = 0; x < pointer->w; ++x) {
            // Pixels in the colour key are transparent: the frame shows through there and keeps
            // its tint.
            if (readPixel(pointer, x, y) == pointer->format->colorkey)
                continue;
            const std::uint32_t drawn = at(plain, pointerX + x, pointerY + y);
            brightUnderPointer += readPixel(expected.surface, pointerX + x, pointerY + y) != drawn;
            writePixel(expected.surface, pointerX + x, pointerY + y, drawn);
        }
    // Had the pointer been drawn before the ripple, some of it would have changed.
    ASSERT_GT(brightUnderPointer, 0);
    EXPECT_EQ(rippled, pixelsOf(expected.surface));

    // The overlay, the bars and the tray all changed.
    EXPECT_GT(compare(plain, rippled, SDL_Rect{30, 220, 341, 81}).count, 0);
    EXPECT_GT(compare(plain, rippled, SDL_Rect{9, 497, 56, 56}).count, 0);
    EXPECT_GT(compare(plain, rippled, SDL_Rect{14, 300, 6, 150}).count, 0);
}

class TitleScreenTest : public RippleTest {
  protected:
    void SetUp() override {
        RippleTest::SetUp();
        // These have to come after the base SetUp, which closes the overlay and turns title mode
        // off.
        overlay().titleMode = true;
        overlay().open = true;
    }
};

TEST_F(TitleScreenTest, MusicIsAskedForOnceAndRingsStartAtTick8000) {
    generator().state = 11;
    RandomGenerator copy;
    copy.state = 11;

    frameAt(0);
    EXPECT_TRUE(timedEffects().introStarted);
    EXPECT_TRUE(Mix_PlayingMusic());
    // Stopping the music by hand makes a second request visible: if a later frame asked again,
    // music would be playing.
    sound().haltMusic();

    const Pixels before = frameAt(7999);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(generator().state, 11u);

    // From 8000 on, rings on every frame, inside the circle of radius 80 round (206, 282).
    for (std::uint32_t tick : {8000u, 8033u, 60000u}) {
        SCOPED_TRACE(tick);
        const Pixels rings = frameAt(tick);
        advance(copy, 1);
        expectColour();
        EXPECT_EQ(generator().state, copy.state);
        // The rings share the ripple's colour and its three draws per frame, but they don't start
        // the timed ripple.
        EXPECT_EQ(timedEffects().rippleState, 0);
        // The box reaches 81 pixels from the centre on each side, one more than the radius: 206 -
        // 81 = 125 and 282 - 81 = 201, with a width of 2 × 81 + 1 = 163.
        const Difference d = compare(before, rings, SDL_Rect{125, 201, 163, 163});
        EXPECT_GT(d.count, 0);
        EXPECT_TRUE(d.allInside);
    }
    EXPECT_FALSE(Mix_PlayingMusic());
}

// Long title screens drive the ripple's colour past the 32-bit range: it wraps round, and the
// rings take the wrapped value as the signed offset it then is.
TEST_F(TitleScreenTest, TheRingColourWrapsRoundAfterLongTitleScreens) {
    const Pixels before = frameAt(7999);
    generator().state = 404;
    RandomGenerator copy;
    copy.state = 404;
    // The test's running colour and the game's are set together, since each then moves on by its
    // own additions. The starting values lie 2, 8 and 4 below their wrapping points, within reach
    // of a few frames.
    red = timedEffects().rippleRed = 0x7FFFFFFEu;
    green = timedEffects().rippleGreen = 0x7FFFFFF8u;
    blue = timedEffects().rippleBlue = 0xFFFFFFFCu;

    for (std::uint32_t tick = 8000; tick < 8000 + 8 * 33; tick += 33) {
        SCOPED_TRACE(tick);
        const Pixels rings = frameAt(tick);
        advance(copy, 1);
        expectColour();

        // The expected frame is rebuilt from the ringless one every time, because each frame draws
        // its rings afresh and tints don't pile up.
        SurfaceCopy expected(game().canvas);
        for (int y = 0; y < 558; ++y)
            for (int x = 0; x < 398; ++x)
                writePixel(expected.surface, x, y, at(before, x, y));
        tintRings(expected.surface, 206, 282, 80, static_cast<std::int32_t>(red),
                  static_cast<std::int32_t>(green), static_cast<std::int32_t>(blue));
        EXPECT_EQ(rings, pixelsOf(expected.surface));
    }
    // Red and green went past the signed limit, blue past the unsigned one.
    EXPECT_GT(red, 0x7FFFFFFFu);
    EXPECT_GT(green, 0x7FFFFFFFu);
    // Eight frames add at most 64, so a blue that has wrapped ends at 60 or less, while one that
    // had not would still be near the top of the range.
    EXPECT_LT(blue, 0x100u);
}

TEST_F(TitleScreenTest, MusicIsNeverAskedForAgainOnceSoundWasOffAtTheStart) {
    sound().enabled = false;
    frameAt(0);
    // The request counts as made even when sound is off, which is why turning sound on later
    // starts nothing. The null music pointer at the end shows that no track was loaded either.
    EXPECT_TRUE(timedEffects().introStarted);
    EXPECT_FALSE(Mix_PlayingMusic());

    sound().enabled = true;
    frameAt(33);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(sound().music, nullptr);
}

} // namespace
