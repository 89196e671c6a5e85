#include "gfx/Tints.h"

#include "gfx/Pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;

// 32-bit surfaces keep every 8-bit channel exactly, so the channel arithmetic shows unblurred.
SDL_Surface* makeSurface32(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
}

// The game's canvas format: 16 bits in SDL's default layout.
SDL_Surface* makeSurface16(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0, 0, 0, 0);
}

Rgb colourAt(SDL_Surface* surface, int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(readPixel(surface, x, y), surface->format, &r, &g, &b);
    return {r, g, b};
}

void paint(SDL_Surface* surface, int x, int y, Rgb c) {
    writePixel(surface, x, y, SDL_MapRGB(surface->format, c[0], c[1], c[2]));
}

// Every pixel a different colour, dark ones included.
void paintVaried(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            paint(surface, x, y, {(x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * y) % 256});
}

std::vector<Uint8> pixelBytes(SDL_Surface* surface) {
    const Uint8* p = static_cast<Uint8*>(surface->pixels);
    return std::vector<Uint8>(p, p + surface->pitch * surface->h);
}

using RectTint = void (*)(SDL_Surface*, SDL_Rect, int, int, int);

TEST(TintsTest, BrightTintChangesOnlyPixelsWithAChannelAbove50) {
    struct Case {
        Rgb before;
        Rgb offsets;
        Rgb after;
    };
    const Case cases[] = {
        {{50, 50, 50}, {20, -20, -65}, {50, 50, 50}},
        {{0, 0, 0}, {20, -20, -65}, {0, 0, 0}},
        {{51, 0, 0}, {20, -20, -65}, {71, 236, 191}},
        {{0, 51, 0}, {1, 1, 1}, {1, 52, 1}},
        {{0, 0, 51}, {1, 1, 1}, {1, 1, 52}},
        // Every channel moves, those of 50 or less too, and each wraps modulo 256.
        {{250, 10, 60}, {20, -20, -65}, {14, 246, 251}},
        // Only the low 8 bits of an offset count.
        {{250, 10, 60}, {20 + 256, -20 - 512, -65 + 1024}, {14, 246, 251}},
    };
    SDL_Surface* surface = makeSurface32(3, 1);
    for (const Case& c : cases) {
        paint(surface, 1, 0, c.before);
        tintBrightRect(surface, packRect(1, 0, 1, 1), c.offsets[0], c.offsets[1], c.offsets[2]);
        EXPECT_EQ(colourAt(surface, 1, 0), c.after)
            << c.before[0] << "," << c.before[1] << "," << c.before[2];
    }
    SDL_FreeSurface(surface);
}

TEST(TintsTest, TintRectChangesDarkPixelsToo) {
    SDL_Surface* surface = makeSurface32(2, 1);
    paint(surface, 0, 0, {10, 0, 50});
    paint(surface, 1, 0, {250, 10, 60});
    tintRect(surface, packRect(0, 0, 2, 1), -120, -21, 130);
    EXPECT_EQ(colourAt(surface, 0, 0), (Rgb{146, 235, 180}));
    EXPECT_EQ(colourAt(surface, 1, 0), (Rgb{130, 245, 190}));
    SDL_FreeSurface(surface);
}

// A surface over memory of our own: each row padded by 12 bytes and one guard row above and
// below the pixels, so that a write anywhere off the surface shows in bytes the test can read.
class GuardedSurface {
  public:
    static constexpr Uint8 guard = 0x5A;

    GuardedSurface(int depth, int width, int height)
        : rowBytes_(width * depth / 8), pitch_(rowBytes_ + 12), height_(height),
          memory_(static_cast<std::size_t>(pitch_ * (height + 2)), guard) {
        surface = SDL_CreateRGBSurfaceFrom(
            memory_.data() + pitch_, width, height, depth, pitch_, depth == 32 ? 0xFF0000 : 0xF800,
            depth == 32 ? 0xFF00 : 0x07E0, depth == 32 ? 0xFF : 0x1F, 0);
    }
    ~GuardedSurface() { SDL_FreeSurface(surface); }
    GuardedSurface(const GuardedSurface&) = delete;
    GuardedSurface& operator=(const GuardedSurface&) = delete;

    // True while every byte outside the pixels (guard rows, row padding) still holds the guard.
    bool untouched() const {
        for (int row = 0; row < height_ + 2; ++row) {
            const bool pixelRow = row >= 1 && row <= height_;
            for (int i = pixelRow ? rowBytes_ : 0; i < pitch_; ++i)
                if (memory_[row * pitch_ + i] != guard)
                    return false;
        }
        return true;
    }

    SDL_Surface* surface;

  private:
    int rowBytes_, pitch_, height_;
    std::vector<Uint8> memory_;
};

