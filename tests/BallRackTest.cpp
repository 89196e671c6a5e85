// The ball rack: queuing new balls, losing columns, release and halt by key and mouse, the
// rebuilds and their draws, the frame's drawing and the game-over path.
#include "WorldFixture.h"

#include "audio/SoundBank.h"
#include "balls/Ball.h"
#include "balls/BallRack.h"
#include "board/TileBoard.h"
#include "gfx/Image.h"
#include "gfx/Pixels.h"

#include <SDL_mixer.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

namespace {

constexpr std::uint32_t frameMs = 33;

void fillWhite(SDL_Surface* surface) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
}

// Whether `picture`, blitted at (x, y) as the game blits it (colour key included), is what the
// canvas shows there.
bool showsPicture(SDL_Surface* canvas, SDL_Surface* picture, int x, int y) {
    SDL_Surface* expected = SDL_ConvertSurface(canvas, canvas->format, SDL_SWSURFACE);
    SDL_Rect at = packRect(x, y, 0, 0);
    SDL_BlitSurface(picture, nullptr, expected, &at);
    bool same = true;
    for (int row = y; row < y + picture->h && same; ++row)
        for (int column = x; column < x + picture->w && same; ++column)
            same = readPixel(canvas, column, row) == readPixel(expected, column, row);
    SDL_FreeSurface(expected);
    return same;
}

// The images a fresh set of `count` records must show, from the generator at `state`.
std::vector<std::int32_t> imagesDrawnFrom(std::uint32_t state, int count) {
    RandomGenerator replay;
    replay.state = state;
    std::vector<std::int32_t> images;
    for (int i = 0; i < count; ++i)
        images.push_back(replay.rand() % 8);
    return images;
}

// Every effect now playing, whatever its slot.
int effectsPlaying() {
    int count = 0;
    for (int slot = 0; slot < SoundBank::slotCount; ++slot)
        count += timesPlaying(slot);
    return count;
}

class BallRackTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        colourBoard();
    }

    // Colour tiles only, so no ball of a test falls into a hole by chance.
    static void colourBoard() {
        for (int i = 0; i < TileBoard::cellCount; ++i)
            game().board.tileAt(i).setKind(i % 7);
    }

    static BallRack& rack() { return game().rack; }

    // One frame of the rack over an all-white picture: nothing black for the balls.
    static void frame() {
        platform::advanceTicks(frameMs);
        fillWhite(game().canvas);
        rack().updateAndDraw();
    }

    static int liveCount(int column) {
        int count = 0;
        for (int record = 0; record < BallRack::recordsPerColumn; ++record)
            count += rack().ball(column, record).alive ? 1 : 0;
        return count;
    }
};

// However many of the rack's 90 records show a picture, its pixels are held once: a large
// ball picture costs about its own size, not ninety times it.
TEST_F(BallRackTest, EveryRecordSharesTheOnePictureOfItsFile) {
    constexpr int side = 1024;
    SDL_Surface* large =
        SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_EQ(SDL_SaveBMP(large, "sprites/balls/m1.bmp"), 0) << SDL_GetError();
    SDL_FreeSurface(large);
    world.reset();
    clearImageCache();
    world = std::make_unique<World>();

    std::set<const void*> pixelBuffers;
    std::size_t heldBytes = 0;
    for (int column = 0; column < BallRack::columnCount; ++column)
        for (int record = 0; record < BallRack::recordsPerColumn; ++record)
            for (SDL_Surface* picture : game().rack.ball(column, record).images)
                if (pixelBuffers.insert(picture->pixels).second)
                    heldBytes += static_cast<std::size_t>(picture->pitch) * picture->h;
    EXPECT_EQ(pixelBuffers.size(), static_cast<std::size_t>(Ball::imageCount));
    const std::size_t onePicture = std::size_t{side} * side * 2;
    EXPECT_GE(heldBytes, onePicture);
    EXPECT_LT(heldBytes, onePicture + onePicture / 8);
}

