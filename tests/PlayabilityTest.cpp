// Playability: the generated pictures steered by the real ball code. Each tile kind must send a
// ball where its picture promises, every column must be able to reach either exit, and no board
// of colour tiles may hold a ball forever.
//
// Most cases compose one real frame and then step the balls against the rack's snapshot of it:
// balls of one polarity never annihilate, so no tile dies under them, nothing changes the
// picture beneath them, and every frame's snapshot would be the same. SameTrackAsFullFrames
// holds that shortcut to the whole frame loop.

#include "GameDriver.h"

#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using driver::cellLeft;
using driver::laneX;
using driver::lastLeftExitX;
using driver::rowTop;

constexpr int stepLimit = 2000;
constexpr int rackSlotY = 71;
constexpr int boardBottom = 88 + 6 * TileBoard::cellPitch;

// Plus balls only, so that no two balls annihilate.
void makePlus(Ball& ball) {
    ball.image = 4;
    ball.minus = false;
}

void makeAllBallsPlus() {
    for (int column = 0; column < BallRack::columnCount; ++column)
        for (int record = 0; record < BallRack::recordsPerColumn; ++record)
            makePlus(game().rack.ball(column, record));
}

// Where a ball's life ended, judged by the exit zones on the top-left corner it had when its
// last step began (a ball that dies still takes that step).
enum class Ending { leftExit, rightExit, elsewhere };

Ending endingAt(Point corner) {
    if (corner.y > 462 && corner.x < 80)
        return Ending::leftExit;
    if (corner.y > 462 && corner.x > 330)
        return Ending::rightExit;
    return Ending::elsewhere;
}

enum Kind : std::int32_t { straight, left, right, hookLeft, hookRight, skipLeft, skipRight };

// The path of one ball: its corner after every step, and how its life ended.
struct Track {
    std::vector<Point> corners;
    bool ended = false;
    Ending ending = Ending::elsewhere;

    // The x at which the ball's top first reaches `y`, or -1.
    int xWhereTopReaches(int y) const {
        for (const Point& p : corners)
            if (p.y == y)
                return p.x;
        return -1;
    }
    // Whether the ball stayed whole inside the window all the way: it sinks its own height into
    // the funnel, so a funnel too deep near an exit would roll it half out of the picture.
    bool stayedInsideWindow() const {
        for (const Point& p : corners)
            if (p.x < 0 || p.y < 0 || p.x + driver::ballSize > 398 || p.y + driver::ballSize > 558)
                return false;
        return true;
    }
    // Steps between the ball's top reaching y0 and reaching y1, or -1.
    int stepsBetween(int y0, int y1) const {
        int first = -1;
        for (int i = 0; i < static_cast<int>(corners.size()); ++i) {
            if (first < 0 && corners[i].y == y0)
                first = i;
            if (first >= 0 && corners[i].y == y1)
                return i - first;
        }
        return -1;
    }
};

std::string boardText() {
    std::ostringstream text;
    for (int i = 0; i < TileBoard::cellCount; ++i) {
        const std::int32_t kind = game().board.tileAt(i).kind;
        text << (kind == HOLE ? "H" : std::to_string(kind)) << (i % 6 == 5 ? " / " : " ");
    }
    return text.str();
}

std::string describe(const Track& track) {
    std::ostringstream text;
    const Point last = track.corners.back();
    text << (track.ended ? "ended" : "still moving") << " at (" << last.x << ", " << last.y
         << "), cell " << game().board.indexAt(last.x, last.y) << "; board " << boardText();
    return text.str();
}

class PlayabilityTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The title screen's first button: a game with the menu closed.
        overlay().activate();
        ASSERT_FALSE(overlay().isOpen());
        // No new balls, and no round end that would rebuild the records being followed.
        timedEffects().nextSpawnTick = UINT32_MAX;
        game().target = 1 << 30;
        warpPointer(390, 550);
    }

    static void clearRack() {
        for (int column = 0; column < BallRack::columnCount; ++column)
            for (int record = 0; record < BallRack::recordsPerColumn; ++record)
                game().rack.ball(column, record).alive = false;
    }

    // A real frame: the board is drawn and the rack takes its snapshot of it.
    static void composeOneFrame() {
        platform::advanceTicks(driver::frameMs);
        game().composeFrame();
    }

    // A fresh plus ball falling from the bottom slot of `column`.
    static Ball& launch(int column) {
        Ball& ball = game().rack.ball(column, 0);
        ball.alive = true;
        makePlus(ball);
        ball.direction = 2;
        ball.lastMoveTick = 0;
        ball.setPosition(laneX(column), rackSlotY);
        ball.setReleased(true);
        return ball;
    }

    // Steps every record against the last snapshot, as the rack's loop does.
    static void stepAgainstSnapshot() {
        platform::advanceTicks(driver::frameMs);
        for (int column = 0; column < BallRack::columnCount; ++column)
            for (int record = 0; record < BallRack::recordsPerColumn; ++record)
                game().rack.ball(column, record).draw();
    }

    // Records the balls' corners, one `step` at a time, until the followed balls have all
    // ended or the step limit is reached.
    static std::vector<Track> follow(const std::vector<Ball*>& balls,
                                     void (*step)() = stepAgainstSnapshot) {
        std::vector<Track> tracks(balls.size());
        for (std::size_t i = 0; i < balls.size(); ++i)
            tracks[i].corners.push_back(balls[i]->position());
        for (int n = 0; n < stepLimit && !allEnded(tracks); ++n) {
            step();
            note(balls, tracks);
        }
        return tracks;
    }

    static Track followOne(Ball& ball) { return follow({&ball}).front(); }

  private:
    static bool allEnded(const std::vector<Track>& tracks) {
        for (const Track& track : tracks)
            if (!track.ended)
                return false;
        return true;
    }

    static void note(const std::vector<Ball*>& balls, std::vector<Track>& tracks) {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            Track& track = tracks[i];
            if (track.ended)
                continue;
            // The exit test is made on the corner the ball had when its step began.
            const Point before = track.corners.back();
            track.corners.push_back(balls[i]->position());
            if (!balls[i]->alive) {
                track.ended = true;
                track.ending = endingAt(before);
            }
        }
    }
};

// Where a ball falling into a tile of `kind` in `column` from above leaves the tile's row, and
// how many steps it spends in the row (0: not checked, the ball leaves into a margin).
struct Expected {
    int x;
    int steps;
};

// Out of the edge columns a ball rolls off the rail into a margin: on the left where its right
// edge clears the rail's end at x 20, on the right just past the last cell.
constexpr int leftMarginX = 20 - driver::ballSize;
const int rightMarginX = cellLeft(6);

Expected expectedRowExit(std::int32_t kind, int column) {
    switch (kind) {
    case left:
        return column > 0 ? Expected{laneX(column - 1), 118} : Expected{leftMarginX, 0};
    case right:
        return column < 5 ? Expected{laneX(column + 1), 118} : Expected{rightMarginX, 0};
    case hookLeft:
        return {laneX(column), 105};
    case hookRight:
        return {laneX(column), 97};
    case skipLeft:
        return {cellLeft(column), 82};
    case skipRight:
        return {cellLeft(column) + 42, 78};
    default:
        return {laneX(column), 59};
    }
}

TEST_F(PlayabilityTest, EachTileKindSendsABallWhereItsPictureShows) {
    for (std::int32_t kind = straight; kind <= skipRight; ++kind)
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 6; ++column) {
                SCOPED_TRACE("kind " + std::to_string(kind) + " at row " + std::to_string(row) +
                             ", column " + std::to_string(column));
                driver::fillBoard(straight);
                driver::setTile(row, column, kind);
                // The cursor's highlight lies on the tile being tested, as it does in play.
                game().board.cursor = row * 6 + column;
                clearRack();
                composeOneFrame();
                const Track track = followOne(launch(column));

                const Expected expected = expectedRowExit(kind, column);
                const int exitX = track.xWhereTopReaches(rowTop(row + 1));
                EXPECT_EQ(exitX, expected.x) << describe(track);
                if (expected.steps > 0) {
                    EXPECT_EQ(track.stepsBetween(rowTop(row), rowTop(row + 1)), expected.steps);
                }
                // Below the row only straight tiles and the funnel: the side of the ridge
                // where the ball leaves the board decides its exit.
                ASSERT_TRUE(track.ended) << describe(track);
                const int leavingX = track.xWhereTopReaches(boardBottom);
                EXPECT_EQ(track.ending,
                          leavingX <= lastLeftExitX ? Ending::leftExit : Ending::rightExit)
                    << describe(track);
                if (kind == left && column == 0) {
                    EXPECT_EQ(track.ending, Ending::leftExit);
                }
                if (kind == right && column == 5) {
                    EXPECT_EQ(track.ending, Ending::rightExit);
                }
            }
}

