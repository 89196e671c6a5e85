// The tile board: the first layout, generation from known generator states, drawing onto the
// canvas, and the keyboard and mouse controls.
#include "WorldFixture.h"

#include "board/Point.h"
#include "board/Tile.h"
#include "board/TileBoard.h"
#include "gfx/Pixels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

using Kinds = std::array<std::int32_t, TileBoard::cellCount>;

// What generate must produce, worked out from the raw generator: 36 colours, then the hole
// picks over cells 0..34, then the dead picks.
struct Replay {
    Kinds kinds{};
    // Picks are kept as drawn, repeats included, so a board can hold fewer holes than the count
    // asked for: two equal picks open one cell.
    std::vector<std::int32_t> holePicks;
    std::vector<std::int32_t> deadPicks;
    // The generator state after the last draw. Comparing it with the real generator shows whether
    // generate made exactly the same number of draws, which the tile kinds alone can't prove.
    std::uint32_t endState = 0;
};

// Runs a private generator from the given state, so the shared one isn't advanced. The order of
// draws is the contract here: colours, then hole picks, then dead picks. A draw added, dropped or
// moved in generate shifts each value after it. A count of zero or below skips its loop and uses
// no draws.
Replay replayGenerate(std::uint32_t state, int holes, int deads) {
    RandomGenerator replay;
    replay.state = state;
    Replay result;
    for (std::int32_t& kind : result.kinds)
        kind = replay.rand() % 7;
    // The remainder by 35 lies in 0..34, so cell 35 can't be picked and keeps the colour it drew
    // above.
    for (int pick = 0; pick < holes; ++pick)
        result.holePicks.push_back(replay.rand() % 35);
    // These draws go on where the hole picks stopped. From state 4 with counts 3 and 3, the dead
    // picks 7, 0, 8 are the same values that an eight-hole run uses as its fourth to sixth hole
    // picks.
    for (int pick = 0; pick < deads; ++pick)
        result.deadPicks.push_back(replay.rand() % 35);
    for (std::int32_t j : result.holePicks)
        result.kinds[j] = HOLE;
    // Dead kinds are written after the holes, so a cell picked by both ends up dead.
    for (std::int32_t j : result.deadPicks)
        result.kinds[j] = DEAD;
    result.endState = replay.state;
    return result;
}

// Takes a snapshot by value, so a test can go on changing the board and still compare with the
// earlier state.
Kinds kindsOf(TileBoard& board) {
    Kinds kinds{};
    for (int i = 0; i < TileBoard::cellCount; ++i)
        kinds[i] = board.tileAt(i).kind;
    return kinds;
}

// A full board of colour tiles, with distinct neighbouring colours so that a copied kind shows
// where it came from, and then the given cells changed.
Kinds colourBoardWith(std::vector<std::pair<int, std::int32_t>> changes) {
    Kinds kinds{};
    // With six columns and seven colours, side neighbours differ by 1 and vertical neighbours by 6
    // before the remainder, so two touching cells never share a colour. Cell 14 holds 0, cell 8
    // above it 1, cell 13 beside it 6.
    for (int i = 0; i < TileBoard::cellCount; ++i)
        kinds[i] = i % 7;
    // Changes are applied in list order, so the last entry for a cell wins.
    for (auto [cell, kind] : changes)
        kinds[cell] = kind;
    return kinds;
}

// Writes tile kinds only. Tests that depend on the cursor or on a drag set those up separately,
// and what an earlier step left there stays.
void setKinds(TileBoard& board, const Kinds& kinds) {
    for (int i = 0; i < TileBoard::cellCount; ++i)
        board.tileAt(i).setKind(kinds[i]);
}

// The screen centre of cell i, from the board's published geometry.
struct ScreenPoint {
    int x;
    int y;
};
// The constants are the board origin (20, 88) plus 30 pixels into the cell, with cells 59 apart.
// Cell 14 is column 2, row 2, so its centre is (50 + 118, 118 + 118) = (168, 236).
ScreenPoint centreOf(int i) {
    return {50 + 59 * (i % 6), 118 + 59 * (i / 6)};
}

// Unscoped on purpose of use: the values convert to the plain integers that moveCursor and
// carryTile take, and the tables can mix them with 0 and 5, which name no direction.
enum Direction : std::int32_t { up = 1, down = 2, left = 3, right = 4 };

} // namespace

