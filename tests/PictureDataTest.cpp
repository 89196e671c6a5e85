// The generated pictures, read back the way the game reads them. The balls see nothing but
// pixels, so the black in the tiles, the grid and the backdrop is the level design: these tests
// hold it to the designed rectangles, keep every other colour open for the balls (also under
// the cursor highlight), and check the sizes the game's fixed positions need.
#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string runDir = VESK_RUN_DIR;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadPicture(const std::string& name) {
    return Surface(SDL_LoadBMP_RW(SDL_RWFromFile((runDir + "/" + name).c_str(), "rb"), 1));
}

// The packed credits: gzread the whole stream, then SDL reads the BMP from memory.
Surface loadPacked(const std::string& name) {
    gzFile file = gzopen((runDir + "/" + name).c_str(), "rb");
    if (file == nullptr)
        return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    int error = Z_OK;
    gzerror(file, &error);
    gzclose(file);
    if (got < 0 || error != Z_OK)
        return nullptr;
    return Surface(SDL_LoadBMP_RW(SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size())), 1));
}

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b; }
};

Rgb colourAt(SDL_Surface* surface, int x, int y) {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 3;
    Uint8 r, g, b;
    SDL_GetRGB(p[0] | p[1] << 8 | p[2] << 16, surface->format, &r, &g, &b);
    return {r, g, b};
}

bool isBlack(Rgb c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}
bool isKey(Rgb c) {
    return c.r == 0 && c.g == 255 && c.b == 0;
}