TEST_F(BallRackTest, StartsWithFiveWaitingBallsPerColumnAndTheRestAtTheDefault) {
    for (int column = 0; column < BallRack::columnCount; ++column) {
        EXPECT_TRUE(rack().columnAlive[column]);
        EXPECT_EQ(liveCount(column), 15);
        for (int record = 0; record < 5; ++record) {
            EXPECT_EQ(rack().ball(column, record).x, 43 + 59 * column);
            EXPECT_EQ(rack().ball(column, record).y, 71 - 17 * record);
        }
        EXPECT_EQ(rack().ball(column, 9).x, 43);
        EXPECT_EQ(rack().ball(column, 9).y, 72);
    }
    EXPECT_EQ(rack().collisionCanvas->w, 398);
    EXPECT_EQ(rack().collisionCanvas->h, 558);
    EXPECT_EQ(rack().collisionCanvas->format->BitsPerPixel, 16);
}

TEST_F(BallRackTest, ResetAllRebuildsSixWaitingBallsWithNinetyDraws) {
    rack().selectedColumn = 4;
    rack().columnAlive[1] = false;
    rack().setSlowMotion(true);
    generator().state = 777;
    const std::vector<std::int32_t> images = imagesDrawnFrom(777, 90);
    rack().resetAll();

    EXPECT_EQ(rack().selectedColumn, 4);
    for (int column = 0; column < BallRack::columnCount; ++column) {
        EXPECT_TRUE(rack().columnAlive[column]);
        for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
            const Ball& ball = rack().ball(column, record);
            EXPECT_EQ(ball.alive, record == 0);
            EXPECT_FALSE(ball.released);
            EXPECT_FALSE(ball.slowMotion);
            EXPECT_EQ(ball.x, 43 + 59 * column);
            EXPECT_EQ(ball.y, 71 - 17 * record);
            EXPECT_EQ(ball.image, images[column * 15 + record]);
            EXPECT_EQ(ball.minus, ball.image <= 3);
        }
        EXPECT_EQ(rack().queuedCount(column + 1), 1);
    }
}

TEST_F(BallRackTest, ResetColumnEmptiesOnlyTheSelectedColumn) {
    rack().resetAll();
    rack().addBall(5);
    rack().ball(4, 0).released = true;
    rack().ball(4, 0).setPosition(300, 300);
    rack().columnAlive[4] = false;
    rack().selectedColumn = 4;
    generator().state = 4242;
    const std::vector<std::int32_t> images = imagesDrawnFrom(4242, 15);
    rack().resetColumn();

    EXPECT_FALSE(rack().columnAlive[4]);
    for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
        const Ball& ball = rack().ball(4, record);
        EXPECT_FALSE(ball.alive);
        EXPECT_EQ(ball.x, 279);
        EXPECT_EQ(ball.y, 71 - 17 * record);
        EXPECT_EQ(ball.image, images[record]);
    }
    for (int column : {0, 1, 2, 3, 5})
        EXPECT_EQ(liveCount(column), 1);
}

TEST_F(BallRackTest, AddBallStacksUpAndLosesAFullColumn) {
    rack().resetAll();
    const std::int32_t pressure = game().pressure;
    // Column number 3 is column 2: three more balls on the one waiting.
    for (int i = 0; i < 3; ++i)
        rack().addBall(3);
    const std::int32_t image = rack().ball(2, 4).image;
    rack().addBall(3);
    EXPECT_EQ(rack().queuedCount(3), 5);
    const Ball& fifth = rack().ball(2, 4);
    EXPECT_TRUE(fifth.alive);
    EXPECT_FALSE(fifth.released);
    EXPECT_EQ(fifth.x, 161);
    EXPECT_EQ(fifth.y, 3);
    EXPECT_EQ(fifth.image, image);

    rack().addBall(3);
    EXPECT_FALSE(rack().columnAlive[2]);
    EXPECT_EQ(game().pressure, pressure + 10);
    EXPECT_EQ(liveCount(2), 5);

    // A lost column takes nothing more.
    rack().addBall(3);
    EXPECT_EQ(game().pressure, pressure + 10);
    EXPECT_EQ(liveCount(2), 5);

    // The five balls stay drawn, under the lost-column marker.
    overlay().open = false;
    frame();
    EXPECT_TRUE(showsPicture(game().canvas, rack().deadColumnImage, 142, 0));
    EXPECT_EQ(rack().ball(2, 0).y, 71);
    // Other columns are untouched.
    EXPECT_TRUE(rack().columnAlive[1]);
    EXPECT_TRUE(rack().columnAlive[3]);
}

