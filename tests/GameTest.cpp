/*
 * Checks the game's rules from its first values through round ends, achievements and a new game to
 * the score bars drawn on the canvas. Where the game draws random numbers, a test gives a private
 * generator the same seed, replays the expected draws on it in the expected order, and then
 * compares the board, the rack and the final generator state. Round ends are brought about through
 * setProgress, often after score and target were set by hand to reach a chosen total. The score
 * bars are measured pixel by pixel on a canvas of one colour.
 */
#include "ProgramRun.h"
#include "WorldFixture.h"

#include "balls/BallRack.h"
#include "board/Tile.h"
#include "bonus/BonusTray.h"
#include "gfx/Image.h"
#include "gfx/Pixels.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Channel -1 means all channels. Tests that run several cases call this before each one, so that a
// sound left from the case before is not counted again.
void silenceEffects() {
    Mix_HaltChannel(-1);
}

// One draw of a private copy of the generator, the way randomBetween draws.
int drawBetween(RandomGenerator& copy, int a, int b) {
    // The upper bound is exclusive: bounds 6 and 9 give 6, 7 or 8. Equal bounds would divide by
    // zero, so an empty range must not be drawn from.
    return a + copy.rand() % (b - a);
}

// The hole and dead-tile draws for each difficulty, upper bounds exclusive.
struct CountRange {
    int holesLo, holesHi, deadsLo, deadsHi;
};
// Indexed by difficulty, 0 to 5. The dead-tile range of the first row is empty, which is why
// replayBoard skips that draw at difficulty 0.
const CountRange countRanges[] = {
    {6, 9, 0, 0}, {4, 7, 0, 3}, {3, 6, 0, 6}, {3, 5, 1, 6}, {3, 5, 3, 7}, {3, 4, 4, 11},
};

// What a new board for `difficulty` comes out as when drawn from `copy`: dead count first
// (not drawn at difficulty 0), hole count second, then the board's own draws.
std::vector<std::int32_t> replayBoard(RandomGenerator& copy, int difficulty) {
    const CountRange& range = countRanges[difficulty];
    int deads = 0;
    if (difficulty > 0)
        deads = drawBetween(copy, range.deadsLo, range.deadsHi);
    const int holes = drawBetween(copy, range.holesLo, range.holesHi);
    std::vector<std::int32_t> kinds(TileBoard::cellCount);
    for (std::int32_t& kind : kinds)
        kind = drawBetween(copy, 0, 7);
    // The counts are numbers of draws, not of distinct cells: the same cell can come up twice, and
    // a dead tile drawn later replaces a hole. With 35 as exclusive bound, index 35 never gets
    // either.
    for (int i = 0; i < holes; ++i)
        kinds[drawBetween(copy, 0, 35)] = HOLE;
    for (int i = 0; i < deads; ++i)
        kinds[drawBetween(copy, 0, 35)] = DEAD;
    return kinds;
}

// The pictures the 90 rebuilt ball records draw from `copy`, in column and record order.
std::vector<std::int32_t> replayRack(RandomGenerator& copy) {
    std::vector<std::int32_t> images;
    for (int i = 0; i < BallRack::columnCount * BallRack::recordsPerColumn; ++i)
        images.push_back(drawBetween(copy, 0, 8));
    return images;
}

std::vector<std::int32_t> boardKinds() {
    std::vector<std::int32_t> kinds;
    for (int i = 0; i < TileBoard::cellCount; ++i)
        kinds.push_back(game().board.tileAt(i).kind);
    return kinds;
}

// Walks the rack column by column, the order in which replayRack makes its draws, so the two lists
// can be compared entry by entry.
std::vector<std::int32_t> rackImages() {
    std::vector<std::int32_t> images;
    for (int column = 0; column < BallRack::columnCount; ++column)
        for (int record = 0; record < BallRack::recordsPerColumn; ++record)
            images.push_back(game().rack.ball(column, record).image);
    return images;
}