// Each rectangle tint, on a 32-bit surface (channels exact) and on a 16-bit one, with
// rectangles small and large enough for both fast ways, inside the surface and reaching past
// any of its edges: every pixel of the rectangle that lies on the surface changes exactly once,
// rows are reached through the pitch, and nothing else changes, neither the other pixels nor
// the row padding nor the memory around the surface.
TEST(TintsTest, RectangleTintsVisitEachPixelOnceThroughThePitchAndStayOnTheSurface) {
    const SDL_Rect rects[] = {packRect(3, 5, 7, 4),        packRect(1, 2, 290, 190),
                              packRect(3, 190, 7, 30),     packRect(295, 3, 20, 4),
                              packRect(-5, -3, 10, 10),    packRect(-10, -10, 400, 300),
                              packRect(100, 150, 250, 60), packRect(400, 0, 10, 10),
                              packRect(0, 250, 10, 10),    packRect(-20, -20, 5, 5)};
    for (int depth : {16, 32}) {
        for (RectTint tint :
             {&tintRect, &tintBrightRect, &tintRectPerPixel, &tintBrightRectPerPixel}) {
            const int width = 300, height = 200;
            GuardedSurface guarded(depth, width, height);
            SDL_Surface* surface = guarded.surface;
            ASSERT_NE(surface, nullptr);
            for (SDL_Rect rect : rects) {
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        paint(surface, x, y, {200, 0, 0});
                // Red grows by 8 on each visit, so the count of visits shows in it.
                const int start = colourAt(surface, 0, 0)[0];
                paint(surface, 0, 0, {start + 8, 0, 0});
                const int once = colourAt(surface, 0, 0)[0];
                paint(surface, 0, 0, {200, 0, 0});
                tint(surface, rect, 8, 0, 0);
                ASSERT_TRUE(guarded.untouched()) << depth << " bits, rect " << rect.x << ","
                                                 << rect.y << " " << rect.w << "x" << rect.h;
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const bool inside = x >= rect.x && x < rect.x + rect.w && y >= rect.y &&
                                            y < rect.y + rect.h;
                        ASSERT_EQ(colourAt(surface, x, y)[0], inside ? once : start)
                            << depth << " bits, pixel " << x << "," << y << ", rect " << rect.x
                            << "," << rect.y << " " << rect.w << "x" << rect.h;
                    }
                }
            }
        }
    }
}

TEST(TintsTest, EmptyRectanglesChangeNothing) {
    for (SDL_Surface* surface : {makeSurface16(20, 20), makeSurface32(20, 20)}) {
        paintVaried(surface);
        const std::vector<Uint8> before = pixelBytes(surface);
        for (RectTint tint : {&tintRect, &tintBrightRect}) {
            tint(surface, packRect(2, 2, 0, 10), 40, 40, 40);
            tint(surface, packRect(2, 2, 10, 0), 40, 40, 40);
        }
        EXPECT_EQ(pixelBytes(surface), before) << int(surface->format->BitsPerPixel);
        SDL_FreeSurface(surface);
    }
}

// The fast 16-bit ways against the per-pixel definition through SDL_GetRGB and SDL_MapRGB, over
// every 16-bit value: the game's format and other 16-bit layouts, offsets below zero and
// beyond a byte, the whole-table way (one large rectangle) and the small-rectangle way (strips).
TEST(TintsTest, Fast16BitTintsMatchThePerPixelDefinitionForEveryValue) {
    struct Layout {
        const char* name;
        Uint32 r, g, b, a;
    };
    const Layout layouts[] = {{"565", 0, 0, 0, 0},
                              {"555", 0x7C00, 0x03E0, 0x001F, 0},
                              {"BGR565", 0x001F, 0x07E0, 0xF800, 0},
                              {"ARGB4444", 0x0F00, 0x00F0, 0x000F, 0xF000},
                              // A full 8-bit red shows the threshold at exactly 50 and 51.
                              {"844", 0xFF00, 0x00F0, 0x000F, 0},
                              // Alpha below the colours: the table is filled value by value.
                              {"RGBA5551", 0xF800, 0x07C0, 0x003E, 0x0001}};
    const Rgb offsetTriples[] = {{0, 0, 0},      {20, -20, -65},        {-120, -21, 130},
                                 {25, -10, -45}, {300, -300, 511},      {-256, 255, -1},
                                 {7, 13, 250},   {1000003, -77777, 129}};
    struct Pair {
        RectTint fast, reference;
    };
    const Pair pairs[] = {{&tintBrightRect, &tintBrightRectPerPixel},
                          {&tintRect, &tintRectPerPixel}};
    for (const Layout& layout : layouts) {
        SDL_Surface* fast = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, layout.r, layout.g,
                                                 layout.b, layout.a);
        SDL_Surface* reference = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 16, layout.r,
                                                      layout.g, layout.b, layout.a);
        ASSERT_NE(fast, nullptr);
        ASSERT_NE(reference, nullptr);
        for (const Pair& pair : pairs) {
            for (const Rgb& d : offsetTriples) {
                for (bool strips : {false, true}) {
                    for (int value = 0; value < 65536; ++value) {
                        writePixel(fast, value % 256, value / 256, value);
                        writePixel(reference, value % 256, value / 256, value);
                    }
                    pair.reference(reference, packRect(0, 0, 256, 256), d[0], d[1], d[2]);
                    for (int y = 0; y < 256; y += strips ? 16 : 256)
                        pair.fast(fast, packRect(0, y, 256, strips ? 16 : 256), d[0], d[1], d[2]);
                    for (int value = 0; value < 65536; ++value) {
                        const int x = value % 256, y = value / 256;
                        ASSERT_EQ(readPixel(fast, x, y), readPixel(reference, x, y))
                            << layout.name << " value " << value << " offsets " << d[0] << ","
                            << d[1] << "," << d[2] << (strips ? " strips" : " whole");
                    }
                }
            }
        }
        SDL_FreeSurface(fast);
        SDL_FreeSurface(reference);
    }
}