TEST_F(BallRackTest, AddBallCountsFallingBallsAndSkipsAFullSetOfRecords) {
    rack().resetAll();
    // Column 1's only ball is released and falling through the rack at y 80: it still counts,
    // so the new ball goes one slot up, into the first free record.
    Ball& falling = rack().ball(1, 0);
    falling.released = true;
    falling.setPosition(102, 80);
    EXPECT_EQ(rack().queuedCount(2), 1);
    rack().addBall(2);
    EXPECT_EQ(rack().ball(1, 1).y, 54);
    EXPECT_TRUE(rack().ball(1, 1).alive);
    falling.setPosition(102, 88);
    EXPECT_EQ(rack().queuedCount(2), 1);

    // Column 5's fifteen records all hold balls stuck on the board: no ball, no loss.
    for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
        Ball& ball = rack().ball(5, record);
        ball.alive = true;
        ball.setPosition(338, 200 + record);
    }
    // Column 3's bottom ball is gone and two wait high up: the new ball takes the first free
    // record, 0, but the slot of the count, 2.
    rack().ball(3, 0).alive = false;
    for (int record : {3, 4})
        rack().ball(3, record).alive = true;
    rack().addBall(4);
    EXPECT_TRUE(rack().ball(3, 0).alive);
    EXPECT_EQ(rack().ball(3, 0).x, 220);
    EXPECT_EQ(rack().ball(3, 0).y, 37);
    EXPECT_EQ(rack().queuedCount(4), 3);

    const std::int32_t pressure = game().pressure;
    rack().addBall(6);
    EXPECT_TRUE(rack().columnAlive[5]);
    EXPECT_EQ(game().pressure, pressure);
    for (int record = 0; record < BallRack::recordsPerColumn; ++record)
        EXPECT_EQ(rack().ball(5, record).y, 200 + record);
}

TEST_F(BallRackTest, EachEventIsHeardInItsOwnSoundSlotOrNotAtAll) {
    for (int slot = 0; slot < SoundBank::slotCount; ++slot)
        ASSERT_NE(sound().effects[slot], nullptr) << "slot " << slot;
    // Nothing is mixed, so no effect finishes before it is counted.
    SDL_PauseAudio(1);
    constexpr int silent = -1;
    const int cell = 14;
    const int holeX = game().board.originX + game().board.cellPositions[cell].x + 40;
    const int holeY = game().board.originY + game().board.cellPositions[cell].y + 30;
    struct Case {
        const char* name;
        // Whatever this plays is not counted.
        std::function<void()> arrange;
        std::function<void()> act;
        std::function<bool()> happened;
        int slot;
    };
    auto ballGone = [] { return !rack().ball(2, 5).alive; };
    const Case cases[] = {
        {"a plus ball in its own exit", [] { releasedBall(2, 5, 40, 470, 6); }, frame, ballGone,
         Sound::right},
        {"a minus ball in its own exit", [] { releasedBall(2, 5, 350, 470, 0); }, frame, ballGone,
         Sound::right},
        {"a minus ball in the plus exit", [] { releasedBall(2, 5, 40, 470, 1); }, frame, ballGone,
         Sound::wrong},
        {"a plus ball in the minus exit", [] { releasedBall(2, 5, 350, 470, 7); }, frame, ballGone,
         Sound::wrong},
        {"opposite balls meet on the board",
         [] {
             releasedBall(2, 5, 200, 240, 6);
             releasedBall(4, 5, 205, 242, 1);
         },
         frame, [ballGone] { return !rack().ball(4, 5).alive && ballGone(); },
         Sound::tiledestroied},
        {"a ball falls into a hole",
         [&] {
             game().board.tileAt(cell).setKind(HOLE);
             releasedBall(2, 5, holeX, holeY, 5);
         },
         frame, ballGone, silent},
        {"a new ball queues", [] {}, [] { rack().addBall(3); },
         [] { return rack().queuedCount(3) == 2; }, Sound::newball},
        {"a full column is lost",
         [] {
             for (int i = 0; i < 4; ++i)
                 rack().addBall(3);
         },
         [] { rack().addBall(3); }, [] { return !rack().columnAlive[2]; }, Sound::releasedestroied},
        {"a lost column takes no ball", [] { rack().columnAlive[2] = false; },
         [] { rack().addBall(3); }, [] { return rack().queuedCount(3) == 1; }, silent},
        {"the game is over",
         [] {
             for (bool& alive : rack().columnAlive)
                 alive = false;
         },
         frame, [] { return overlay().gameOverMode; }, Sound::bang},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overlay().open = false;
        overlay().gameOverMode = false;
        colourBoard();
        rack().resetAll();
        game().progress = 0;
        c.arrange();
        Mix_HaltChannel(-1);
        c.act();
        EXPECT_TRUE(c.happened());
        EXPECT_EQ(effectsPlaying(), c.slot == silent ? 0 : 1);
        if (c.slot != silent) {
            EXPECT_EQ(timesPlaying(c.slot), 1);
        }
    }
}