// Every column alive with exactly one waiting ball, at the bottom slot.
void expectFreshRack() {
    BallRack& rack = game().rack;
    for (int column = 0; column < BallRack::columnCount; ++column) {
        EXPECT_TRUE(rack.columnAlive[column]);
        // queuedCount is asked with numbers that start at 1, while columnAlive and ball take
        // indexes from 0.
        EXPECT_EQ(rack.queuedCount(column + 1), 1);
        EXPECT_TRUE(rack.ball(column, 0).alive);
        EXPECT_EQ(rack.ball(column, 0).y, 71);
    }
}

// The key is pure green mapped through the surface's own format, since the stored key is a pixel
// value whose bits depend on that format. The flag is tested too, because a key value alone does
// not make SDL skip those pixels.
bool hasColourKey(SDL_Surface* surface) {
    return (surface->flags & SDL_SRCCOLORKEY) != 0 &&
           surface->format->colorkey == SDL_MapRGB(surface->format, 0, 255, 0);
}

class GameTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // With the audio paused the mixer does not advance, so a started effect stays on its
        // channel and can still be counted however slowly the test runs. The two effects must have
        // loaded, or there would be nothing to count.
        SDL_PauseAudio(1);
        ASSERT_NE(sound().effects[Sound::newround], nullptr);
        ASSERT_NE(sound().effects[Sound::ach], nullptr);
    }
};

TEST_F(GameTest, StartsWithTheFirstRoundsValuesAndItsOwnPictures) {
    Game& g = game();
    EXPECT_EQ(g.difficulty, 0);
    EXPECT_EQ(g.roundNumber, 0);
    EXPECT_EQ(g.pressure, 10);
    EXPECT_EQ(g.progress, 0);
    EXPECT_EQ(g.target, 16);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.scoreBarHeight, 0.0f);
    EXPECT_EQ(timedEffects().titleRippleTick, 8000u);

    ASSERT_NE(g.canvas, nullptr);
    EXPECT_EQ(g.canvas->w, 398);
    EXPECT_EQ(g.canvas->h, 558);
    EXPECT_EQ(g.canvas->format->BitsPerPixel, 16);
    EXPECT_EQ(g.canvas->format->Rmask, 0xF800u);
    EXPECT_EQ(g.canvas->format->Gmask, 0x07E0u);
    EXPECT_EQ(g.canvas->format->Bmask, 0x001Fu);
    EXPECT_EQ(g.canvas->format->Amask, 0u);
    // Pixels are reached without locking, so the canvas must live in system memory.
    EXPECT_FALSE(SDL_MUSTLOCK(g.canvas));

    for (SDL_Surface* sprite :
         {g.backdropImage, g.boardFocusImage, g.rackFocusImage, g.trayFocusImage, g.cursorImage}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(hasColourKey(sprite));
    }
    ASSERT_NE(g.backImage, nullptr);
    // Unlike the five sprites above, this picture has no colour key and is drawn opaque.
    EXPECT_EQ(g.backImage->flags & SDL_SRCCOLORKEY, 0u);
}

TEST_F(GameTest, MissingOwnPicturesLeaveGapsInTheFrameButNothingFails) {
    world.reset();
    namespace fs = std::filesystem;
    for (const char* path :
         {"sprites/back.bmp", "sprites/backdrop.bmp", "sprites/focus/tilegrid.bmp",
          "sprites/focus/ballrelease.bmp", "sprites/focus/bonus.bmp", "sprites/ach/cursor/0.bmp"})
        ASSERT_TRUE(fs::remove(path)) << path;
    // The new world must find neither the files nor pictures cached from the first one, so both go
    // before it is built.
    clearImageCache();
    world = std::make_unique<World>();
    // An empty failure text means that none of the six removed pictures counts as required.
    EXPECT_EQ(requiredImageFailure(), "");

    Game& g = game();
    for (SDL_Surface* picture : {g.backImage, g.backdropImage, g.boardFocusImage, g.rackFocusImage,
                                 g.trayFocusImage, g.cursorImage})
        EXPECT_EQ(picture, nullptr);

    // A flash and a pointer with no pictures behind them; right of the board only the cleared
    // canvas shows.
    SDL_FillRect(g.canvas, nullptr, SDL_MapRGB(g.canvas->format, 255, 255, 255));
    g.requestFocusFlash();
    overlay().open = false;
    overlay().titleMode = false;
    warpPointer(390, 300);
    g.composeFrame();
    // The canvas was white before the frame, so black here shows that composeFrame cleared it and
    // put no pointer picture over the spot.
    EXPECT_EQ(readPixel(g.canvas, 390, 300), 0u);
    EXPECT_EQ(readPixel(g.canvas, 392, 310), 0u);
}