TEST(PointTest, DistanceIsTheTruncatedEuclideanDistance) {
    struct Case {
        Point from;
        std::int32_t toX, toY, distance;
    };
    // The inexact cases pin truncation against rounding: (21, 21) is about 29.7 and must give 29,
    // (295, 59) is about 300.8 and must give 300. In the last two cases the squares no longer fit
    // in 32 bits, since 80000 squared is 6,400,000,000.
    const Case cases[] = {
        {{0, 0}, 0, 0, 0},
        {{0, 0}, 3, 4, 5},
        {{0, 0}, 1, 1, 1},
        {{10, 10}, 7, 6, 5},
        {{0, 0}, 59, 0, 59},
        {{0, 0}, 59, 59, 83},
        {{295, 0}, 0, 59, 300},
        {{0, 0}, 21, 22, 30},
        {{0, 0}, 21, 21, 29},
        {{-40000, 0}, 40000, 0, 80000},
        {{0, -50000}, 50000, 0, 70710},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.distanceTo(c.toX, c.toY), c.distance)
            << "(" << c.from.x << "," << c.from.y << ") to (" << c.toX << "," << c.toY << ")";
}

// The balls' proximity tests skip the square root; they must agree with the truncated distance
// at every radius the game uses, on both sides of each boundary and far away.
TEST(PointTest, CloserThanAgreesWithTheTruncatedDistance) {
    const Point froms[] = {{0, 0}, {100, 300}, {-40000, 7}, {2000000000, -2000000000}};
    for (const Point& from : froms)
        for (std::int32_t radius : {10, 28, 30, 80})
            for (std::int32_t dx = -radius - 2; dx <= radius + 2; ++dx)
                for (std::int32_t dy : {0, 1, radius / 2, radius - 1, radius, radius + 1}) {
                    // Even from 2,000,000,000 the largest offset is 82, so these sums stay inside
                    // the 32-bit range and the test itself doesn't overflow.
                    const std::int32_t toX = from.x + dx, toY = from.y + dy;
                    // For a whole radius the two forms agree because truncation can't carry a
                    // distance across it: 29.7 becomes 29 and is below 30, while 30.4 becomes 30
                    // and isn't. The comparison is strict, so a distance of exactly the radius
                    // doesn't count as closer.
                    ASSERT_EQ(from.isCloserThan(toX, toY, radius),
                              from.distanceTo(toX, toY) < radius)
                        << "(" << from.x << "," << from.y << ") to (" << toX << "," << toY
                        << "), radius " << radius;
                }
    // The horizontal gap is 4,000,000,000, more than a signed 32-bit value can hold, so the
    // difference has to be taken in a wider type to give the right answer here. This point is
    // checked on its own, outside the comparison with distanceTo.
    EXPECT_FALSE((Point{-2000000000, 0}.isCloserThan(2000000000, 0, 80)));
}

TEST(TileKindTest, OnlyTheSevenColoursAreColourTiles) {
    for (std::int32_t kind = 0; kind <= 6; ++kind)
        EXPECT_TRUE(isColourTile(kind)) << kind;
    // DEAD and HOLE must stay outside 0..6, because the board code and these tests tell colour
    // tiles from the rest by kind alone.
    EXPECT_FALSE(isColourTile(DEAD));
    EXPECT_FALSE(isColourTile(HOLE));
}

using BoardTest = WorldTest;