struct Box {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The designed black of a tile: shelves and edge posts in every tile, the dead tile and under
// every hole; each colour's rail and post on top.
const std::vector<Box> sharedParts = {
    {0, 40, 23, 3}, {40, 40, 19, 3}, {0, 23, 1, 5}, {58, 23, 1, 5}};
const std::vector<std::vector<Box>> kindParts = {
    {},
    {{0, 17, 40, 3}, {40, 0, 1, 20}},
    {{24, 28, 35, 3}, {22, 11, 1, 12}},
    {{17, 17, 23, 3}, {40, 0, 1, 20}},
    {{24, 28, 18, 3}, {22, 11, 1, 12}},
    {{17, 50, 23, 3}, {40, 33, 1, 20}},
    {{24, 50, 18, 3}, {22, 33, 1, 20}},
};

bool inAny(const std::vector<Box>& boxes, int x, int y) {
    for (const Box& box : boxes)
        if (box.contains(x, y))
            return true;
    return false;
}

// Every pixel of `surface` inside `area` is black exactly where `shouldBeBlack` says.
template <typename Expected>
void expectBlackExactly(SDL_Surface* surface, const Box& area, Expected shouldBeBlack,
                        const std::string& what) {
    int wrong = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            if (isBlack(colourAt(surface, x, y)) != shouldBeBlack(x, y) && ++wrong <= 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is "
                              << (shouldBeBlack(x, y) ? "open" : "black") << " against the design";
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

// Every colour of the named pictures but the designed black and the key green.
std::set<Rgb> coloursOf(std::initializer_list<const char*> names) {
    std::set<Rgb> colours;
    for (const char* name : names) {
        Surface picture = loadPicture(name);
        EXPECT_NE(picture, nullptr) << name;
        for (int y = 0; picture && y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                const Rgb c = colourAt(picture.get(), x, y);
                if (!isBlack(c) && !isKey(c))
                    colours.insert(c);
            }
        }
    }
    return colours;
}

// The funnel's surface: a 45° ridge at x 196/197 just under the progress bar, then one row down
// per two across. A ball sinks a ball's height into it, so it is black that deep and a row more;
// the body below is open. On the right, where a ball rolls on further before its exit (x > 330),
// the slope levels out at row 541, so that a ball sunk into it stays inside the window.
int funnelTop(int x) {
    const int d = x <= 196 ? 196 - x : x - 197;
    const int top = d <= 18 ? 473 + d : 473 + 18 + (d - 18) / 2;
    return x > 196 && top > 541 && top < 558 ? 541 : top;
}
constexpr int funnelSurfaceRows = 18;

bool backdropBlack(int x, int y) {
    if (x < 2 || x >= 396)
        return true; // window walls
    for (int r = 0; r < 6; ++r)
        if ((x == 19 || x == 374) && y >= 111 + 59 * r && y < 116 + 59 * r)
            return true; // the posts that turn hooks in the edge columns
    return y >= funnelTop(x) && y < funnelTop(x) + funnelSurfaceRows;
}

struct Expected {
    const char* name;
    int width, height;
    bool keyed;
};

// Every picture with the size the game's fixed positions need.
const std::vector<Expected> pictures = {
    {"sprites/back.bmp", 398, 558, false},
    {"sprites/backdrop.bmp", 398, 558, true},
    {"sprites/grid.bmp", 354, 354, true},
    {"sprites/grido.bmp", 354, 354, true},
    {"sprites/squares/1.bmp", 59, 59, true},
    {"sprites/squares/2.bmp", 59, 59, true},
    {"sprites/squares/3.bmp", 59, 59, true},
    {"sprites/squares/4.bmp", 59, 59, true},
    {"sprites/squares/5.bmp", 59, 59, true},
    {"sprites/squares/6.bmp", 59, 59, true},
    {"sprites/squares/7.bmp", 59, 59, true},
    {"sprites/squares/dead.bmp", 59, 59, true},
    {"sprites/balls/m1.bmp", 17, 17, true},
    {"sprites/balls/m2.bmp", 17, 17, true},
    {"sprites/balls/m3.bmp", 17, 17, true},
    {"sprites/balls/m4.bmp", 17, 17, true},
    {"sprites/balls/p1.bmp", 17, 17, true},
    {"sprites/balls/p2.bmp", 17, 17, true},
    {"sprites/balls/p3.bmp", 17, 17, true},
    {"sprites/balls/p4.bmp", 17, 17, true},
    {"sprites/bonuses/1.bmp", 56, 56, false},
    {"sprites/bonuses/2.bmp", 56, 56, false},
    {"sprites/bonuses/3.bmp", 56, 56, false},
    {"sprites/bonuses/4.bmp", 56, 56, false},
    {"sprites/bonuses/5.bmp", 56, 56, false},
    {"sprites/bonuses/6.bmp", 56, 56, false},
    {"sprites/bonuses/7.bmp", 56, 56, false},
    {"sprites/menu1.bmp", 341, 81, true},
    {"sprites/settings.bmp", 341, 81, true},
    {"sprites/settings/face1.bmp", 55, 55, false},
    {"sprites/settings/face2.bmp", 55, 55, false},
    {"sprites/settings/face3.bmp", 55, 55, false},
    {"sprites/settings/face4.bmp", 55, 55, false},
    {"sprites/settings/face5.bmp", 55, 55, false},
    {"sprites/settings/face6.bmp", 55, 55, false},
    {"sprites/settings/soundon.bmp", 55, 55, false},
    {"sprites/settings/soundoff.bmp", 55, 55, false},
    {"sprites/menuback.bmp", 398, 558, false},
    {"sprites/gameover.bmp", 398, 558, true},
};

TEST(PictureData, EveryPictureLoadsAsA24BitBmpOfItsSize) {
    for (const Expected& expected : pictures) {
        SCOPED_TRACE(expected.name);
        Surface picture = loadPicture(expected.name);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        // 24 bits and no palette: the green key then matches only exact (0, 255, 0).
        EXPECT_EQ(picture->format->BitsPerPixel, 24);
        EXPECT_EQ(picture->format->palette, nullptr);
        EXPECT_EQ(picture->w, expected.width);
        EXPECT_EQ(picture->h, expected.height);
    }
}

TEST(PictureData, PackedCreditsUnpackToABmpTheSizeOfTheBar) {
    Surface credits = loadPacked("sprites/credits.vsk");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->format->BitsPerPixel, 24);
    EXPECT_EQ(credits->w, 341);
    EXPECT_EQ(credits->h, 81);
    // Really packed, not a plain BMP under the packed name.
    std::ifstream raw(runDir + "/sprites/credits.vsk", std::ios::binary);
    EXPECT_EQ(raw.get(), 0x1F);
    EXPECT_EQ(raw.get(), 0x8B);
}

// The sprites placed at fixed positions must cover what they mark and stay inside the window.
TEST(PictureData, MarkersAndFramesFitTheirPlaces) {
    struct Placed {
        const char* name;
        int x, y;
        Box mustCover;
    };
    const std::vector<Placed> placed = {
        {"sprites/focus/ballrelease.bmp", 29, 5, {43, 5, 312, 78}},   // all six ball columns
        {"sprites/focus/bonus.bmp", 3, 492, {9, 497, 380, 56}},       // all six tray slots
        {"sprites/focus/tilegrid.bmp", 34, 105, {34, 105, 340, 337}}, // to the board's edges
    };
    for (const Placed& frame : placed) {
        SCOPED_TRACE(frame.name);
        Surface picture = loadPicture(frame.name);
        ASSERT_NE(picture, nullptr);
        EXPECT_LE(frame.x + picture->w, 398);
        EXPECT_LE(frame.y + picture->h, 558);
        EXPECT_GE(frame.x + picture->w, frame.mustCover.x + frame.mustCover.w);
        EXPECT_GE(frame.y + picture->h, frame.mustCover.y + frame.mustCover.h);
    }
    Surface board = loadPicture("sprites/focus/tilegrid.bmp");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(34 + board->w, 20 + 354) << "the lines stop short of the board's right edge";
    EXPECT_EQ(105 + board->h, 88 + 354) << "the lines stop short of the board's bottom edge";

    // The rack's marker at (focusX + 6, 5) must cover the column's ball at 43 + 59 c.
    Surface marker = loadPicture("sprites/focus/br.bmp");
    ASSERT_NE(marker, nullptr);
    const int focusX[] = {25, 83, 144, 202, 261, 320};
    for (int column = 0; column < 6; ++column) {
        const int ballX = 43 + 59 * column;
        EXPECT_LE(focusX[column] + 6, ballX);
        EXPECT_GE(focusX[column] + 6 + marker->w, ballX + 17);
    }
    EXPECT_LE(5 + marker->h, 88);

    // The lost-column marker at 24 + 59 c covers the column's five slots, y 3 to 87.
    Surface lost = loadPicture("sprites/deadrelease.bmp");
    ASSERT_NE(lost, nullptr);
    EXPECT_GE(lost->w, 43 - 24 + 17);
    EXPECT_LE(lost->w, 59);
    EXPECT_GE(lost->h, 88);
}

// The board's focus is drawn at (34, 105), over the board's outer tiles, so it can mark the
// board only along the borders between cells (x = 20 + 59 k, y = 88 + 59 k on screen): every
// pixel it draws lies within 3 pixels of one, and each inner border is lit along its length.
TEST(PictureData, BoardFocusLightsTheCellBordersAndNoTileFace) {
    Surface focus = loadPicture("sprites/focus/tilegrid.bmp");
    ASSERT_NE(focus, nullptr);
    const int atX = 34, atY = 105;
    const auto fromBorder = [](int screen, int boardEdge) {
        const int offset = (screen - boardEdge) % 59;
        return std::min(offset, 59 - offset);
    };
    int onFace = 0;
    for (int y = 0; y < focus->h; ++y) {
        for (int x = 0; x < focus->w; ++x) {
            if (isKey(colourAt(focus.get(), x, y)))
                continue;
            const int distance = std::min(fromBorder(atX + x, 20), fromBorder(atY + y, 88));
            if (distance > 3 && ++onFace <= 5)
                ADD_FAILURE() << "pixel (" << atX + x << ", " << atY + y << ") lies " << distance
                              << " pixels inside a tile";
        }
    }
    EXPECT_EQ(onFace, 0);
    for (int k = 1; k <= 5; ++k) {
        int across = 0, down = 0;
        for (int y = 0; y < focus->h; ++y)
            down += !isKey(colourAt(focus.get(), 20 + 59 * k - atX, y));
        for (int x = 0; x < focus->w; ++x)
            across += !isKey(colourAt(focus.get(), x, 88 + 59 * k - atY));
        EXPECT_EQ(down, focus->h) << "the border at x " << 20 + 59 * k << " is not lit";
        EXPECT_EQ(across, focus->w) << "the border at y " << 88 + 59 * k << " is not lit";
    }
}

// The rack's focus flash lasts 380 ms and must be seen in one look: a good share of the rack
// turns much brighter (or darker) than the backdrop under it, not a strip beside a tube's rim of
// the same gold.
TEST(PictureData, TheRacksFocusFlashStandsOutFromTheRack) {
    Surface focus = loadPicture("sprites/focus/ballrelease.bmp");
    Surface backdrop = loadPicture("sprites/backdrop.bmp");
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(backdrop, nullptr);
    const auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
    int standingOut = 0;
    for (int y = 0; y < focus->h; ++y)
        for (int x = 0; x < focus->w; ++x) {
            const Rgb lit = colourAt(focus.get(), x, y);
            if (!isKey(lit) && std::abs(brightness(lit) -
                                        brightness(colourAt(backdrop.get(), 29 + x, 5 + y))) >= 150)
                ++standingOut;
        }
    // Brackets beside the tubes alone, which read as thicker rims, come to about 2 800.
    EXPECT_GE(standingOut, 4500);
}

// From 8 s on the title's rings tint every pixel within 80 of (206, 282), each circle by its
// own drifting offset: over a few flat colours they read as a rosette, over detail as noise.
TEST(PictureData, TitleEmblemUnderTheRingsIsAFewFlatColours) {
    Surface title = loadPicture("sprites/menuback.bmp");
    ASSERT_NE(title, nullptr);
    std::set<Rgb> colours;
    for (int y = 282 - 76; y <= 282 + 76; ++y)
        for (int x = 206 - 76; x <= 206 + 76; ++x)
            if ((x - 206) * (x - 206) + (y - 282) * (y - 282) <= 76 * 76)
                colours.insert(colourAt(title.get(), x, y));
    EXPECT_LE(colours.size(), 8u);
}

TEST(PictureData, TilesAreBlackExactlyOnTheirRailsShelvesAndPosts) {
    for (int kind = 0; kind < 7; ++kind) {
        const std::string name = "sprites/squares/" + std::to_string(kind + 1) + ".bmp";
        Surface tile = loadPicture(name);
        ASSERT_NE(tile, nullptr);
        std::vector<Box> parts = sharedParts;
        parts.insert(parts.end(), kindParts[kind].begin(), kindParts[kind].end());
        expectBlackExactly(
            tile.get(), {0, 0, 59, 59}, [&](int x, int y) { return inAny(parts, x, y); }, name);
    }
    Surface dead = loadPicture("sprites/squares/dead.bmp");
    ASSERT_NE(dead, nullptr);
    expectBlackExactly(
        dead.get(), {0, 0, 59, 59}, [&](int x, int y) { return inAny(sharedParts, x, y); },
        "dead tile");
}

// The invariants a ball's path hangs on, checked on their own so that a change to the table
// above cannot quietly drop one: a lane blocked above row 17 stops every entering ball, black in
// row 23 turns balls that should pass, a left tile's row 0 must let balls roll off to the left.
TEST(PictureData, TilesKeepLanesAndRowTwentyThreeOpen) {
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(kind);
        Surface tile = loadPicture("sprites/squares/" + std::to_string(kind + 1) + ".bmp");
        ASSERT_NE(tile, nullptr);
        for (int y = 0; y <= 16; ++y) {
            EXPECT_FALSE(isBlack(colourAt(tile.get(), 23, y))) << "lane left edge, row " << y;
            EXPECT_FALSE(isBlack(colourAt(tile.get(), 39, y))) << "lane right edge, row " << y;
        }
        for (int x = 1; x <= 57; ++x)
            EXPECT_FALSE(isBlack(colourAt(tile.get(), x, 23))) << "row 23, column " << x;
        for (int x = 0; kind == 1 && x <= 39; ++x)
            EXPECT_FALSE(isBlack(colourAt(tile.get(), x, 0))) << "left tile row 0, column " << x;
    }
}

