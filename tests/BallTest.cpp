// One ball on its own: steering over painted collision pixels, the step gate, exits, holes,
// annihilation, slow motion, and what is drawn after a ball's last step.
#include "WorldFixture.h"

#include "balls/Ball.h"
#include "balls/BallRack.h"
#include "board/Tile.h"
#include "board/TileBoard.h"
#include "gfx/Pixels.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t frameMs = 33;

void fill(SDL_Surface* surface, Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, r, g, b));
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            if (readPixel(a, x, y) != readPixel(b, x, y))
                return false;
    return true;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr copyOf(SDL_Surface* surface) {
    return {SDL_ConvertSurface(surface, surface->format, SDL_SWSURFACE), &SDL_FreeSurface};
}

// The balls of a test stand alone: every record free, every cell a colour tile, and nothing
// black in the collision canvas until the test paints it.
class BallTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (int column = 0; column < BallRack::columnCount; ++column)
            for (int record = 0; record < BallRack::recordsPerColumn; ++record)
                rack().ball(column, record).alive = false;
        for (int i = 0; i < TileBoard::cellCount; ++i)
            board().tileAt(i).setKind(i % 7);
        fill(rack().collisionCanvas, 255, 255, 255);
        game().progress = 5;
    }

    static BallRack& rack() { return game().rack; }
    static TileBoard& board() { return game().board; }

    static void paint(int x, int y, int w = 1, int h = 1) {
        SDL_Rect area = packRect(x, y, w, h);
        SDL_FillRect(rack().collisionCanvas, &area,
                     SDL_MapRGB(rack().collisionCanvas->format, 0, 0, 0));
    }

    // A released ball of the given picture, ready to step.
    static Ball& place(int column, int record, int x, int y, int image) {
        Ball& ball = releasedBall(column, record, x, y, image);
        ball.direction = 2;
        ball.lastMoveTick = platform::ticks();
        return ball;
    }

    // One frame's worth of time, then one update.
    static void step(Ball& ball) {
        platform::advanceTicks(frameMs);
        ball.update();
    }

    static int width(Ball& ball) { return ball.images[0]->w; }
    static int height(Ball& ball) { return ball.images[0]->h; }
};