// Holds only while nothing has touched the board since it was built. Any draw made before the
// board's own, or any change to the order in which the world is constructed, gives a different
// first layout and fails here.
TEST_F(BoardTest, ConstructionLoadsPicturesAndMakesTheFirstLayoutFromTheStartState) {
    TileBoard& board = game().board;
    // The board is the first thing the world builds, so its layout comes from the generator's
    // start state: one draw for the hole count (6..8), then the layout itself.
    RandomGenerator first;
    first.state = 1;
    const int holes = 6 + first.rand() % 3;
    // The draw for the hole count has already advanced first.state, so the replay starts from the
    // second draw. The dead count is 0: the first layout has holes but no dead tiles.
    EXPECT_EQ(kindsOf(board), replayGenerate(first.state, holes, 0).kinds);

    EXPECT_EQ(board.cursor, 0);
    EXPECT_FALSE(board.dragging);
    EXPECT_EQ(board.carriedKind, 0);
    EXPECT_EQ(board.dragSource, 0);
    EXPECT_EQ(board.originX, 20);
    EXPECT_EQ(board.originY, 88);
    EXPECT_EQ(board.columns, 6);
    EXPECT_EQ(board.rows, 6);
    // Cell and tile positions are relative to the board origin, not to the screen. Cell 7 is
    // stored as (59, 59) and appears at (79, 147) once the origin is added.
    for (int i = 0; i < TileBoard::cellCount; ++i) {
        const Tile& tile = board.tileAt(i);
        EXPECT_EQ(board.cellPositions[i].x, 59 * (i % 6)) << i;
        EXPECT_EQ(board.cellPositions[i].y, 59 * (i / 6)) << i;
        EXPECT_EQ(tile.slot, i);
        EXPECT_EQ(tile.x, board.cellPositions[i].x);
        EXPECT_EQ(tile.y, board.cellPositions[i].y);
    }

    // The tiles share one keyed picture per file: eight for the tiles, and the grid's two.
    std::set<SDL_Surface*> distinct;
    std::vector<SDL_Surface*> keyed = {board.gridImage, board.gridOverlayImage};
    for (const Tile& tile : board.tiles)
        keyed.insert(keyed.end(), std::begin(tile.images), std::end(tile.images));
    // The key is mapped through each picture's own pixel format, since the same green can have a
    // different pixel value in another format.
    for (SDL_Surface* image : keyed) {
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(image->format->colorkey, SDL_MapRGB(image->format, 0, 255, 0));
        distinct.insert(image);
    }
    // The 36 tiles with eight pictures each, plus the two grid pictures, give 290 pointers, and
    // the set must shrink them to 10. A tile that loaded its own copies would raise the number.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(Tile::imageCount + 2));
}

TEST_F(BoardTest, GenerateFollowsTheDrawsLeavesTheCursorAndEndsADrag) {
    struct Case {
        const char* name;
        std::uint32_t state;
        int holes, deads;
    };
    const Case cases[] = {
        {"no holes, no dead", 77, 0, 0},
        {"counts below zero pick nothing", 77, -3, -1},
        // From state 4 the hole picks are 19, 21, 7, 7, 0, 8, 14, 3: cell 7 twice, cell 0 once.
        {"a repeated hole pick", 4, 8, 0},
        // From state 4 with 3 and 3: holes 19, 21, 7; dead 7, 0, 8.
        {"hole and dead on one cell", 4, 3, 3},
        {"a typical board", 123456789, 6, 2},
    };
    TileBoard& board = game().board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board.cursor = 0;
        // A drag in progress with non-zero leftovers is planted before each run, so that clearing
        // the fields is visible in the checks below.
        board.dragging = true;
        board.carriedKind = 5;
        board.dragSource = 9;
        // Set right before the call, because any draw in between would move the start of the
        // sequence away from what the replay assumes.
        generator().state = c.state;

        board.generate(c.holes, c.deads);

        const Replay expected = replayGenerate(c.state, c.holes, c.deads);
        EXPECT_EQ(kindsOf(board), expected.kinds);
        EXPECT_EQ(generator().state, expected.endState) << "draw count";
        EXPECT_TRUE(isColourTile(board.tileAt(35).kind));
        for (int i = 0; i < TileBoard::cellCount; ++i)
            EXPECT_EQ(board.tileAt(i).slot, i);
        EXPECT_EQ(board.cursor, 0);
        // A tile held on the old board must not be written onto the new one.
        EXPECT_FALSE(board.dragging);
        EXPECT_EQ(board.carriedKind, 0);
        EXPECT_EQ(board.dragSource, 0);
    }

    // The premises of the state-4 cases, and what they make of the board.
    generator().state = 4;
    board.generate(8, 0);
    const Kinds repeated = kindsOf(board);
    // Eight picks make only seven holes, as cell 7 is drawn twice and a repeat isn't drawn again.
    EXPECT_EQ(std::count(repeated.begin(), repeated.end(), HOLE), 7);
    EXPECT_EQ(repeated[0], HOLE) << "the cursor's cell became a hole";
    EXPECT_EQ(board.cursor, 0);

    generator().state = 4;
    board.generate(3, 3);
    EXPECT_EQ(board.tileAt(7).kind, DEAD) << "picked as a hole, then as a dead tile";
    EXPECT_EQ(board.tileAt(0).kind, DEAD);
    EXPECT_EQ(board.tileAt(19).kind, HOLE);
    EXPECT_EQ(board.tileAt(21).kind, HOLE);
}