TEST(PictureData, GridShowsTheSharedPartsInEveryCellAndTheOverlayAddsNoBlack) {
    Surface grid = loadPicture("sprites/grid.bmp");
    Surface overlay = loadPicture("sprites/grido.bmp");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(overlay, nullptr);
    expectBlackExactly(
        grid.get(), {0, 0, 354, 354},
        [](int x, int y) { return inAny(sharedParts, x % 59, y % 59); }, "grid");
    expectBlackExactly(
        overlay.get(), {0, 0, 354, 354}, [](int, int) { return false; }, "grid overlay");
    // The overlay lies over the tiles: it must leave every pixel that any tile makes black
    // uncovered (keyed), or it would take rails away.
    int covered = 0;
    for (int y = 0; y < 354; ++y) {
        for (int x = 0; x < 354; ++x) {
            bool anyTileBlack = inAny(sharedParts, x % 59, y % 59);
            for (const auto& parts : kindParts)
                anyTileBlack = anyTileBlack || inAny(parts, x % 59, y % 59);
            if (anyTileBlack && !isKey(colourAt(overlay.get(), x, y)))
                ++covered;
        }
    }
    EXPECT_EQ(covered, 0);
}

TEST(PictureData, BackdropIsBlackExactlyOnWallsPostsAndFunnel) {
    Surface backdrop = loadPicture("sprites/backdrop.bmp");
    Surface back = loadPicture("sprites/back.bmp");
    ASSERT_NE(backdrop, nullptr);
    ASSERT_NE(back, nullptr);
    expectBlackExactly(backdrop.get(), {0, 0, 398, 558}, backdropBlack, "backdrop");
    expectBlackExactly(
        back.get(), {0, 0, 398, 558}, [](int, int) { return false; }, "back");
    // The funnel's surface: the ridge's tip at x 196/197, y 473, just under the progress bar,
    // at least 17 rows below the board; one row down per two across from 18 columns out; 18
    // rows of black and then the open body.
    for (int x : {196, 197}) {
        EXPECT_FALSE(isBlack(colourAt(backdrop.get(), x, 472))) << x;
        EXPECT_TRUE(isBlack(colourAt(backdrop.get(), x, 473))) << x;
    }
    EXPECT_FALSE(isBlack(colourAt(backdrop.get(), 178, 490)));
    EXPECT_TRUE(isBlack(colourAt(backdrop.get(), 178, 491)));
    EXPECT_FALSE(isBlack(colourAt(backdrop.get(), 100, 529)));
    EXPECT_TRUE(isBlack(colourAt(backdrop.get(), 100, 547)));
    EXPECT_FALSE(isBlack(colourAt(backdrop.get(), 100, 548)));
    // A ball falling down a margin (17 rows tall) reaches its exit zone below y 462.
    for (int y = 88; y < 462 + 17; ++y) {
        for (int x = 2; x <= 18; ++x)
            EXPECT_FALSE(isBlack(colourAt(backdrop.get(), x, y)))
                << "left margin " << x << ", " << y;
        for (int x = 375; x <= 395; ++x)
            EXPECT_FALSE(isBlack(colourAt(backdrop.get(), x, y)))
                << "right margin " << x << ", " << y;
    }
}