TEST_F(BallRackTest, AShortPressReleasesOneBallAndAHeldOneMore) {
    rack().resetAll();
    for (int i = 0; i < 3; ++i)
        rack().addBall(1);
    rack().addBall(2);
    // Press and release within one frame: only the bottom ball goes.
    rack().releaseSelected();
    rack().stopInRack();
    for (int record = 0; record < 4; ++record)
        EXPECT_EQ(rack().ball(0, record).released, record == 0);
    EXPECT_FALSE(rack().ball(1, 1).released);

    // The released one falls a pixel a frame and is never halted again.
    frame();
    EXPECT_EQ(rack().ball(0, 0).y, 72);
    EXPECT_EQ(rack().ball(0, 1).y, 54);

    // Held for 20 frames: the first two balls are past the bottom slot, the others stop.
    rack().releaseSelected();
    for (int i = 0; i < 20; ++i)
        frame();
    rack().stopInRack();
    const std::int32_t expectedY[] = {92, 74, 57, 40};
    const bool expectedReleased[] = {true, true, false, false};
    for (int record = 0; record < 4; ++record) {
        EXPECT_EQ(rack().ball(0, record).y, expectedY[record]) << "record " << record;
        EXPECT_EQ(rack().ball(0, record).released, expectedReleased[record]);
    }
    frame();
    EXPECT_EQ(rack().ball(0, 1).y, 75);
    EXPECT_EQ(rack().ball(0, 2).y, 57);
    // Another column's waiting balls never moved.
    EXPECT_EQ(rack().ball(1, 0).y, 71);
    EXPECT_EQ(rack().ball(1, 1).y, 54);
}

TEST_F(BallRackTest, KeysSelectWithinTheSixColumnsAndLostColumnsDoNotRelease) {
    struct Case {
        std::int32_t from, direction, to;
    };
    const Case cases[] = {{0, 1, 0}, {5, 2, 5}, {0, 2, 1}, {5, 1, 4}, {3, 7, 3}, {3, 0, 3}};
    for (const Case& c : cases) {
        rack().selectedColumn = c.from;
        rack().selectColumn(c.direction);
        EXPECT_EQ(rack().selectedColumn, c.to) << c.from << " by " << c.direction;
    }
    rack().resetAll();
    rack().columnAlive[3] = false;
    rack().selectedColumn = 2;
    rack().selectColumn(2);
    EXPECT_EQ(rack().selectedColumn, 3);
    rack().releaseSelected();
    EXPECT_FALSE(rack().ball(3, 0).released);
}