TEST_F(BoardTest, GeneratePicksCoverEveryCellButTheLast) {
    TileBoard& board = game().board;
    // 600 picks over 35 cells make a missed cell very unlikely: with even draws, a given cell
    // stays unpicked with a chance of about 3 in 100 million. Cell 35 keeps its colour however
    // many picks are made.
    board.generate(600, 0);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(board.tileAt(i).kind, HOLE) << i;
    EXPECT_TRUE(isColourTile(board.tileAt(35).kind));

    // generate first gives each cell a new colour, so the holes of the previous call don't survive
    // and cells 0..34 can be checked for DEAD alone.
    board.generate(0, 600);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(board.tileAt(i).kind, DEAD) << i;
    EXPECT_TRUE(isColourTile(board.tileAt(35).kind));
}

// Replaces the board's pictures with plain surfaces in the canvas format, so that every canvas
// pixel tells which picture drew it.
class BoardDrawTest : public WorldTest {
  protected:
    // Makes an opaque 16-bit surface with 5, 6 and 5 bits for red, green and blue. The fill value
    // is mapped with the canvas format, so the canvas must use the same layout for the colours to
    // come out as given. The caller owns the surface; here it passes to the tile or board slot
    // that it is stored in.
    SDL_Surface* plainSurface(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* canvas = game().canvas;
        SDL_Surface* surface =
            SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(canvas->format, r, g, b));
        return surface;
    }

    void replacePictures() {
        TileBoard& board = game().board;
        for (Tile& tile : board.tiles) {
            for (int k = 0; k < Tile::imageCount; ++k) {
                // Tiles share pictures, yet each slot is freed separately. SDL_FreeSurface drops
                // one reference and destroys the surface only at the last one, so this loop needs
                // each tile slot to hold a reference of its own.
                SDL_FreeSurface(tile.images[k]);
                tile.images[k] = plainSurface(59, 59, kindColour(k), 8, 8);
            }
        }
        SDL_FreeSurface(board.gridImage);
        // 354 is six cells of 59 pixels, so the picture covers the whole board and nothing beyond
        // it.
        board.gridImage = plainSurface(354, 354, 8, 200, 8);
        // The overlay is transparent except for one pixel at each cell's centre.
        SDL_FreeSurface(board.gridOverlayImage);
        board.gridOverlayImage = plainSurface(354, 354, 0, 255, 0);
        // The surface is filled with pure green first and keyed afterwards, so that only the marks
        // written below are drawn over the tiles.
        setGreenColorKey(board.gridOverlayImage);
        const Uint32 mark = SDL_MapRGB(board.gridOverlayImage->format, 8, 8, 200);
        // The marks lie 30 pixels into each cell. With the board origin added they land on the
        // points that centreOf returns: cell 7 has its mark at (89, 89), which is (109, 177) on
        // the screen.
        for (int i = 0; i < TileBoard::cellCount; ++i)
            writePixel(board.gridOverlayImage, 59 * (i % 6) + 30, 59 * (i / 6) + 30, mark);
    }

    // Kinds 0 to 7 give reds from 16 to 184. Steps of 24 are three steps of a five-bit red
    // channel, so the colours stay distinct in the 16-bit format.
    static Uint8 kindColour(std::int32_t kind) { return static_cast<Uint8>(16 + 24 * kind); }
    // Expected colours go through the canvas format too, so they lose the same low bits as the
    // drawn pixels and can be compared exactly.
    Uint32 colour(Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(game().canvas->format, r, g, b); }
    Uint32 tileColour(std::int32_t kind) { return colour(kindColour(kind), 8, 8); }
    Uint32 gridColour() { return colour(8, 200, 8); }
    Uint32 overlayColour() { return colour(8, 8, 200); }
    Uint32 at(int x, int y) { return readPixel(game().canvas, x, y); }
};