TEST_F(BallTest, SteersByTheFourPixelsAroundIt) {
    struct Case {
        const char* name;
        bool belowLeft, belowRight, wallLeft, wallRight;
        std::int32_t before, after;
        int dx, dy;
    };
    const Case cases[] = {
        {"nothing below: falls whatever is beside", false, false, true, true, 3, 2, 0, 1},
        {"ground and two walls: stands", true, true, true, true, 2, 0, 0, 0},
        {"ground under one corner, wall left: rolls right", true, false, true, false, 2, 4, 1, 0},
        {"ground under the other corner, wall right: rolls left", false, true, false, true, 2, 3,
         -1, 0},
        {"ground and no walls: keeps rolling", true, true, false, false, 3, 3, -1, 0},
        {"landing with no walls: sinks into the black", true, true, false, false, 2, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(rack().collisionCanvas, 255, 255, 255);
        Ball& ball = place(2, 0, 200, 250, 0);
        const int w = width(ball);
        const int h = height(ball);
        if (c.belowLeft)
            paint(200, 250 + h);
        if (c.belowRight)
            paint(200 + w - 1, 250 + h);
        if (c.wallLeft)
            paint(199, 250);
        if (c.wallRight)
            paint(200 + w, 250);
        ball.direction = c.before;
        step(ball);
        EXPECT_EQ(ball.direction, c.after);
        EXPECT_EQ(ball.x, 200 + c.dx);
        EXPECT_EQ(ball.y, 250 + c.dy);
        EXPECT_TRUE(ball.alive);
        EXPECT_TRUE(ball.released);
    }
}

TEST_F(BallTest, RollsAwayFromAWallUntilTheGroundEndsOrAnotherWallTurnsIt) {
    Ball& ball = place(2, 0, 160, 250, 0);
    const int h = height(ball);
    const int w = width(ball);
    // Ground from x 150 to 189 and a wall just left of the ball's top row.
    paint(150, 250 + h, 40, 1);
    paint(159, 250);
    step(ball);
    EXPECT_EQ(ball.direction, 4);
    // Past the wall it keeps rolling right, as long as one bottom corner has ground.
    for (int i = 0; i < 29; ++i)
        step(ball);
    EXPECT_EQ(ball.x, 190);
    EXPECT_EQ(ball.y, 250);
    EXPECT_EQ(ball.direction, 4);
    step(ball);
    EXPECT_EQ(ball.direction, 2);
    EXPECT_EQ(ball.x, 190);
    EXPECT_EQ(ball.y, 251);

    // A wall on the right turns a ball rolling right back to the left, and it keeps going.
    fill(rack().collisionCanvas, 255, 255, 255);
    Ball& roller = place(3, 0, 200, 300, 5);
    roller.direction = 4;
    paint(100, 300 + h, 200, 1);
    paint(205 + w, 300);
    for (int i = 0; i < 6; ++i)
        step(roller);
    EXPECT_EQ(roller.x, 204);
    EXPECT_EQ(roller.direction, 3);
    for (int i = 0; i < 10; ++i)
        step(roller);
    EXPECT_EQ(roller.x, 194);
    EXPECT_EQ(roller.y, 300);
}

TEST_F(BallTest, NeverReadsOutsideTheCanvasAndTreatsItAsSolid) {
    // At the left edge the outside is a wall: the ball on ground rolls right.
    Ball& ball = place(1, 0, 0, 300, 0);
    paint(0, 300 + height(ball), 40, 1);
    step(ball);
    EXPECT_EQ(ball.x, 1);
    EXPECT_EQ(ball.direction, 4);

    // Below the bottom edge is ground; a ball sinking past it stops once its top row has left
    // the canvas, where both sides read as walls.
    Ball& sinker = place(1, 1, 200, 556 - height(ball), 0);
    for (int i = 0; i < 40; ++i)
        step(sinker);
    EXPECT_EQ(sinker.y, 558);
    EXPECT_EQ(sinker.direction, 0);
    EXPECT_TRUE(sinker.alive);

    // A ball pushed past the right edge turns back left.
    Ball& edge = place(1, 2, 398 - width(ball), 300, 0);
    edge.direction = 4;
    paint(300, 300 + height(ball), 98, 1);
    step(edge);
    EXPECT_EQ(edge.direction, 3);
    EXPECT_EQ(edge.x, 397 - width(ball));
}

TEST_F(BallTest, StepsOnePixelPerFrameBehindTheClockGate) {
    platform::setTicks(1000);
    Ball& ball = place(0, 0, 200, 200, 0);
    platform::setTicks(1022);
    ball.update();
    EXPECT_EQ(ball.y, 200);
    platform::setTicks(1023);
    ball.update();
    EXPECT_EQ(ball.y, 201);
    EXPECT_EQ(ball.lastMoveTick, 1023u);

    for (int frame = 0; frame < 30; ++frame)
        step(ball);
    EXPECT_EQ(ball.y, 231);

    // The gate follows the speed: at speed 1 the next step waits a whole second.
    ball.speed = 1;
    platform::setTicks(ball.lastMoveTick + 999);
    ball.update();
    EXPECT_EQ(ball.y, 231);
    platform::setTicks(ball.lastMoveTick + 1000);
    ball.update();
    EXPECT_EQ(ball.y, 232);
}

TEST_F(BallTest, AQueuedBallNeitherMovesNorExits) {
    Ball& ball = place(0, 0, 40, 470, 6);
    ball.released = false;
    place(0, 1, 42, 470, 1);
    for (int frame = 0; frame < 5; ++frame)
        step(ball);
    EXPECT_TRUE(ball.alive);
    EXPECT_TRUE(rack().ball(0, 1).alive);
    EXPECT_EQ(ball.y, 470);
    EXPECT_EQ(game().progress, 5);
}

TEST_F(BallTest, ExitsRaiseOrLowerTheProgressByTheBallsValue) {
    struct Case {
        int image, x, y, progressBefore;
        bool exits;
        int progressAfter;
    };
    const Case cases[] = {
        {6, 79, 463, 5, true, 8},   // plus ball, own exit
        {1, 79, 463, 5, true, 3},   // minus ball, wrong exit
        {3, 10, 500, 2, true, 0},   // never below 0
        {2, 331, 463, 5, true, 8},  // minus ball, own exit
        {4, 375, 463, 5, true, 4},  // plus ball, wrong exit
        {6, 200, 463, 5, false, 5}, // between the exits
        {6, 10, 462, 5, false, 5},  // not low enough
        {6, 80, 470, 5, false, 5},  // left exit ends at 79
        {1, 330, 470, 5, false, 5}, // right exit starts at 331
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "image " << c.image << " at " << c.x << "," << c.y);
        game().progress = c.progressBefore;
        Ball& ball = place(0, 0, c.x, c.y, c.image);
        step(ball);
        EXPECT_EQ(game().progress, c.progressAfter);
        EXPECT_EQ(ball.alive, !c.exits);
        EXPECT_EQ(ball.released, !c.exits);
        // Dead or not, the ball takes its step.
        EXPECT_EQ(ball.y, c.y + 1);
        EXPECT_EQ(game().roundNumber, 0);
    }
}