// The progress and score bars add (-120, -21, +130) modulo 256 to whatever the frame shows
// beneath them: the bar's empty colour turns into its full one, but black turns lime and any
// other colour garish. So what the back and the backdrop show there together is one plain
// colour, which the tint does not make solid either.
TEST(PictureData, TheBarsTintOnePlainColour) {
    Surface back = loadPicture("sprites/back.bmp");
    Surface backdrop = loadPicture("sprites/backdrop.bmp");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(backdrop, nullptr);
    const auto shown = [&](int x, int y) {
        const Rgb c = colourAt(backdrop.get(), x, y);
        return isKey(c) ? colourAt(back.get(), x, y) : c;
    };
    Surface canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0, 0, 0, 0));
    ASSERT_NE(canvas, nullptr);
    struct Bar {
        const char* name;
        Box area;
    };
    // The score bars grow up from row 451 to row 83 at most.
    const Bar bars[] = {{"progress bar", {79, 446, 240, 27}},
                        {"left score bar", {14, 83, 6, 369}},
                        {"right score bar", {378, 83, 6, 369}}};
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.name);
        std::set<Rgb> colours;
        for (int y = bar.area.y; y < bar.area.y + bar.area.h; ++y)
            for (int x = bar.area.x; x < bar.area.x + bar.area.w; ++x)
                if (!backdropBlack(x, y)) // the margin posts at x 19 stay for the balls
                    colours.insert(shown(x, y));
        ASSERT_FALSE(colours.empty()) << "all black";
        const Rgb c = *colours.begin();
        EXPECT_EQ(colours.size(), 1u) << "(" << c.r << ", " << c.g << ", " << c.b << ") and "
                                      << colours.size() - 1 << " more";
        const Uint32 onCanvas = SDL_MapRGB(canvas->format, c.r, c.g, c.b);
        EXPECT_NE(onCanvas, 0u) << "solid";
        Uint8 r, g, b;
        SDL_GetRGB(onCanvas, canvas->format, &r, &g, &b);
        EXPECT_NE(SDL_MapRGB(canvas->format, (r - 120) & 255, (g - 21) & 255, (b + 130) & 255), 0u)
            << "solid under the bar";
    }
}