TEST_F(BoardDrawTest, TilesSitAtTheirCellsBetweenGridAndOverlay) {
    replacePictures();
    TileBoard& board = game().board;
    // With holes everywhere else, the pixels next to a tile show the grid, which makes a tile
    // drawn one pixel off or too large visible.
    for (int i = 0; i < TileBoard::cellCount; ++i)
        board.tileAt(i).setKind(HOLE);
    board.tileAt(7).setKind(3);
    board.tileAt(30).setKind(5);
    board.tileAt(35).setKind(DEAD);
    SDL_Surface* canvas = game().canvas;
    SDL_FillRect(canvas, nullptr, colour(255, 255, 255));

    board.draw();

    // Cell 7 covers (79, 147) to (137, 205); the holes around it show the grid.
    EXPECT_EQ(at(79, 147), tileColour(3));
    EXPECT_EQ(at(137, 205), tileColour(3));
    // One pixel outside each of the four sides: left and above from the top left corner, right and
    // below from the bottom right one.
    EXPECT_EQ(at(78, 147), gridColour());
    EXPECT_EQ(at(79, 146), gridColour());
    EXPECT_EQ(at(138, 205), gridColour());
    EXPECT_EQ(at(137, 206), gridColour());
    // Cell 30, in the bottom row's first column, covers (20, 383) to (78, 441).
    EXPECT_EQ(at(20, 383), tileColour(5));
    EXPECT_EQ(at(78, 441), tileColour(5));
    EXPECT_EQ(at(20, 382), gridColour());
    EXPECT_EQ(at(79, 441), gridColour());
    // The dead tile at cell 35 covers (315, 383) to (373, 441).
    EXPECT_EQ(at(315, 383), tileColour(DEAD));
    EXPECT_EQ(at(373, 441), tileColour(DEAD));
    EXPECT_EQ(at(314, 383), gridColour());
    // A hole draws nothing of its own: the grid shows, the overlay stays on top.
    EXPECT_EQ(at(20, 88), gridColour());
    EXPECT_EQ(at(60, 100), gridColour());
    // Covers two colour tiles, a dead tile and a hole at cell 0, so the overlay is checked on top
    // of each sort of cell.
    for (int i : {0, 7, 30, 35})
        EXPECT_EQ(at(centreOf(i).x, centreOf(i).y), overlayColour()) << i;
    // Nothing is drawn outside the grid's square.
    EXPECT_EQ(at(19, 88), colour(255, 255, 255));
    EXPECT_EQ(at(374, 441), colour(255, 255, 255));
    EXPECT_EQ(at(20, 442), colour(255, 255, 255));
}

TEST_F(BoardTest, MoveCursorSkipsHolesAndDeadCellsAndStopsAtTheEdges) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::int32_t>> changes;
        std::int32_t from, direction, to;
    };
    // Up and down step by 6, left and right by 1, with no stop at a row end. The cursor goes on
    // past holes and dead cells until it meets a colour, or stays on the last cell before the
    // board would end, whatever its kind: up from 14 passes the hole at 8 and stops on the dead
    // cell 2. A value that is no direction must return at once, even from a hole, where a skipping
    // loop with no step would not end.
    const Case cases[] = {
        {"up over a hole onto a dead top cell", {{8, HOLE}, {2, DEAD}}, 14, up, 2},
        {"up over a hole onto a colour", {{8, HOLE}}, 14, up, 2},
        {"down one cell", {}, 14, down, 20},
        {"right across a row end", {}, 5, right, 6},
        {"left across a row end", {}, 6, left, 5},
        {"right over a run across a row end", {{11, HOLE}, {12, DEAD}}, 10, right, 13},
        {"down from the bottom row", {}, 33, down, 33},
        {"up from the top row", {}, 2, up, 2},
        {"left from cell 0", {}, 0, left, 0},
        {"right from cell 35", {}, 35, right, 35},
        {"a downward run ends in the bottom row", {{26, HOLE}, {32, DEAD}}, 20, down, 32},
        {"a rightward run ends on cell 35", {{34, HOLE}, {35, DEAD}}, 33, right, 35},
        {"no direction 0", {}, 10, 0, 10},
        {"no direction 5", {}, 10, 5, 10},
        {"no direction from a hole", {{10, HOLE}}, 10, 0, 10},
    };
    TileBoard& board = game().board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Kinds kinds = colourBoardWith(c.changes);
        setKinds(board, kinds);
        board.cursor = c.from;
        board.moveCursor(c.direction);
        EXPECT_EQ(board.cursor, c.to);
        EXPECT_EQ(kindsOf(board), kinds);
    }
}