TEST_F(BallTest, VanishesSilentlyNearHolesAndDeadCellsOnly) {
    struct Case {
        std::int32_t kind;
        int dx, dy;
        bool dies;
    };
    const Case cases[] = {
        {HOLE, 27, 0, true},  {HOLE, 28, 0, false}, {HOLE, 20, 19, true}, {HOLE, 20, 20, false},
        {HOLE, 0, -27, true}, {DEAD, -27, 0, true}, {DEAD, 0, 28, false}, {DEAD, 19, 20, true},
        {4, 0, 0, false},     {0, 5, 5, false},
    };
    const int cell = 14;
    const int centreX = board().originX + board().cellPositions[cell].x + 30;
    const int centreY = board().originY + board().cellPositions[cell].y + 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " offset " << c.dx << "," << c.dy);
        board().tileAt(cell).setKind(c.kind);
        Ball& ball = place(0, 0, centreX + c.dx, centreY + c.dy, 5);
        step(ball);
        EXPECT_EQ(ball.alive, !c.dies);
        EXPECT_EQ(ball.released, !c.dies);
        EXPECT_EQ(ball.y, centreY + c.dy + 1);
        EXPECT_EQ(game().progress, 5);
        EXPECT_EQ(board().tileAt(cell).kind, c.kind);
    }
}

TEST_F(BallTest, OppositeBallsWithinNinePixelsAnnihilateAndKillTheTile) {
    struct Case {
        const char* name;
        int callerY;
        int dx, dy;
        bool otherMinus;
        bool hits;
    };
    // The caller is a plus ball at (220, callerY); at y 240 it lies over cell 15.
    const Case cases[] = {
        {"distance 9 straight", 240, 9, 0, true, true},
        {"distance 9 diagonal", 240, -6, 7, true, true},
        {"distance 10 diagonal", 240, 6, 8, true, false},
        {"distance 10 straight", 240, 0, -10, true, false},
        {"same polarity passes through", 240, 2, 0, false, false},
        {"the rack area starts nothing", 87, 0, 5, true, false},
        {"a ball below the rack hits one still in it", 88, 0, -8, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < TileBoard::cellCount; ++i)
            board().tileAt(i).setKind(i % 7);
        Ball& other = place(4, 0, 220 + c.dx, c.callerY + c.dy, c.otherMinus ? 2 : 6);
        Ball& caller = place(1, 0, 220, c.callerY, 7);
        const int cell = board().indexAt(220, c.callerY);
        if (c.callerY == 240) {
            ASSERT_EQ(cell, 15);
        }
        step(caller);
        EXPECT_EQ(caller.alive, !c.hits);
        EXPECT_EQ(other.alive, !c.hits);
        // The other ball keeps its released flag and stays where it was.
        EXPECT_TRUE(other.released);
        EXPECT_EQ(other.y, c.callerY + c.dy);
        for (int i = 0; i < TileBoard::cellCount; ++i)
            EXPECT_EQ(board().tileAt(i).kind, c.hits && i == cell ? DEAD : i % 7) << "cell " << i;
    }
}