// Everything drawn before the balls reaches them through the game's 16-bit canvas, where a
// pixel is a wall when it reads black; the cursor highlight (+20, -20, -65 modulo 256 on
// pixels with a channel above 50) is drawn on that canvas too. Only designed black may block.
TEST(PictureData, NoColourUnderTheBallsIsSolidByAccident) {
    Surface canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0, 0, 0, 0));
    ASSERT_NE(canvas, nullptr);
    SDL_PixelFormat* format = canvas->format;
    for (const Rgb& c : coloursOf(
             {"sprites/back.bmp", "sprites/backdrop.bmp", "sprites/grid.bmp", "sprites/grido.bmp",
              "sprites/squares/1.bmp", "sprites/squares/2.bmp", "sprites/squares/3.bmp",
              "sprites/squares/4.bmp", "sprites/squares/5.bmp", "sprites/squares/6.bmp",
              "sprites/squares/7.bmp", "sprites/squares/dead.bmp"})) {
        const Uint32 onCanvas = SDL_MapRGB(format, c.r, c.g, c.b);
        EXPECT_NE(onCanvas, 0u) << "(" << c.r << ", " << c.g << ", " << c.b << ") reads black";
        Uint8 r, g, b;
        SDL_GetRGB(onCanvas, format, &r, &g, &b);
        if (r <= 50 && g <= 50 && b <= 50)
            continue;
        const Uint32 highlighted =
            SDL_MapRGB(format, (r + 20) & 255, (g - 20) & 255, (b - 65) & 255);
        EXPECT_NE(highlighted, 0u) << "(" << c.r << ", " << c.g << ", " << c.b
                                   << ") reads black under the cursor highlight";
    }
}