// A ball that comes into a tile sideways (rolled over from a left or right tile beside it) or
// down a side strip (out of a skip tile above it) leaves that tile through its lane, whatever
// the tile, the two skips aside.
TEST_F(PlayabilityTest, BallsComingInSidewaysOrDownAStripLeaveThroughTheLane) {
    constexpr int row = 3;
    struct Feed {
        const char* how;
        int rowOffset;
        int columnOffset;
        std::int32_t kind;
    };
    const Feed feeds[] = {{"from the right", 0, 1, left},
                          {"from the left", 0, -1, right},
                          {"down the left strip", -1, 0, skipLeft},
                          {"down the right strip", -1, 0, skipRight}};
    for (std::int32_t kind = straight; kind <= hookRight; ++kind)
        for (int column = 0; column < 6; ++column)
            for (const Feed& feed : feeds) {
                const int feedColumn = column + feed.columnOffset;
                if (feedColumn < 0 || feedColumn > 5)
                    continue;
                SCOPED_TRACE("kind " + std::to_string(kind) + " in column " +
                             std::to_string(column) + ", ball " + feed.how);
                driver::fillBoard(straight);
                driver::setTile(row + feed.rowOffset, feedColumn, feed.kind);
                driver::setTile(row, column, kind);
                clearRack();
                composeOneFrame();
                const Track track = followOne(launch(feedColumn));
                EXPECT_EQ(track.xWhereTopReaches(rowTop(row + 1)), laneX(column))
                    << describe(track);
            }
}

// A board of colour tiles that takes the ball of `column` to the chosen exit: a staircase of
// left (or right) tiles moves it one column per row until it is over that exit's side of the
// funnel, then tiles that let it straight on carry it down. Beside each step, where the ball
// drops in sideways, any tile but the two skips; every other cell any colour.
void buildRoute(int column, bool toLeftExit, std::mt19937& random) {
    std::uniform_int_distribution<std::int32_t> anyColour(straight, skipRight);
    std::uniform_int_distribution<std::int32_t> landing(straight, hookRight);
    std::uniform_int_distribution<int> pick(0, 2);
    const std::int32_t straightOn[] = {straight, hookLeft, hookRight};
    for (int i = 0; i < TileBoard::cellCount; ++i)
        game().board.tileAt(i).setKind(anyColour(random));
    const int step = toLeftExit ? -1 : 1;
    int row = 0;
    for (; driver::overLeftExitSide(column) != toLeftExit; ++row, column += step) {
        driver::setTile(row, column, toLeftExit ? left : right);
        driver::setTile(row, column + step, landing(random));
    }
    for (; row < 6; ++row)
        driver::setTile(row, column, straightOn[pick(random)]);
}

TEST_F(PlayabilityTest, EveryColumnCanReachEitherExit) {
    std::mt19937 random(20240611);
    for (int column = 0; column < 6; ++column)
        for (bool toLeftExit : {true, false}) {
            SCOPED_TRACE("column " + std::to_string(column) +
                         (toLeftExit ? " to the left exit" : " to the right exit"));
            buildRoute(column, toLeftExit, random);
            game().rack.resetAll();
            makeAllBallsPlus();
            composeOneFrame();
            // The player's release: the selected column's waiting ball falls.
            game().rack.selectedColumn = column;
            game().rack.releaseSelected();
            const Track track = followOne(game().rack.ball(column, 0));
            ASSERT_TRUE(track.ended) << describe(track);
            EXPECT_TRUE(track.stayedInsideWindow()) << describe(track);
            EXPECT_EQ(track.ending, toLeftExit ? Ending::leftExit : Ending::rightExit)
                << describe(track);
        }
}