// Where the rings land, from the walk itself: radius+1 rings, 120 steps each, the angle a float
// advanced by 3 and scaled by a single-precision factor, positions in double precision truncated.
// `hit` is called with each step's point and ring radius, in the order of the walk.
template <typename Hit> void walkRings(int cx, int cy, int radius, Hit hit) {
    for (int r = radius; r >= 0; --r) {
        for (float a = 0.0f; a < 360.0f; a += 3.0f) {
            const float theta = a * 0.017453277f;
            hit(static_cast<int>(r * std::cos(double(theta)) + 0.5 + cx),
                static_cast<int>(r * std::sin(double(theta)) + 0.5 + cy), r);
        }
    }
}

// What one hit of ring r adds to a channel with offset d.
int ringAddition(int d, int r) {
    return r > 0 && d > 0 ? d - r % d : 0;
}

// Each step adds its ring's offset d - (r mod d) for every positive offset; the sum of those
// additions modulo 256 is what each pixel must end with on a surface that keeps 8-bit channels,
// whatever order they came in.
std::map<std::pair<int, int>, Rgb> expectedRingAdditions(int cx, int cy, int radius, Rgb d) {
    std::map<std::pair<int, int>, Rgb> added;
    walkRings(cx, cy, radius, [&](int px, int py, int r) {
        Rgb& sum = added[{px, py}];
        for (int i = 0; i < 3; ++i)
            sum[i] = (sum[i] + ringAddition(d[i], r)) % 256;
    });
    return added;
}

// On a 16-bit surface every hit is stored, losing what the format cannot hold, before the next
// hit reads the pixel again: the raw values the rings must leave, worked out hit by hit.
std::vector<Uint32> ringsHitByHit(SDL_Surface* surface, int cx, int cy, int radius, Rgb d) {
    std::vector<Uint32> pixels;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            pixels.push_back(readPixel(surface, x, y));
    walkRings(cx, cy, radius, [&](int px, int py, int r) {
        if (px < 0 || py < 0 || px >= surface->w || py >= surface->h)
            return;
        Uint32& pixel = pixels[py * surface->w + px];
        Uint8 c[3];
        SDL_GetRGB(pixel, surface->format, &c[0], &c[1], &c[2]);
        for (int i = 0; i < 3; ++i)
            c[i] = static_cast<Uint8>(c[i] + ringAddition(d[i], r));
        pixel = SDL_MapRGB(surface->format, c[0], c[1], c[2]);
    });
    return pixels;
}

// Rings reaching past the surface's edges change the points that lie on it and nothing else.
TEST(TintsTest, RingsAddTheirRingsOffsetOnEveryHit) {
    struct Case {
        int cx, cy, radius;
        Rgb offsets;
    };
    const Case cases[] = {{100, 90, 3, {10, 0, 0}},     {100, 90, 5, {0, 3, 0}},
                          {100, 90, 80, {17, 40, 230}}, {100, 90, 12, {300, 0, 5}},
                          {100, 90, 20, {4, -9, 2000}}, {100, 90, 2, {250, 250, 250}},
                          {5, 190, 40, {9, 9, 9}},      {195, 3, 80, {1, 2, 3}},
                          {-10, 100, 30, {7, 0, 7}},    {100, 260, 70, {0, 11, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " radius " << c.radius);
        GuardedSurface guarded(32, 200, 200);
        SDL_Surface* surface = guarded.surface;
        paintVaried(surface);
        SDL_Surface* original = makeSurface32(200, 200);
        paintVaried(original);
        tintRings(surface, c.cx, c.cy, c.radius, c.offsets[0], c.offsets[1], c.offsets[2]);
        EXPECT_TRUE(guarded.untouched());
        const auto added = expectedRingAdditions(c.cx, c.cy, c.radius, c.offsets);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                const auto hit = added.find({x, y});
                Rgb expected = colourAt(original, x, y);
                for (int i = 0; i < 3 && hit != added.end(); ++i)
                    expected[i] = (expected[i] + hit->second[i]) % 256;
                ASSERT_EQ(colourAt(surface, x, y), expected) << x << "," << y;
            }
        }
        SDL_FreeSurface(original);
    }
}