// The game's tints add offsets modulo 256 to every channel of pixels brighter than 50: the
// cursor highlight on the board, the selected bonus in the tray, the hovered menu button. A
// channel that wraps round turns a colour into a glaring other one (a neon ring in a hole, a
// blue tile where a yellow one was) instead of the warm shift every other pixel gets.
TEST(PictureData, TintsWarmThePicturesUnderThemWithoutWrappingAChannel) {
    struct Tinted {
        std::initializer_list<const char*> names;
        int dr, dg, db;
    };
    const Tinted tinted[] = {
        {{"sprites/grid.bmp", "sprites/squares/1.bmp", "sprites/squares/2.bmp",
          "sprites/squares/3.bmp", "sprites/squares/4.bmp", "sprites/squares/5.bmp",
          "sprites/squares/6.bmp", "sprites/squares/7.bmp", "sprites/squares/dead.bmp"},
         20,
         -20,
         -65},
        {{"sprites/bonuses/1.bmp", "sprites/bonuses/2.bmp", "sprites/bonuses/3.bmp",
          "sprites/bonuses/4.bmp", "sprites/bonuses/5.bmp", "sprites/bonuses/6.bmp",
          "sprites/bonuses/7.bmp"},
         20,
         -20,
         -65},
        {{"sprites/menu1.bmp", "sprites/settings.bmp", "sprites/settings/face1.bmp",
          "sprites/settings/face2.bmp", "sprites/settings/face3.bmp", "sprites/settings/face4.bmp",
          "sprites/settings/face5.bmp", "sprites/settings/face6.bmp",
          "sprites/settings/soundon.bmp", "sprites/settings/soundoff.bmp"},
         25,
         -10,
         -45},
    };
    Surface canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0, 0, 0, 0));
    ASSERT_NE(canvas, nullptr);
    for (const Tinted& group : tinted) {
        for (const Rgb& c : coloursOf(group.names)) {
            Uint8 r, g, b;
            SDL_GetRGB(SDL_MapRGB(canvas->format, c.r, c.g, c.b), canvas->format, &r, &g, &b);
            if (r <= 50 && g <= 50 && b <= 50)
                continue;
            EXPECT_TRUE(r + group.dr <= 255 && g + group.dg >= 0 && b + group.db >= 0)
                << "(" << c.r << ", " << c.g << ", " << c.b << ") in " << *group.names.begin()
                << "... wraps under the tint";
        }
    }
}