TEST_F(GameTest, ProgressBelowTheTargetIsStoredAndNeverNegative) {
    Game& g = game();
    struct Case {
        std::int32_t value;
        std::int32_t stored;
    };
    // The cases run on one game in this order, which shows that a value replaces the stored one
    // and is not added to it: 7 after 15 stores 7. The largest, 15, stays one below the target of
    // 16.
    for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{15, 15}, Case{7, 7}, Case{-20, 0}}) {
        SCOPED_TRACE(c.value);
        g.setProgress(c.value);
        EXPECT_EQ(g.getProgress(), c.stored);
        EXPECT_EQ(g.getScore(), 0);
        EXPECT_EQ(g.target, 16);
        EXPECT_EQ(g.roundNumber, 0);
        EXPECT_EQ(timedEffects().rippleState, 0);
    }
    EXPECT_EQ(timesPlaying(Sound::newround), 0);
}

TEST_F(GameTest, ReachingTheTargetCompletesTheRoundWithTheWholeProgress) {
    Game& g = game();
    struct Case {
        std::int32_t score, target, value;
        std::int32_t newScore, newTarget;
    };
    // Exactly the target; an overshoot of 3 by a ball worth 4; a later round.
    const Case cases[] = {{0, 16, 16, 16, 48}, {0, 16, 19, 19, 48}, {230, 176, 179, 409, 208}};
    // Counts on across the cases, because score and target are overwritten for each but the round
    // number is not.
    std::int32_t rounds = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        silenceEffects();
        // Put back to 0, or the 1 left by the case before would satisfy the check below.
        timedEffects().rippleState = 0;
        g.score = c.score;
        g.target = c.target;
        // One short of the target must leave the round running, so the round end that follows is
        // due to the next call alone.
        g.setProgress(c.target - 1);
        EXPECT_EQ(g.getProgress(), c.target - 1);
        EXPECT_EQ(g.roundNumber, rounds);

        g.setProgress(c.value);
        ++rounds;
        // The overshoot counts as well: 230 + 179 gives 409, not 230 + 176. The next target is 32
        // above the old one, so 176 becomes 208.
        EXPECT_EQ(g.getScore(), c.newScore);
        EXPECT_EQ(g.getProgress(), 0);
        EXPECT_EQ(g.target, c.newTarget);
        EXPECT_EQ(g.roundNumber, rounds);
        EXPECT_EQ(timedEffects().rippleState, 1);
        EXPECT_EQ(timesPlaying(Sound::newround), 1);
        expectFreshRack();
    }
    // The totals reached, 16, 19 and 409, are no achievement thresholds, so no log may have been
    // created.
    EXPECT_FALSE(std::filesystem::exists("ach.vsk"));
}