TEST_F(BallTest, AnnihilationBelowTheBoardOrInAnExitStillCounts) {
    // Below the board no cell is near enough: both balls go, no tile changes.
    Ball& low = place(0, 0, 200, 450, 0);
    Ball& lowOther = place(5, 0, 205, 452, 4);
    step(low);
    EXPECT_FALSE(low.alive);
    EXPECT_FALSE(lowOther.alive);
    for (int i = 0; i < TileBoard::cellCount; ++i)
        EXPECT_EQ(board().tileAt(i).kind, i % 7);

    // Annihilated inside its own exit, a plus ball worth 2 still raises the progress.
    Ball& exiting = place(0, 1, 50, 470, 5);
    Ball& victim = place(5, 1, 52, 474, 3);
    step(exiting);
    EXPECT_FALSE(exiting.alive);
    EXPECT_FALSE(victim.alive);
    EXPECT_EQ(game().progress, 7);
}

TEST_F(BallTest, SlowMotionBrakesAlongAStraightRunAndResetsAtTurns) {
    Ball& ball = place(0, 0, 200, 120, 0);
    ball.setSlowMotion(true);
    // A straight fall: 43 on the first step (a new direction), then one less per pixel.
    for (int expected = 43; expected >= 1; --expected) {
        platform::advanceTicks(1000);
        ball.update();
        ASSERT_EQ(ball.speed, expected);
    }
    EXPECT_EQ(ball.y, 163);
    // The step after the slowest one starts the run over.
    platform::setTicks(ball.lastMoveTick + 1000);
    ball.update();
    EXPECT_EQ(ball.speed, 43);
    EXPECT_EQ(ball.y, 164);
    for (int i = 0; i < 10; ++i)
        step(ball);
    EXPECT_EQ(ball.speed, 33);

    // A turn gives full speed at once.
    const int h = height(ball);
    paint(150, ball.y + h, 100, 1);
    paint(ball.x - 1, ball.y);
    platform::advanceTicks(1000);
    ball.update();
    EXPECT_EQ(ball.direction, 4);
    EXPECT_EQ(ball.speed, 43);

    // Standing still keeps the speed and the tick of the last move.
    Ball& stuck = place(0, 1, 300, 200, 0);
    stuck.setSlowMotion(true);
    stuck.speed = 20;
    paint(300, 200 + h, width(stuck), 1);
    paint(299, 200);
    paint(300 + width(stuck), 200);
    const std::uint32_t lastMove = stuck.lastMoveTick;
    platform::advanceTicks(1000);
    stuck.update();
    EXPECT_EQ(stuck.direction, 0);
    EXPECT_EQ(stuck.speed, 20);
    EXPECT_EQ(stuck.lastMoveTick, lastMove);

    // Slow motion off: each ball gets the speed it had when it was switched on.
    ball.setSlowMotion(false);
    EXPECT_EQ(ball.speed, 43);
    EXPECT_FALSE(ball.slowMotion);
}