// Every ball crosses the progress bar, whose tint adds (-120, -21, +130) modulo 256: a channel
// wraps where red < 120, green < 21 or blue > 125. A ball with pixels on both sides of one of
// those lines breaks into speckle of other colours there; with all of them on one side, the whole
// ball shifts alike.
TEST(PictureData, EachBallWrapsEvenlyUnderTheProgressBarsTint) {
    Surface canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0, 0, 0, 0));
    ASSERT_NE(canvas, nullptr);
    const char* channels[] = {"red", "green", "blue"};
    for (const char* kind : {"p", "m"}) {
        for (int value = 1; value <= 4; ++value) {
            const std::string name =
                std::string("sprites/balls/") + kind + std::to_string(value) + ".bmp";
            Surface ball = loadPicture(name);
            ASSERT_NE(ball, nullptr) << name;
            // How many of the ball's pixels wrap, and how many it has, channel by channel.
            int wrapping[3] = {}, drawn = 0;
            for (int y = 0; y < ball->h; ++y)
                for (int x = 0; x < ball->w; ++x) {
                    const Rgb c = colourAt(ball.get(), x, y);
                    if (isKey(c))
                        continue;
                    Uint8 r, g, b;
                    SDL_GetRGB(SDL_MapRGB(canvas->format, c.r, c.g, c.b), canvas->format, &r, &g,
                               &b);
                    ++drawn;
                    wrapping[0] += r < 120;
                    wrapping[1] += g < 21;
                    wrapping[2] += b > 125;
                }
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_TRUE(wrapping[channel] == 0 || wrapping[channel] == drawn)
                    << name << ": " << wrapping[channel] << " of " << drawn << " pixels wrap in "
                    << channels[channel];
        }
    }
}

// The menu bar's third place does nothing but play its sound. The hover tint lifts every pixel
// of the place under the pointer that has a channel above 50 (on the 16-bit canvas), so the
// place stays dark under the pointer only if none of its pixels has one.
TEST(PictureData, TheMenuBarsThirdPlaceStaysDarkUnderThePointer) {
    Surface bar = loadPicture("sprites/menu1.bmp");
    ASSERT_NE(bar, nullptr);
    Surface canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0, 0, 0, 0));
    ASSERT_NE(canvas, nullptr);
    int lifted = 0;
    for (int y = 13; y < 13 + 55; ++y)
        for (int x = 143; x < 143 + 55; ++x) {
            const Rgb c = colourAt(bar.get(), x, y);
            Uint8 r, g, b;
            SDL_GetRGB(SDL_MapRGB(canvas->format, c.r, c.g, c.b), canvas->format, &r, &g, &b);
            lifted += r > 50 || g > 50 || b > 50;
        }
    EXPECT_EQ(lifted, 0) << "pixels of the third place that the hover tint lights up";
}