// The radius-3 rings with red +10: the outermost ring adds 7 per hit, then 8, then 9, and the
// centre (ring 0) nothing. Every one of the 360 steps of rings 1 to 3 adds to some pixel, so the
// red added over the whole surface is 120 * (7 + 8 + 9).
TEST(TintsTest, RadiusThreeRingsAddSevenEightAndNine) {
    SDL_Surface* surface = makeSurface32(9, 9);
    SDL_FillRect(surface, nullptr, 0);
    tintRings(surface, 4, 4, 3, 10, 0, 0);
    int total = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            total += colourAt(surface, x, y)[0];
    EXPECT_EQ(total, 120 * (7 + 8 + 9));
    EXPECT_EQ(colourAt(surface, 4, 4), (Rgb{0, 0, 0}));
    // Rightmost point of ring 3 (angle 0) is hit by the steps near 0 degrees only.
    EXPECT_EQ(colourAt(surface, 7, 4)[0] % 7, 0);
    EXPECT_GT(colourAt(surface, 7, 4)[0], 0);
    EXPECT_EQ(colourAt(surface, 4, 7)[0] % 7, 0); // y grows downward: 90 degrees is below
    SDL_FreeSurface(surface);
}

// The game's canvas keeps 5 or 6 bits of a channel, so a ring's hit that adds less than one step
// of the field is lost on every hit instead of adding up: on black, red +10 at radius 3 leaves
// nothing of ring 3 (7 per hit), and rings 2 and 1 (8 and 9) add one step of red per hit.
TEST(TintsTest, RingsOnTheSixteenBitCanvasKeepOnlyWhatEachHitLeaves) {
    SDL_Surface* black = makeSurface16(9, 9);
    SDL_FillRect(black, nullptr, 0);
    tintRings(black, 4, 4, 3, 10, 0, 0);
    int redSteps = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            redSteps += readPixel(black, x, y) >> 11;
    EXPECT_EQ(redSteps, 120 * 2);
    EXPECT_EQ(readPixel(black, 7, 4), 0u); // on ring 3 only
    EXPECT_EQ(readPixel(black, 4, 4), 0u);
    SDL_FreeSurface(black);

    struct Case {
        int cx, cy, radius;
        Rgb offsets;
    };
    const Case cases[] = {{100, 90, 80, {17, 40, 230}},
                          {100, 90, 12, {300, 0, 5}},
                          {100, 90, 20, {4, -9, 2000}},
                          {100, 90, 2, {250, 250, 250}},
                          {20, 185, 40, {3, 5, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " radius " << c.radius);
        SDL_Surface* canvas = makeSurface16(200, 200);
        paintVaried(canvas);
        const std::vector<Uint32> expected = ringsHitByHit(canvas, c.cx, c.cy, c.radius, c.offsets);
        tintRings(canvas, c.cx, c.cy, c.radius, c.offsets[0], c.offsets[1], c.offsets[2]);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(readPixel(canvas, x, y), expected[y * 200 + x]) << x << "," << y;
        SDL_FreeSurface(canvas);
    }
}

TEST(TintsTest, RingsThatChangeNothing) {
    struct Case {
        int radius;
        Rgb offsets;
    };
    const Case cases[] = {{0, {10, 20, 30}}, {-1, {10, 20, 30}}, {-80, {1, 1, 1}},
                          {80, {0, 0, 0}},   {80, {-5, -1, 0}},  {80, {0, -300, -256}}};
    for (const Case& c : cases) {
        SDL_Surface* surface = makeSurface32(200, 200);
        paintVaried(surface);
        const std::vector<Uint8> before = pixelBytes(surface);
        tintRings(surface, 100, 100, c.radius, c.offsets[0], c.offsets[1], c.offsets[2]);
        EXPECT_EQ(pixelBytes(surface), before) << "radius " << c.radius;
        SDL_FreeSurface(surface);
    }
}

} // namespace