TEST_F(BoardTest, CarryTileSlidesWhateverIsUnderTheCursorIntoAHole) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::int32_t>> before;
        std::int32_t from, direction;
        std::vector<std::pair<int, std::int32_t>> after;
        std::int32_t to;
    };
    // If the neighbour in the given direction is a hole, the two cells swap kinds; then the cursor
    // moves by the skipping rule of moveCursor. So it can end up beyond the tile it slid: the dead
    // tile goes from 5 to 6, and the cursor passes it and stops on 7.
    const Case cases[] = {
        {"left across a row end", {{5, HOLE}}, 6, left, {{5, 6 % 7}, {6, HOLE}}, 5},
        {"a dead tile slides and is skipped",
         {{5, DEAD}, {6, HOLE}},
         5,
         right,
         {{5, HOLE}, {6, DEAD}},
         7},
        {"up from the top row", {{3, 1}}, 3, up, {{3, 1}}, 3},
        {"down into the bottom row", {{33, HOLE}}, 27, down, {{27, HOLE}, {33, 27 % 7}}, 33},
        {"a hole under the cursor leaves two holes",
         {{14, HOLE}, {8, HOLE}},
         14,
         up,
         {{14, HOLE}, {8, HOLE}},
         2},
        {"no hole next to the cursor: only the cursor moves", {}, 14, up, {}, 8},
        {"no direction", {{13, HOLE}}, 14, 0, {{13, HOLE}}, 14},
    };
    TileBoard& board = game().board;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setKinds(board, colourBoardWith(c.before));
        board.cursor = c.from;
        board.carryTile(c.direction);
        // The after list is applied to the same base colours as the before list, so it must name
        // each cell that differs from the base. Cells it leaves out are checked to be unchanged.
        EXPECT_EQ(kindsOf(board), colourBoardWith(c.after));
        EXPECT_EQ(board.cursor, c.to);
    }
}