// Keyed pictures use exact (0, 255, 0) for what must not be drawn; a near green would show as
// a green fringe. Pictures drawn without a key must not carry the key colour at all.
TEST(PictureData, GreenIsExactlyTheKeyAndOnlyInKeyedPictures) {
    for (const Expected& expected : pictures) {
        SCOPED_TRACE(expected.name);
        Surface picture = loadPicture(expected.name);
        ASSERT_NE(picture, nullptr);
        int keys = 0, nearKeys = 0;
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                const Rgb c = colourAt(picture.get(), x, y);
                keys += isKey(c);
                nearKeys += !isKey(c) && c.r < 24 && c.g > 230 && c.b < 24;
            }
        }
        EXPECT_EQ(nearKeys, 0);
        if (!expected.keyed) {
            EXPECT_EQ(keys, 0);
        }
    }
    // Where the key must show what lies behind.
    for (const char* ball : {"sprites/balls/m1.bmp", "sprites/balls/p4.bmp"}) {
        Surface picture = loadPicture(ball);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(isKey(colourAt(picture.get(), 0, 0))) << ball << " has square corners";
        EXPECT_FALSE(isKey(colourAt(picture.get(), 8, 8))) << ball;
    }
    Surface gameOver = loadPicture("sprites/gameover.bmp");
    ASSERT_NE(gameOver, nullptr);
    int keys = 0;
    for (int y = 0; y < gameOver->h; ++y)
        for (int x = 0; x < gameOver->w; ++x)
            keys += isKey(colourAt(gameOver.get(), x, y));
    EXPECT_GT(keys, gameOver->w * gameOver->h / 3) << "the game over screen hides the game";
    Surface pointer = loadPicture("sprites/ach/cursor/0.bmp");
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(isKey(colourAt(pointer.get(), 0, 0))) << "the hot spot must be drawn";
}

// The first pixel of `picture` that is not the key but that `canvas` maps onto it, described;
// empty when there is none.
std::string firstPixelTurningIntoKey(SDL_Surface* picture, SDL_PixelFormat* canvas) {
    const Uint32 key = SDL_MapRGB(canvas, 0, 255, 0);
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const Rgb c = colourAt(picture, x, y);
            if (!isKey(c) && SDL_MapRGB(canvas, c.r, c.g, c.b) == key)
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is (" +
                       std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
                       std::to_string(c.b) + ")";
        }
    }
    return "";
}

// The game converts every picture to its 16-bit canvas (5-6-5) at load and keys the converted
// picture on (0, 255, 0): a colour the conversion turns into the key would vanish with it. Every
// picture the generator writes is checked, packed ones unpacked, whatever its name.
TEST(PictureData, NoColourButTheKeyBecomesTheKeyOnTheSixteenBitCanvas) {
    namespace fs = std::filesystem;
    Surface canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 16, 0xF800, 0x07E0, 0x001F, 0));
    ASSERT_NE(canvas, nullptr);
    int plain = 0, packed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(runDir) / "sprites")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".bmp" && extension != ".vsk"))
            continue;
        const std::string name = fs::relative(entry.path(), runDir).string();
        const bool isPacked = extension == ".vsk";
        Surface picture = isPacked ? loadPacked(name) : loadPicture(name);
        ASSERT_NE(picture, nullptr) << name;
        // 24 bits: the colours exactly as the file stores them.
        ASSERT_EQ(picture->format->BitsPerPixel, 24) << name;
        const std::string offender = firstPixelTurningIntoKey(picture.get(), canvas->format);
        EXPECT_TRUE(offender.empty())
            << name << ": " << offender << ", which the 16-bit canvas turns into the key";
        ++(isPacked ? packed : plain);
    }
    EXPECT_GT(plain, 40);
    EXPECT_GE(packed, 1) << "the packed credits were not checked";
}

// The build runs the generator a second time into a folder of its own (tools/CMakeLists.txt).
TEST(PictureData, TwoGeneratorRunsWriteTheSameBytes) {
    namespace fs = std::filesystem;
    const fs::path first = runDir;
    const fs::path second = first.parent_path() / "run-rerun";
    ASSERT_TRUE(fs::is_directory(second / "sprites"));
    int compared = 0;
    for (const char* folder : {"sprites", "sound"}) {
        for (const auto& entry : fs::recursive_directory_iterator(first / folder)) {
            // Unpacked copies (".un") are the game's own, left behind by a run of it.
            if (!entry.is_regular_file() || entry.path().extension() == ".un")
                continue;
            const fs::path twin = second / fs::relative(entry.path(), first);
            ASSERT_TRUE(fs::exists(twin)) << twin;
            std::ifstream a(entry.path(), std::ios::binary), b(twin, std::ios::binary);
            const std::string bytesA{std::istreambuf_iterator<char>(a), {}};
            const std::string bytesB{std::istreambuf_iterator<char>(b), {}};
            EXPECT_EQ(bytesA, bytesB) << entry.path();
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
}

} // namespace