TEST_F(GameTest, OnlyAnExactThresholdScoreIsAnAchievement) {
    Game& g = game();
    struct Case {
        std::int32_t scoreBefore, progress;
        bool achieved;
        const char* log;
    };
    // The log is kept across the cases, as it is across games.
    const Case cases[] = {
        {90, 10, false, ""},         // jumps over 96
        {80, 16, true, "A"},         // exactly 96
        {176, 16, true, "AB"},       // 192
        {300, 16, false, "AB"},      // 316: between thresholds
        {304, 16, true, "ABC"},      // 320
        {464, 16, true, "ABCD"},     // 480
        {560, 16, true, "ABCDE"},    // 576
        {700, 67, false, "ABCDE"},   // 767: one short of 768
        {752, 16, true, "ABCDEF"},   // 768
        {880, 16, true, "ABCDEFG"},  // 896, the last one
        {880, 17, false, "ABCDEFG"}, // 897
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scoreBefore + c.progress);
        silenceEffects();
        g.score = c.scoreBefore;
        // A target equal to the progress makes the single call below end the round, which adds the
        // progress to the score: 80 + 16 lands on 96 in one step.
        g.target = c.progress;
        g.setProgress(c.progress);
        EXPECT_EQ(g.getScore(), c.scoreBefore + c.progress);
        EXPECT_EQ(fileText("ach.vsk"), c.log);
        EXPECT_EQ(timesPlaying(Sound::ach), c.achieved ? 1 : 0);
        EXPECT_EQ(timesPlaying(Sound::newround), 1);
    }
}

TEST_F(GameTest, AnAchievementLogThatCannotBeOpenedStillSoundsTheAchievement) {
    // A directory in the log's place makes opening it as a file fail, whatever rights the test
    // runs with.
    std::filesystem::create_directory("ach.vsk");
    Game& g = game();
    g.score = 80;
    // 16 is the target of a new game, so this ends the round at 80 + 16 = 96, the first threshold.
    g.setProgress(16);
    EXPECT_EQ(g.getScore(), 96);
    EXPECT_TRUE(std::filesystem::is_directory("ach.vsk"));
    EXPECT_EQ(timesPlaying(Sound::ach), 1);
}

TEST_F(GameTest, RoundEndDrawsBonusThenBoardCountsThenBoardThenRack) {
    Game& g = game();
    struct Case {
        int difficulty;
        bool trayFull;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {0, false, 7}, {1, false, 1234}, {2, true, 99}, {3, false, 31337},
        {4, true, 5},  {5, false, 2024}, {5, true, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " full " << c.trayFull);
        g.difficulty = c.difficulty;
        // Slots 0 and 1 are taken, so a bonus lands in slot 2 unless the tray is full.
        for (int i = 0; i < BonusTray::slotCount; ++i)
            g.tray.slots[i] = (i < 2 || c.trayFull) ? 3 : 0;
        // Both generators start from the same state, so the replay foretells each draw as long as
        // it makes the same draws in the same order.
        generator().state = c.seed;
        RandomGenerator copy;
        copy.state = c.seed;
        // A full tray takes no bonus and costs no draw, so the board's draws then start one
        // earlier. Otherwise the bonus is 1 to 7, as 0 marks an empty slot.
        const int bonus = c.trayFull ? 3 : drawBetween(copy, 1, 8);
        const std::vector<std::int32_t> kinds = replayBoard(copy, c.difficulty);
        const std::vector<std::int32_t> images = replayRack(copy);

        g.setProgress(g.target);

        EXPECT_EQ(g.tray.slots[2], bonus);
        EXPECT_EQ(boardKinds(), kinds);
        EXPECT_EQ(rackImages(), images);
        // Equal end states show that the game made no draw beyond the replayed ones, even one
        // whose result is not visible on the board or rack.
        EXPECT_EQ(generator().state, copy.state);
    }
}