TEST_F(BoardTest, IndexAtFindsTheCellWithin30PixelsOfItsCentre) {
    struct Case {
        int x, y;
        std::int32_t cell;
    };
    // The limit is strict: 29 pixels from a centre is inside, 30 is outside. Centres are 59 apart,
    // so at 30 to the right of cell 0 the point is 29 from cell 1 and belongs to it. Around the
    // corners there are gaps that belong to no cell: (25, 25) from a centre is about 35 away.
    const Case cases[] = {
        {50, 118, 0},
        {50 + 29, 118, 0},
        {50 + 30, 118, 1},
        {50 - 29, 118, 0},
        {50 - 30, 118, -1},
        {50, 118 - 29, 0},
        {50, 118 - 30, -1},
        {50 + 21, 118 + 21, 0},
        // 21² + 22² = 925: just outside, and no other centre is near.
        {50 + 21, 118 + 22, -1},
        {109 + 25, 177 + 25, -1},
        {345, 413, 35},
        {345 + 29, 413, 35},
        {345 + 30, 413, -1},
        {345, 413 + 30, -1},
        {227, 295, 21},
        {0, 0, -1},
    };
    const TileBoard& board = game().board;
    for (const Case& c : cases)
        EXPECT_EQ(board.indexAt(c.x, c.y), c.cell) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(BoardTest, HoverPutsTheCursorOnColourTilesOnly) {
    TileBoard& board = game().board;
    setKinds(board, colourBoardWith({{8, HOLE}, {9, DEAD}}));
    board.cursor = 0;
    const struct {
        int x, y;
        std::int32_t cursor;
    } steps[] = {
        {centreOf(14).x, centreOf(14).y, 14},
        {centreOf(8).x, centreOf(8).y, 14},           // a hole
        {centreOf(9).x, centreOf(9).y, 14},           // a dead cell
        {centreOf(7).x + 25, centreOf(7).y + 25, 14}, // a cell's corner
        {5, 5, 14},                                   // off the board
        {centreOf(35).x + 29, centreOf(35).y, 35},
    };
    // The steps run on one board without a reset. The 14 expected in the middle rows is the cursor
    // left by the first step, so their order matters.
    for (const auto& step : steps) {
        // pointerMoved takes no coordinates, so the pointer has to be placed before the call.
        warpPointer(step.x, step.y);
        board.pointerMoved();
        EXPECT_EQ(board.cursor, step.cursor) << "(" << step.x << ", " << step.y << ")";
    }
}

TEST_F(BoardTest, PressOnAHoleADeadCellOrACornerStartsNoDrag) {
    TileBoard& board = game().board;
    setKinds(board, colourBoardWith({{8, HOLE}, {9, DEAD}}));
    const ScreenPoint presses[] = {
        centreOf(8), centreOf(9), {centreOf(7).x + 25, centreOf(7).y + 25}, {5, 5}};
    // Nothing is reset between presses, so a drag wrongly started by one of them would also show
    // in the checks after the next.
    for (ScreenPoint press : presses) {
        warpPointer(press.x, press.y);
        board.pointerButton(0);
        EXPECT_FALSE(board.dragging) << "(" << press.x << ", " << press.y << ")";
        EXPECT_EQ(board.carriedKind, 0);
        EXPECT_EQ(board.dragSource, 0);
    }
}

TEST_F(BoardTest, DragMovesTheCarriedKindOneOrthogonalHoleAtATime) {
    TileBoard& board = game().board;
    // Cell 14 holds kind 3; above it is a hole (8), diagonally up-left another (7).
    Kinds kinds = colourBoardWith({{14, 3}, {8, HOLE}, {7, HOLE}, {20, HOLE}});
    setKinds(board, kinds);
    // A cell away from the whole drag path, so that any cursor movement during the drag is noticed
    // at the end.
    board.cursor = 30;
    auto moveTo = [&](int cell) {
        warpPointer(centreOf(cell).x, centreOf(cell).y);
        board.pointerMoved();
    };

    warpPointer(centreOf(14).x, centreOf(14).y);
    board.pointerButton(0);
    EXPECT_TRUE(board.dragging);
    EXPECT_EQ(board.carriedKind, 3);
    EXPECT_EQ(board.dragSource, 14);
    EXPECT_EQ(kindsOf(board), kinds) << "nothing moves on the press";

    // The hole at 7 touches cell 14 only at a corner. It is reached later in two straight moves,
    // first up to 8 and then left to 7.
    moveTo(7);
    EXPECT_EQ(kindsOf(board), kinds) << "a diagonal hole is out of reach";
    EXPECT_EQ(board.dragSource, 14);

    moveTo(8);
    // The expected kinds are kept up by hand alongside the board: each move opens the source cell,
    // writes the carried kind into the target, and makes the target the new source.
    kinds[14] = HOLE;
    kinds[8] = 3;
    EXPECT_EQ(kindsOf(board), kinds);
    EXPECT_EQ(board.dragSource, 8);

    moveTo(7);
    kinds[8] = HOLE;
    kinds[7] = 3;
    EXPECT_EQ(kindsOf(board), kinds) << "left from 8 into the hole at 7";
    EXPECT_EQ(board.dragSource, 7);

    moveTo(20);
    EXPECT_EQ(kindsOf(board), kinds) << "two cells away";

    // Moving about within the source cell brings nothing back, even when the cell was opened.
    board.tileAt(7).setKind(HOLE);
    warpPointer(centreOf(7).x + 5, centreOf(7).y);
    board.pointerMoved();
    EXPECT_EQ(board.tileAt(7).kind, HOLE);
    EXPECT_EQ(board.dragSource, 7);

    // A second press while dragging keeps what was picked up.
    warpPointer(centreOf(0).x, centreOf(0).y);
    // Cell 0 holds a colour tile that a press would normally pick up, so the unchanged 3 and 7
    // show that a running drag blocks the new one.
    board.pointerButton(0);
    EXPECT_EQ(board.carriedKind, 3);
    EXPECT_EQ(board.dragSource, 7);

    // The kind remembered at the press travels even after the held tile was killed.
    board.tileAt(7).setKind(DEAD);
    // Cell 8 has been a hole since the tile moved on to 7. The move writes the remembered kind 3
    // there and opens cell 7, so the dead tile disappears from the board.
    moveTo(8);
    kinds[7] = HOLE;
    kinds[8] = 3;
    EXPECT_EQ(kindsOf(board), kinds);
    EXPECT_EQ(board.cursor, 30) << "dragging never moves the cursor";

    board.pointerButton(1);
    EXPECT_FALSE(board.dragging);
    EXPECT_EQ(board.carriedKind, 0);
    EXPECT_EQ(board.dragSource, 0);
    EXPECT_EQ(kindsOf(board), kinds);
    // Cell 14 is a hole next to the tile at 8, so a drag that was still active would have moved
    // the tile there.
    moveTo(14);
    EXPECT_EQ(kindsOf(board), kinds) << "after the release the pointer only hovers";
}

// The drag remembers a source cell and a kind, not a tile. If a keyboard slide changes the source
// cell, a later pointer move would write the remembered kind a second time or wipe out the tile
// that slid in, so the drag has to end.
TEST_F(BoardTest, ASlideThatChangesTheHeldCellEndsTheDrag) {
    TileBoard& board = game().board;
    const struct {
        const char* name;
        Kinds kinds;
        // Set on the held cell after the press, as a bonus would.
        std::int32_t heldBecomes;
        std::int32_t cursor;
        Direction slide;
        bool ends;
    } cases[] = {
        {"the held tile slides away", colourBoardWith({{8, HOLE}, {15, HOLE}}), 14 % 7, 14, right,
         true},
        {"a tile slides into the opened held cell", colourBoardWith({{8, HOLE}}), HOLE, 13, right,
         true},
        {"a slide elsewhere", colourBoardWith({{8, HOLE}, {30, HOLE}}), 14 % 7, 31, left, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setKinds(board, c.kinds);
        warpPointer(centreOf(14).x, centreOf(14).y);
        board.pointerButton(0);
        ASSERT_TRUE(board.dragging);
        // Done after the press because a press on a hole starts no drag. In the second case the
        // held cell becomes a hole, and the slide from 13 puts kind 6 into it.
        board.tileAt(14).setKind(c.heldBecomes);
        board.cursor = c.cursor;
        board.carryTile(c.slide);
        // Taken after the slide and before the pointer moves, so the final comparison shows only
        // what the drag did.
        Kinds kinds = kindsOf(board);

        // The hole above the held cell: only a drag still going puts a tile there.
        warpPointer(centreOf(8).x, centreOf(8).y);
        board.pointerMoved();
        if (c.ends) {
            EXPECT_FALSE(board.dragging);
            EXPECT_EQ(board.carriedKind, 0);
            EXPECT_EQ(board.dragSource, 0);
        } else {
            // The surviving drag moves kind 0 from cell 14 up to cell 8 and follows it there.
            kinds[14] = HOLE;
            kinds[8] = 14 % 7;
            EXPECT_EQ(board.dragSource, 8);
        }
        EXPECT_EQ(kindsOf(board), kinds);
        // The last case leaves a drag running. The release ends it, since a press during a drag
        // picks up nothing new and a case added after it would start with the old source.
        board.pointerButton(1);
    }
}

TEST_F(BoardTest, NoDragAcrossARowEndThoughTheKeyboardSlidesThere) {
    TileBoard& board = game().board;
    const Kinds kinds = colourBoardWith({{6, HOLE}});
    setKinds(board, kinds);

    // Cells 5 and 6 are neighbours by index but lie at opposite ends of two rows, (345, 118) and
    // (50, 177) on the screen. Dragging needs cells that touch on the board, while the keyboard
    // goes by index.
    warpPointer(centreOf(5).x, centreOf(5).y);
    board.pointerButton(0);
    ASSERT_TRUE(board.dragging);
    warpPointer(centreOf(6).x, centreOf(6).y);
    board.pointerMoved();
    EXPECT_EQ(kindsOf(board), kinds);
    board.pointerButton(1);

    board.cursor = 5;
    board.carryTile(right);
    EXPECT_EQ(kindsOf(board), colourBoardWith({{5, HOLE}, {6, 5 % 7}}));
    EXPECT_EQ(board.cursor, 6);
}

TEST_F(BoardTest, ReleaseClearsTheDragStateAndOtherActionsDoNothing) {
    TileBoard& board = game().board;
    setKinds(board, colourBoardWith({}));
    warpPointer(centreOf(4).x, centreOf(4).y);

    board.dragging = true;
    // The carried kind 6 differs from the 4 of the tile under the pointer, so an action 2 that
    // picked that tile up would show.
    board.carriedKind = 6;
    board.dragSource = 4;
    board.pointerButton(2);
    EXPECT_TRUE(board.dragging);
    EXPECT_EQ(board.carriedKind, 6);
    EXPECT_EQ(board.dragSource, 4);

    // A release without a drag clears the leftovers all the same.
    board.dragging = false;
    board.pointerButton(1);
    EXPECT_FALSE(board.dragging);
    EXPECT_EQ(board.carriedKind, 0);
    EXPECT_EQ(board.dragSource, 0);
}