TEST_F(BallRackTest, PointerButtonsFollowTheUnevenColumnRanges) {
    rack().resetAll();
    struct Case {
        int x, y;
        int column; // -1: off the rack
    };
    const Case cases[] = {
        {30, 50, 0},   {25, 1, 0},   {77, 88, 0},   {80, 50, -1}, {30, 0, -1},   {30, 89, -1},
        {83, 20, 1},   {138, 20, 1}, {143, 20, -1}, {144, 20, 2}, {200, 20, -1}, {202, 20, 3},
        {260, 20, -1}, {261, 20, 4}, {319, 20, -1}, {375, 20, 5}, {376, 20, -1},
    };
    const std::int32_t focusXs[] = {25, 83, 144, 202, 261, 320};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at " << c.x << "," << c.y);
        for (int column = 0; column < BallRack::columnCount; ++column)
            rack().ball(column, 0).released = false;
        rack().selectedColumn = 3;
        rack().focusX = 7;
        rack().focusVisible = false;
        warpPointer(c.x, c.y);
        rack().pointerButton(0);
        const int selected = c.column < 0 ? 3 : c.column;
        EXPECT_EQ(rack().selectedColumn, selected);
        EXPECT_EQ(rack().focusX, c.column < 0 ? 7 : focusXs[c.column]);
        EXPECT_EQ(rack().focusVisible, c.column >= 0);
        EXPECT_EQ(rack().ball(selected, 0).released, c.column >= 0);
    }

    // A press over column 0 shows the marker at (31, 5) and the selection bar under the column.
    rack().resetAll();
    warpPointer(30, 50);
    rack().pointerButton(0);
    overlay().open = false;
    frame();
    EXPECT_TRUE(showsPicture(game().canvas, rack().focusImage, 31, 5));
    const Uint32 black = SDL_MapRGB(game().canvas->format, 0, 0, 0);
    EXPECT_EQ(readPixel(game().canvas, 43, 88), black);
    EXPECT_EQ(readPixel(game().canvas, 59, 91), black);
    EXPECT_NE(readPixel(game().canvas, 60, 91), black);
    EXPECT_NE(readPixel(game().canvas, 43, 92), black);
    // The bar is drawn after the snapshot: the balls never see it.
    EXPECT_NE(readPixel(rack().collisionCanvas, 43, 88), black);

    // Letting go elsewhere keeps the marker; letting go over a live column halts and hides it.
    for (int i = 0; i < 3; ++i)
        frame();
    warpPointer(390, 50);
    rack().pointerButton(1);
    EXPECT_TRUE(rack().focusVisible);
    EXPECT_TRUE(rack().ball(0, 0).released);
    warpPointer(300, 50);
    rack().pointerButton(1);
    EXPECT_FALSE(rack().focusVisible);
    EXPECT_EQ(rack().selectedColumn, 4);
    EXPECT_TRUE(rack().ball(0, 0).released);
    rack().addBall(5);
    rack().releaseSelected();
    warpPointer(300, 50);
    rack().pointerButton(1);
    EXPECT_TRUE(rack().ball(4, 0).released);
    EXPECT_FALSE(rack().ball(4, 1).released);
}

TEST_F(BallRackTest, APressOverALostColumnDoesNothing) {
    rack().resetAll();
    rack().columnAlive[2] = false;
    rack().selectedColumn = 0;
    warpPointer(150, 50);
    rack().pointerButton(0);
    EXPECT_EQ(rack().selectedColumn, 0);
    EXPECT_EQ(rack().focusX, 0);
    EXPECT_FALSE(rack().focusVisible);
    EXPECT_FALSE(rack().ball(0, 0).released);
    EXPECT_FALSE(rack().ball(2, 0).released);
}

TEST_F(BallRackTest, HitOppositeKillsOnlyLiveBallsOfThatPolarityWithinNinePixels) {
    rack().resetAll();
    auto put = [](int column, int x, int y, bool minus, bool alive) {
        Ball& ball = rack().ball(column, 0);
        ball.setPosition(x, y);
        ball.minus = minus;
        ball.alive = alive;
        ball.released = true;
    };
    put(0, 100, 209, true, true);  // distance 9: dies
    put(1, 106, 208, true, true);  // distance 10: stays
    put(2, 100, 191, false, true); // other polarity: stays
    put(3, 95, 200, true, false);  // already free
    put(4, 300, 300, true, true);
    put(5, 300, 310, true, true);
    EXPECT_TRUE(rack().hitOpposite(true, 100, 200));
    EXPECT_FALSE(rack().ball(0, 0).alive);
    EXPECT_TRUE(rack().ball(0, 0).released);
    EXPECT_TRUE(rack().ball(1, 0).alive);
    EXPECT_TRUE(rack().ball(2, 0).alive);
    EXPECT_FALSE(rack().ball(3, 0).alive);
    EXPECT_FALSE(rack().hitOpposite(false, 300, 305));
    EXPECT_TRUE(rack().hitOpposite(true, 300, 305));
    EXPECT_FALSE(rack().ball(4, 0).alive);
    EXPECT_FALSE(rack().ball(5, 0).alive);
}