TEST_F(GameTest, NewGameResetsTheRoundButKeepsTheChoicesOfTheRun) {
    Game& g = game();
    // The values set here differ from those of a new game, so a kept value can be told from a
    // reset one. The target fits the round: 16 + 5 * 32 = 176.
    g.difficulty = 4;
    g.roundNumber = 5;
    g.pressure = 70;
    g.progress = 20;
    g.target = 176;
    g.score = 500;
    g.scoreBarHeight = 37;
    g.rack.columnAlive[1] = false;
    g.rack.selectedColumn = 4;
    g.tray.selected = 3;
    for (std::int32_t& slot : g.tray.slots)
        slot = 6;
    inputState().focusArea = FocusArea::Tray;
    inputState().carryMode = true;
    // The rack is rebuilt before the board is drawn.
    generator().state = 4242;
    RandomGenerator copy;
    copy.state = 4242;
    // The reverse of a round's end, where the board comes before the rack, and no bonus is drawn
    // first. Replaying in the other order would give both different numbers.
    const std::vector<std::int32_t> images = replayRack(copy);
    const std::vector<std::int32_t> kinds = replayBoard(copy, 4);

    g.newGame();

    EXPECT_EQ(g.progress, 0);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.target, 16);
    EXPECT_EQ(g.scoreBarHeight, 0.0f);
    EXPECT_EQ(g.roundNumber, 0);
    EXPECT_EQ(g.pressure, 10);
    EXPECT_EQ(g.difficulty, 4);
    EXPECT_EQ(g.tray.selected, 3);
    for (std::int32_t slot : g.tray.slots)
        EXPECT_EQ(slot, 0);
    EXPECT_EQ(inputState().focusArea, FocusArea::Tray);
    EXPECT_TRUE(inputState().carryMode);
    EXPECT_EQ(g.rack.selectedColumn, 4);
    expectFreshRack();
    EXPECT_EQ(rackImages(), images);
    EXPECT_EQ(boardKinds(), kinds);
    EXPECT_EQ(generator().state, copy.state);
}

// The score bars on a canvas of one plain colour, where every tinted pixel stands out.
class ScoreBarsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        canvas = game().canvas;
        // Kept as a mapped pixel value, so that tinted can compare it directly with what readPixel
        // returns.
        plain = SDL_MapRGB(canvas->format, 200, 100, 40);
        SDL_FillRect(canvas, nullptr, plain);
    }

    bool tinted(int x, int y) const { return readPixel(canvas, x, y) != plain; }

    // The first and last tinted rows of column x, or {-1, -1}; fails if they are not one run.
    std::pair<int, int> tintedRows(int x) const {
        int first = -1;
        int last = -1;
        for (int y = 0; y < canvas->h; ++y) {
            if (!tinted(x, y))
                continue;
            if (first < 0)
                first = y;
            // Each tinted row must follow directly on the last one, so a column holding two
            // separate marks fails here.
            EXPECT_TRUE(last < 0 || last == y - 1) << "gap above row " << y << " at x " << x;
            last = y;
        }
        return {first, last};
    }

    // Counts pixels, not tints: one that is tinted twice still counts once.
    int tintedCount() const {
        int count = 0;
        for (int y = 0; y < canvas->h; ++y)
            for (int x = 0; x < canvas->w; ++x)
                count += tinted(x, y);
        return count;
    }

    SDL_Surface* canvas = nullptr;
    Uint32 plain = 0;
};

TEST_F(ScoreBarsTest, BarsGrowUpwardFromTheFootAndTheRightOneCanSitARowLower) {
    struct Case {
        std::int32_t score;
        int leftTop, rightTop, height;
    };
    // The height is the score times 0.074, rounded down: 14 gives 1.036 and one row, 1234 gives
    // 91.316 and 91 rows. Among these cases the right bar sits a row lower where the product is a
    // whole number, as with 500 (37), 1000 (74) and 4500 (333).
    const Case cases[] = {
        {14, 451, 451, 1},    {100, 445, 445, 7},    {500, 415, 416, 37}, {1000, 378, 379, 74},
        {1234, 361, 361, 91}, {4500, 119, 120, 333}, {4996, 83, 83, 369},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Wiped for each case, since the tint changes what is already there and the bars of the
        // last score would remain.
        SDL_FillRect(canvas, nullptr, plain);
        game().score = c.score;
        game().drawScoreBars();
        // The outermost columns of each bar, which is six pixels wide: 14 to 19 on the left, 378
        // to 383 on the right. Columns 13 and 384 below lie just outside.
        for (int x : {14, 19})
            EXPECT_EQ(tintedRows(x), std::make_pair(c.leftTop, c.leftTop + c.height - 1));
        for (int x : {378, 383})
            EXPECT_EQ(tintedRows(x), std::make_pair(c.rightTop, c.rightTop + c.height - 1));
        for (int x : {13, 384})
            EXPECT_EQ(tintedRows(x), std::make_pair(-1, -1));
        // The stored height keeps its fraction, although only whole rows are drawn.
        EXPECT_FLOAT_EQ(game().scoreBarHeight, c.score * 0.074f);
        // The foot marks, and no top marks below the cap.
        for (int x : {20, 23, 374, 377})
            EXPECT_EQ(tintedRows(x), std::make_pair(446, 451));
    }
}