// Every way of sending three columns to the left exit and three to the right, on boards where
// left and right tiles side by side swap the balls of their columns.
TEST_F(PlayabilityTest, CrossingPathsTakeEveryColumnToTheExitItAsksFor) {
    for (int leftMask = 0; leftMask < 64; ++leftMask) {
        if (std::bitset<6>(leftMask).count() != 3)
            continue;
        driver::Side asks[6];
        for (int column = 0; column < 6; ++column)
            asks[column] = (leftMask >> column & 1) ? driver::leftSide : driver::rightSide;
        driver::laySortingBoard(asks);
        SCOPED_TRACE("board " + boardText());
        clearRack();
        composeOneFrame();
        std::vector<Ball*> balls;
        for (int column = 0; column < 6; ++column)
            balls.push_back(&launch(column));
        const std::vector<Track> tracks = follow(balls);
        for (int column = 0; column < 6; ++column) {
            ASSERT_TRUE(tracks[column].ended) << describe(tracks[column]);
            EXPECT_EQ(tracks[column].ending,
                      asks[column] == driver::leftSide ? Ending::leftExit : Ending::rightExit)
                << "ball of column " << column;
        }
    }
}

void fillRandomly(std::mt19937& random) {
    std::uniform_int_distribution<std::int32_t> anyColour(0, 6);
    for (int i = 0; i < TileBoard::cellCount; ++i)
        game().board.tileAt(i).setKind(anyColour(random));
}

// How many random boards to try: VESK_RANDOM_BOARDS=10000 for a long run, a few hundred for the
// suite. Zero when the variable holds no positive whole number.
int randomBoardCount() {
    const char* text = std::getenv("VESK_RANDOM_BOARDS");
    if (text == nullptr)
        return 300;
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && count > 0 && count <= 10000000 ? static_cast<int>(count)
                                                                           : 0;
}

// Every third board also gets a few holes and dead tiles, as played boards do: a ball may then
// end near one of them, but it must still end.
TEST_F(PlayabilityTest, NoBoardHoldsABallForever) {
    const int boards = randomBoardCount();
    ASSERT_GT(boards, 0) << "VESK_RANDOM_BOARDS must be a positive whole number";
    RecordProperty("boards", boards);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> anyCell(0, 35);
    std::uniform_int_distribution<int> gapCount(1, 6);
    int stuck = 0;
    for (int board = 0; board < boards; ++board) {
        fillRandomly(random);
        const bool withGaps = board % 3 == 2;
        for (int gap = withGaps ? gapCount(random) : 0; gap > 0; --gap)
            game().board.tileAt(anyCell(random)).setKind(gap % 2 == 0 ? HOLE : DEAD);
        game().board.cursor = anyCell(random);
        clearRack();
        composeOneFrame();
        std::vector<Ball*> balls;
        for (int column = 0; column < 6; ++column)
            balls.push_back(&launch(column));
        const std::vector<Track> tracks = follow(balls);
        for (int column = 0; column < 6; ++column) {
            const Track& track = tracks[column];
            EXPECT_TRUE(track.stayedInsideWindow()) << "board " << board << " " << describe(track);
            if (track.ended && (withGaps || track.ending != Ending::elsewhere))
                continue;
            ++stuck;
            ADD_FAILURE() << "board " << board << ", ball of column " << column << " "
                          << describe(track);
        }
    }
    EXPECT_EQ(stuck, 0);
}

// The shortcut of the cases above against the game's own frames: the same board, the same
// six balls, every corner along the way equal.
TEST_F(PlayabilityTest, SameTrackAsFullFrames) {
    std::mt19937 random(99);
    fillRandomly(random);
    game().board.cursor = 14;
    clearRack();
    composeOneFrame();
    std::vector<Ball*> balls;
    for (int column = 0; column < 6; ++column)
        balls.push_back(&launch(column));
    const std::uint32_t start = platform::ticks();
    const std::vector<Track> shortcut = follow(balls);

    clearRack();
    platform::setTicks(start);
    for (int column = 0; column < 6; ++column)
        launch(column);
    const std::vector<Track> full = follow(balls, composeOneFrame);
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE("ball of column " + std::to_string(column));
        ASSERT_TRUE(full[column].ended);
        EXPECT_EQ(full[column].ending, shortcut[column].ending);
        ASSERT_EQ(full[column].corners.size(), shortcut[column].corners.size());
        for (std::size_t i = 0; i < full[column].corners.size(); ++i) {
            ASSERT_EQ(full[column].corners[i].x, shortcut[column].corners[i].x) << "step " << i;
            ASSERT_EQ(full[column].corners[i].y, shortcut[column].corners[i].y) << "step " << i;
        }
    }
}

} // namespace