TEST_F(BallTest, ASecondSlowMotionOnlyProlongsItAndTheEndRestoresTheSpeedBeforeIt) {
    // The yardstick: the speeds of a ball falling straight through one uninterrupted slow
    // motion, after each of 35 updates.
    std::vector<std::int32_t> uninterrupted;
    Ball& yardstick = place(2, 0, 250, 120, 0);
    yardstick.setSlowMotion(true);
    for (int i = 0; i < 35; ++i) {
        platform::advanceTicks(1000);
        yardstick.update();
        uninterrupted.push_back(yardstick.speed);
    }
    yardstick.alive = false;
    const auto speedAfter = [&](int updates) { return uninterrupted[updates - 1]; };

    // Braked for 30 updates, then slow motion is switched on a second time.
    Ball& ball = place(0, 0, 200, 120, 0);
    ball.setSlowMotion(true);
    for (int i = 0; i < 30; ++i) {
        platform::advanceTicks(1000);
        ball.update();
    }
    ASSERT_EQ(ball.speed, speedAfter(30));
    // A record rebuilt while slow motion was on runs free until the second switch-on.
    Ball& fresh = place(1, 0, 300, 120, 0);
    ASSERT_FALSE(fresh.slowMotion);

    ball.setSlowMotion(true);
    fresh.setSlowMotion(true);
    for (int i = 0; i < 5; ++i) {
        platform::advanceTicks(1000);
        ball.update();
        fresh.update();
    }
    // The second switch-on neither restarts the braking ball's run nor stops it.
    EXPECT_EQ(ball.speed, speedAfter(35));
    EXPECT_EQ(fresh.speed, speedAfter(5));

    ball.setSlowMotion(false);
    fresh.setSlowMotion(false);
    for (Ball* b : {&ball, &fresh}) {
        EXPECT_EQ(b->speed, 43);
        const std::int32_t y = b->y;
        for (int i = 0; i < 30; ++i)
            step(*b);
        EXPECT_EQ(b->y, y + 30);
        EXPECT_EQ(b->speed, 43);
    }
}

TEST_F(BallTest, ABallThatDiesIsDrawnOnceMoreOneStepOn) {
    // One ball leaves by an exit without completing the round, another falls into a hole.
    const int cell = 20;
    board().tileAt(cell).setKind(HOLE);
    const int holeX = board().originX + board().cellPositions[cell].x + 30;
    const int holeY = board().originY + board().cellPositions[cell].y + 30;
    struct Case {
        int x, y, image;
    };
    for (const Case& c : {Case{30, 480, 1}, Case{holeX + 10, holeY, 6}}) {
        SCOPED_TRACE(testing::Message() << "ball at " << c.x << "," << c.y);
        Ball& ball = place(2, 3, c.x, c.y, c.image);
        platform::advanceTicks(frameMs);
        fill(game().canvas, 255, 255, 255);
        SurfacePtr expected = copyOf(game().canvas);
        SDL_Rect at = packRect(c.x, c.y + 1, 0, 0);
        SDL_BlitSurface(ball.images[c.image], nullptr, expected.get(), &at);
        ball.draw();
        EXPECT_FALSE(ball.alive);
        EXPECT_TRUE(samePixels(game().canvas, expected.get()));

        fill(game().canvas, 255, 255, 255);
        SurfacePtr blank = copyOf(game().canvas);
        ASSERT_FALSE(samePixels(blank.get(), expected.get()));
        platform::advanceTicks(frameMs);
        ball.draw();
        EXPECT_TRUE(samePixels(game().canvas, blank.get()));
        EXPECT_EQ(ball.y, c.y + 1);
    }
}

TEST_F(BallTest, ARoundCompletingExitLeavesTheRebuiltRecordAlone) {
    const std::int32_t target = game().target;
    game().progress = target - 1;
    const std::int32_t score = game().score;
    // Record 0 of column 0 leaves by its own exit; the rebuilt rack puts a new waiting ball in
    // that very record.
    place(0, 0, 40, 470, 7);
    platform::advanceTicks(frameMs);
    fill(game().canvas, 255, 255, 255);
    SurfacePtr blank = copyOf(game().canvas);
    rack().ball(0, 0).draw();

    EXPECT_EQ(game().roundNumber, 1);
    EXPECT_EQ(game().progress, 0);
    EXPECT_EQ(game().score, score + target + 3);
    EXPECT_TRUE(samePixels(game().canvas, blank.get()));
    const Ball& fresh = rack().ball(0, 0);
    EXPECT_TRUE(fresh.alive);
    EXPECT_FALSE(fresh.released);
    EXPECT_EQ(fresh.x, 43);
    EXPECT_EQ(fresh.y, 71);
    EXPECT_EQ(fresh.direction, 2);
    EXPECT_EQ(fresh.lastMoveTick, 0u);
}

} // namespace