TEST_F(ScoreBarsTest, ScoresThatFillNoRowDrawOnlyTheFootMarksOrNothing) {
    // The score is still 0 here, and then even the foot marks are left out.
    game().drawScoreBars();
    EXPECT_EQ(tintedCount(), 0);

    game().score = 13;
    game().drawScoreBars();
    // Two sides, each with a mark four columns wide and six rows high. A score of 13 gives 0.962,
    // which rounds down to no bar row.
    EXPECT_EQ(tintedCount(), 2 * 4 * 6);
    EXPECT_TRUE(tinted(20, 446));
    EXPECT_TRUE(tinted(377, 451));
}

TEST_F(ScoreBarsTest, ScoresAboveTheCapAddTopMarksToFullBars) {
    for (std::int32_t score : {4997, 100000}) {
        SCOPED_TRACE(score);
        SDL_FillRect(canvas, nullptr, plain);
        game().score = score;
        game().drawScoreBars();
        // The top marks (rows 82..87, ten wide) join the bars of height 369 (rows 83..451).
        for (int x : {14, 19, 378, 383})
            EXPECT_EQ(tintedRows(x), std::make_pair(82, 451));
        // Beside the bars a column holds two separate runs, the top mark and the foot mark, which
        // tintedRows would report as a gap. Single pixels are read instead.
        for (int x : {20, 23, 374, 377}) {
            EXPECT_TRUE(tinted(x, 82));
            EXPECT_TRUE(tinted(x, 87));
            EXPECT_FALSE(tinted(x, 88));
            EXPECT_TRUE(tinted(x, 446));
        }
        EXPECT_FALSE(tinted(24, 84));
        EXPECT_FALSE(tinted(384, 84));
        // The height stops at that of score 4996, 4996 * 0.074 = 369.704; without the cap 4997
        // would give 369.778.
        EXPECT_FLOAT_EQ(game().scoreBarHeight, 369.704f);
        // Marks and bars overlap in five rows, which are tinted twice.
        EXPECT_EQ(tintedCount(), 2 * (369 * 6 + 10 * 6 - 5 * 6 + 4 * 6));
    }
}

TEST_F(ScoreBarsTest, TheBarColourIsAFixedShiftOfWhatLiesBeneath) {
    // 300 * 0.074 = 22.2 fills 22 rows, so row 440 lies well inside both bars, while column 21 at
    // row 450 belongs to a foot mark and must show the same shift.
    game().score = 300;
    game().drawScoreBars();
    Uint8 r, g, b;
    // Read back from the canvas format, because its five or six bits a channel cannot keep 200,
    // 100 and 40 exactly and the shift applies to the colour the pixel really holds. The plain
    // colour leaves room for the shift, so no channel leaves 0 to 255.
    SDL_GetRGB(plain, canvas->format, &r, &g, &b);
    const Uint32 expected = SDL_MapRGB(canvas->format, static_cast<Uint8>(r - 120),
                                       static_cast<Uint8>(g - 21), static_cast<Uint8>(b + 130));
    EXPECT_EQ(readPixel(canvas, 16, 440), expected);
    EXPECT_EQ(readPixel(canvas, 380, 440), expected);
    EXPECT_EQ(readPixel(canvas, 21, 450), expected);
}

} // namespace