TEST_F(BallRackTest, SlowMotionReachesEveryRecord) {
    rack().resetAll();
    rack().setSlowMotion(true);
    for (int column = 0; column < BallRack::columnCount; ++column)
        for (int record = 0; record < BallRack::recordsPerColumn; ++record)
            EXPECT_TRUE(rack().ball(column, record).slowMotion);
    rack().ball(3, 0).speed = 12;
    rack().setSlowMotion(false);
    EXPECT_FALSE(rack().ball(3, 0).slowMotion);
    EXPECT_EQ(rack().ball(3, 0).speed, 43);
}

TEST_F(BallRackTest, GameOverWaitsForTheMenuToCloseThenFreezesTheRack) {
    rack().resetAll();
    game().score = 321;
    Ball& mover = rack().ball(0, 0);
    mover.released = true;
    for (bool& alive : rack().columnAlive)
        alive = false;

    // The ordinary menu is open: the picture shows, the actions wait, the balls still move.
    overlay().open = true;
    overlay().gameOverMode = false;
    overlay().y = 200;
    frame();
    EXPECT_FALSE(overlay().gameOverMode);
    EXPECT_EQ(overlay().y, 200);
    EXPECT_FALSE(std::ifstream("highscore.vsk").good());
    EXPECT_TRUE(showsPicture(game().canvas, rack().gameOverImage, 0, 0));
    EXPECT_EQ(mover.y, 72);

    // The first frame with the menu closed ends the game.
    overlay().open = false;
    frame();
    EXPECT_TRUE(overlay().isOpen());
    EXPECT_TRUE(overlay().gameOverMode);
    EXPECT_EQ(overlay().y, 450);
    std::ifstream stored("highscore.vsk");
    int best = 0;
    stored >> best;
    EXPECT_EQ(best, 321);
    EXPECT_TRUE(showsPicture(game().canvas, rack().gameOverImage, 0, 0));
    EXPECT_EQ(mover.y, 73);

    // From then on only the picture: no ball moves or is drawn, no new snapshot.
    fillWhite(rack().collisionCanvas);
    frame();
    frame();
    EXPECT_EQ(mover.y, 73);
    EXPECT_TRUE(showsPicture(game().canvas, rack().gameOverImage, 0, 0));
    EXPECT_EQ(readPixel(rack().collisionCanvas, 200, 300),
              SDL_MapRGB(rack().collisionCanvas->format, 255, 255, 255));
}

TEST_F(BallRackTest, TheLoopGoesOnOverTheRebuiltColumnsAfterARoundEnds) {
    rack().resetAll();
    overlay().open = false;
    game().progress = game().target - 1;
    for (int column = 0; column < BallRack::columnCount; ++column)
        rack().ball(column, 0).alive = false;
    // Column 2's first record leaves by its own exit and completes the round; two more
    // released balls of that column come after it in the loop.
    Ball& scorer = rack().ball(2, 0);
    scorer.alive = true;
    scorer.released = true;
    scorer.image = 7;
    scorer.minus = false;
    scorer.setPosition(40, 470);
    for (int record : {1, 2}) {
        Ball& ball = rack().ball(2, record);
        ball.alive = true;
        ball.released = true;
        ball.setPosition(200, 200 + 30 * record);
    }
    frame();

    EXPECT_EQ(game().roundNumber, 1);
    // Columns before the exit were passed with their old (empty) records: their new balls are
    // not drawn yet; later columns show their new waiting ball at y 71.
    for (int column = 0; column < BallRack::columnCount; ++column) {
        const Ball& fresh = rack().ball(column, 0);
        SDL_Surface* picture = fresh.images[fresh.image];
        const bool drawn = showsPicture(game().canvas, picture, 43 + 59 * column, 71);
        EXPECT_EQ(drawn, column > 2) << "column " << column;
        EXPECT_EQ(fresh.y, 71);
        EXPECT_FALSE(fresh.released);
    }
    // The old balls after the exit are gone, not moved on.
    for (int record = 1; record < BallRack::recordsPerColumn; ++record)
        EXPECT_FALSE(rack().ball(2, record).alive);

    // The next frame draws the whole rebuilt rack.
    frame();
    for (int column = 0; column < BallRack::columnCount; ++column) {
        const Ball& fresh = rack().ball(column, 0);
        EXPECT_TRUE(showsPicture(game().canvas, fresh.images[fresh.image], 43 + 59 * column, 71));
    }
}

} // namespace
