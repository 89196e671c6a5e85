/*
 * Checks the bonus tray: how keys and the pointer select a slot, how a random bonus is granted,
 * what each bonus kind from 1 to 7 does when applied, and what is drawn. Tests of random outcomes
 * copy the generator, make the expected draws on the copy and then compare both the results and
 * the final generator state, so an extra, missing or reordered draw fails. Board, rack and sound
 * effects are read back from the running world, while selection and granting use a tray of their
 * own. Drawing is compared with a picture that the test composes itself.
 */
#include "WorldFixture.h"

#include "balls/BallRack.h"
#include "bonus/BonusTray.h"
#include "gfx/Pixels.h"
#include "gfx/Tints.h"
#include "platform/Clock.h"

#include <SDL_mixer.h>

#include <cstring>
#include <vector>

namespace {

// One draw of a private copy of the generator, the way randomBetween draws.
int drawBetween(RandomGenerator& copy, int a, int b) {
    // The upper bound is left out: a = 1 and b = 8 give 1 to 7. The two bounds must differ, since
    // b - a is the divisor.
    return a + copy.rand() % (b - a);
}

// The list needs at least slotCount entries, because the index is not checked against its size.
void setSlots(BonusTray& tray, const std::vector<std::int32_t>& kinds) {
    for (int i = 0; i < BonusTray::slotCount; ++i)
        tray.slots[i] = kinds[i];
}

void fillBoard(std::int32_t kind) {
    for (int i = 0; i < TileBoard::cellCount; ++i)
        game().board.tileAt(i).setKind(kind);
}

// Returns a snapshot by value, so a test can take one before an action and compare the whole board
// afterwards.
std::vector<std::int32_t> boardKinds() {
    std::vector<std::int32_t> kinds;
    for (int i = 0; i < TileBoard::cellCount; ++i)
        kinds.push_back(game().board.tileAt(i).kind);
    return kinds;
}

// The selection and the granting need no pictures and no world: the tray is built in the empty
// test folder, where its pictures are missing.
class BonusTrayAlone : public testing::Test {
  protected:
    // A fixed state makes the drawn bonus the same on every run, whatever an earlier test drew.
    void SetUp() override { generator().state = 1; }
    // The pictures missing from the empty folder may have been recorded as a failure, which must
    // not carry over into later tests.
    void TearDown() override { clearRequiredImageFailure(); }
    BonusTray tray;
};

class BonusTrayTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The tests compare how often the bonus effect is playing before and after a use. With the
        // audio paused an effect does not run to its end in between and drop out of the count.
        SDL_PauseAudio(1);
        ASSERT_NE(sound().effects[Sound::bonus], nullptr);
    }

    BonusTray& tray() { return game().tray; }

    // Applies slot 0 holding `kind` and checks what every use of a bonus leaves behind.
    void useBonus(std::int32_t kind) {
        // Effects from earlier uses in the same test still count, so the check is for one more
        // than before, not for exactly one.
        const int heardBefore = timesPlaying(Sound::bonus);
        tray().slots[0] = kind;
        tray().applySlot(0);
        EXPECT_EQ(tray().slots[0], 0);
        EXPECT_EQ(tray().selected, -1);
        EXPECT_EQ(timesPlaying(Sound::bonus), heardBefore + 1);
    }
};

TEST_F(BonusTrayAlone, KeysStepOverEmptySlotsButAlwaysReachBothEnds) {
    struct Case {
        std::vector<std::int32_t> slots;
        std::int32_t from;
        std::int32_t direction;
        std::int32_t expected;
    };
    // Direction 1 looks for the next filled slot to the left and 2 to the right; with none there
    // the selection goes to slot 0 or 5. From slot 4 here, direction 1 passes empty slot 3 and
    // stops at 2, and from 2 it ends on 0 although that slot is empty. Other directions leave the
    // selection alone.
    const std::vector<std::int32_t> sparse = {0, 0, 3, 0, 5, 0};
    const std::vector<std::int32_t> empty = {0, 0, 0, 0, 0, 0};
    const std::vector<std::int32_t> ends = {7, 0, 0, 0, 0, 7};
    const Case cases[] = {
        {sparse, 4, 1, 2},
        {sparse, 2, 1, 0},
        {sparse, 2, 2, 4},
        {sparse, 4, 2, 5},
        {sparse, -1, 1, 0},
        {sparse, -1, 2, 2},
        {sparse, 0, 1, 0},
        {sparse, 5, 2, 5},
        {sparse, 5, 1, 4},
        {sparse, 0, 2, 2},
        {sparse, 3, 0, 3},
        {sparse, 3, 3, 3},
        {empty, -1, 2, 5},
        {empty, 3, 1, 0},
        {ends, -1, 2, 0},
        {ends, 5, 1, 0},
        {ends, 0, 2, 5},
        {ends, 1, 2, 5},
        // A selection set from outside the six slots still lands on one of them.
        {sparse, 9, 1, 4},
        {sparse, -7, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " direction " << c.direction);
        setSlots(tray, c.slots);
        tray.selected = c.from;
        tray.selectSlot(c.direction);
        EXPECT_EQ(tray.selected, c.expected);
    }

    // An index past the six slots names no bonus and leaves everything as it was.
    tray.selected = 2;
    // The slots still hold the sparse row of the last case, which is why slot 4 is expected to
    // contain 5.
    tray.applySlot(6);
    EXPECT_EQ(tray.selected, 2);
    EXPECT_EQ(tray.slots[4], 5);
}

TEST_F(BonusTrayAlone, GrantFillsTheFirstEmptySlotAndDrawsNothingWhenFull) {
    setSlots(tray, {3, 0, 6, 0, 0, 0});
    // Taken before the grant, so the copy starts from the same state; equal states afterwards
    // prove that exactly one draw was made.
    RandomGenerator ahead = generator();
    const std::int32_t kind = drawBetween(ahead, 1, 8);
    tray.grantRandom();
    EXPECT_EQ(tray.slots[1], kind);
    EXPECT_EQ(tray.slots[3], 0);
    EXPECT_EQ(generator().state, ahead.state);

    setSlots(tray, {1, 2, 3, 4, 5, 6});
    const std::uint32_t before = generator().state;
    tray.grantRandom();
    EXPECT_EQ(generator().state, before);
    for (int i = 0; i < BonusTray::slotCount; ++i)
        EXPECT_EQ(tray.slots[i], i + 1);
}

TEST_F(BonusTrayTest, PointerSelectsBySlotHitRangesEmptyOrNot) {
    struct Case {
        int x;
        int y;
        std::int32_t expected;
    };
    // Slot 0 reaches from x = 8 to 63 and from y = 497 to 552, both ends included: 7 and 64 miss,
    // as do 496 and 553. The gaps between slots select nothing.
    const Case cases[] = {
        {63, 552, 0},   {8, 497, 0},   {7, 520, -1},   {64, 520, -1},  {63, 553, -1}, {63, 496, -1},
        {74, 520, 1},   {129, 520, 1}, {130, 520, -1}, {136, 520, -1}, {137, 520, 2}, {192, 520, 2},
        {193, 520, -1}, {202, 520, 3}, {257, 520, 3},  {258, 520, -1}, {267, 520, 4}, {322, 520, 4},
        {332, 520, 5},  {387, 552, 5}, {388, 520, -1}, {200, 300, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.x << ", " << c.y);
        // Starting from a selected slot shows that a miss clears the selection to -1 instead of
        // leaving the old one.
        tray().selected = 3;
        warpPointer(c.x, c.y);
        tray().pointerMoved();
        EXPECT_EQ(tray().selected, c.expected);
    }
}

TEST_F(BonusTrayTest, ApplyingAnEmptySlotOrNothingChangesNothingAndIsSilent) {
    setSlots(tray(), {1, 0, 2, 3, 4, 7});
    const std::vector<std::int32_t> board = boardKinds();
    const std::uint32_t draws = generator().state;

    // x = 100 lies within slot 1, from 74 to 129, which is empty here. It can be selected, and
    // applying it clears the selection but makes no sound.
    warpPointer(100, 520);
    tray().pointerMoved();
    ASSERT_EQ(tray().selected, 1);
    tray().applySelected();
    EXPECT_EQ(tray().selected, -1);

    // y = 400 is above the slots, so this time applySelected runs with a selection of -1.
    warpPointer(100, 400);
    tray().pointerMoved();
    ASSERT_EQ(tray().selected, -1);
    tray().applySelected();

    const std::int32_t expected[] = {1, 0, 2, 3, 4, 7};
    for (int i = 0; i < BonusTray::slotCount; ++i)
        EXPECT_EQ(tray().slots[i], expected[i]);
    EXPECT_EQ(timesPlaying(Sound::bonus), 0);
    EXPECT_EQ(boardKinds(), board);
    EXPECT_EQ(generator().state, draws);
    EXPECT_FALSE(game().rack.ball(0, 0).slowMotion);
}

TEST_F(BonusTrayTest, CursorBonusesRecolourOrOpenTheCursorTile) {
    fillBoard(DEAD);
    game().board.cursor = 14;
    generator().state = 12345;
    RandomGenerator ahead = generator();
    // A recoloured tile gets a kind from 0 to 6, taken with a single draw.
    const std::int32_t colour = drawBetween(ahead, 0, 7);

    useBonus(1);
    EXPECT_EQ(game().board.tileAt(14).kind, colour);
    EXPECT_EQ(generator().state, ahead.state);
    EXPECT_EQ(game().board.tileAt(13).kind, DEAD);

    game().board.cursor = 35;
    useBonus(2);
    EXPECT_EQ(game().board.tileAt(35).kind, HOLE);
    EXPECT_EQ(game().board.tileAt(14).kind, colour);
    // Opening a tile as a hole uses no random number, so the state is still the one left by the
    // recolouring.
    EXPECT_EQ(generator().state, ahead.state);
}

TEST_F(BonusTrayTest, DeadTileBonusesActOnTheFirstDeadTileOnly) {
    fillBoard(2);
    game().board.tileAt(9).setKind(DEAD);
    game().board.tileAt(30).setKind(DEAD);
    generator().state = 777;
    RandomGenerator ahead = generator();
    const std::int32_t colour = drawBetween(ahead, 0, 7);

    useBonus(4);
    EXPECT_EQ(game().board.tileAt(9).kind, colour);
    EXPECT_EQ(game().board.tileAt(30).kind, DEAD);
    EXPECT_EQ(generator().state, ahead.state);

    // Tile 9 now has a colour, which makes tile 30 the first dead one.
    useBonus(5);
    EXPECT_EQ(game().board.tileAt(30).kind, HOLE);

    // With no dead tile left both still use up the bonus with its sound, through the F-keys too.
    const std::vector<std::int32_t> board = boardKinds();
    for (std::int32_t kind : {4, 5}) {
        SCOPED_TRACE(testing::Message() << "bonus " << kind);
        const int heardBefore = timesPlaying(Sound::bonus);
        tray().slots[2] = kind;
        tray().applySlot(2);
        EXPECT_EQ(tray().slots[2], 0);
        EXPECT_EQ(tray().selected, -1);
        EXPECT_EQ(timesPlaying(Sound::bonus), heardBefore + 1);
        EXPECT_EQ(boardKinds(), board);
        EXPECT_EQ(generator().state, ahead.state);
    }
}

TEST_F(BonusTrayTest, NewBoardBonusDrawsItsHoleCountBeforeTheBoard) {
    fillBoard(DEAD);
    game().board.cursor = 7;
    for (std::uint32_t seed : {1u, 4242u, 99999u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        generator().state = seed;
        RandomGenerator ahead = generator();
        const int picks = drawBetween(ahead, 3, 8);
        std::vector<std::int32_t> expected;
        for (int i = 0; i < TileBoard::cellCount; ++i)
            expected.push_back(drawBetween(ahead, 0, 7));
        // Holes fall on tiles 0 to 34, and the same tile can be picked twice, so 5 picks may leave
        // fewer than 5 holes. The picks come after all the colours; another order would give
        // another board from the same seed.
        for (int pick = 0; pick < picks; ++pick)
            expected[drawBetween(ahead, 0, 35)] = HOLE;

        useBonus(3);
        EXPECT_EQ(boardKinds(), expected);
        EXPECT_EQ(generator().state, ahead.state);
        EXPECT_EQ(game().board.cursor, 7);
    }
}

TEST_F(BonusTrayTest, EmptyColumnBonusEmptiesOnlyTheSelectedColumn) {
    BallRack& rack = game().rack;
    rack.selectedColumn = 3;
    Ball* otherBall = &rack.ball(2, 0);
    ASSERT_TRUE(rack.ball(3, 0).alive);
    RandomGenerator ahead = generator();
    // Emptying the column costs one draw for each of its records, although the balls end up not
    // alive.
    for (int record = 0; record < BallRack::recordsPerColumn; ++record)
        ahead.rand();

    useBonus(6);
    for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
        EXPECT_FALSE(rack.ball(3, record).alive);
        // The emptied records sit at their column's starting places: x is 220 for column 3, and y
        // goes 71, 54, 37 and so on upwards.
        EXPECT_EQ(rack.ball(3, record).x, 43 + 59 * 3);
        EXPECT_EQ(rack.ball(3, record).y, 71 - 17 * record);
    }
    EXPECT_EQ(&rack.ball(2, 0), otherBall);
    EXPECT_TRUE(rack.ball(2, 0).alive);
    EXPECT_EQ(generator().state, ahead.state);
}

TEST_F(BonusTrayTest, SlowMotionEndsOnTheFirstFrameFortySecondsAfterTheLastUse) {
    BallRack& rack = game().rack;
    overlay().openOverlay(false);
    platform::setTicks(10000);
    useBonus(7);
    EXPECT_TRUE(rack.ball(5, 14).slowMotion);
    EXPECT_EQ(tray().slowMotionEnd, 50000u);

    // The end is 10000 + 40000 = 50000, and it is draw() that notices it: one tick earlier the
    // balls are still slow, and the first draw after it restores them and resets slowMotionEnd to
    // 0.
    platform::setTicks(49999);
    tray().draw();
    EXPECT_TRUE(rack.ball(0, 0).slowMotion);
    platform::setTicks(50010);
    tray().draw();
    EXPECT_FALSE(rack.ball(0, 0).slowMotion);
    EXPECT_EQ(tray().slowMotionEnd, 0u);

    // A second use restarts the forty seconds from its own moment.
    platform::setTicks(60000);
    useBonus(7);
    platform::setTicks(80000);
    useBonus(7);
    // The first use would have ended at exactly this tick, 60000 + 40000; the second one moved the
    // end to 120000.
    platform::setTicks(100000);
    tray().draw();
    EXPECT_TRUE(rack.ball(0, 0).slowMotion);

    // The game-over screen holds the end back until it closes.
    overlay().gameOverMode = true;
    overlay().openOverlay(true);
    // This is past the end at 120000, so only the open game-over screen keeps the slow motion
    // going.
    platform::setTicks(130000);
    tray().draw();
    EXPECT_TRUE(rack.ball(0, 0).slowMotion);
    overlay().openOverlay(false);
    tray().draw();
    EXPECT_FALSE(rack.ball(0, 0).slowMotion);
    EXPECT_EQ(tray().slowMotionEnd, 0u);
}

TEST_F(BonusTrayTest, DrawShowsFilledSlotsAndBrightensOnlyTheSelectedOne) {
    SDL_Surface* canvas = game().canvas;
    SDL_Surface* expected = SDL_CreateRGBSurface(0, 398, 558, 16, 0, 0, 0, 0);
    ASSERT_NE(expected, nullptr);
    // The value is mapped for the canvas but also fills the expected picture, so both surfaces
    // need the same pixel format.
    const Uint32 backdrop = SDL_MapRGB(canvas->format, 90, 120, 150);
    // Kinds start at 1 and pictures at 0, so kind 3 uses images[2]. The zero width and height do
    // not matter, as a blit takes only the position from its target rectangle.
    auto blitExpected = [&](std::int32_t kind, int x) {
        SDL_Rect where = packRect(x, 497, 0, 0);
        SDL_BlitSurface(tray().images[kind - 1], nullptr, expected, &where);
    };
    overlay().openOverlay(false);
    setSlots(tray(), {1, 0, 3, 0, 0, 7});

    struct Case {
        std::int32_t selected;
        bool brightensSlot2;
    };
    // Slot 2 holds a bonus and is brightened; slot 1 is empty, so selecting it must look the same
    // as selecting nothing.
    for (const Case c : {Case{2, true}, Case{1, false}, Case{-1, false}}) {
        SCOPED_TRACE(testing::Message() << "selected " << c.selected);
        SDL_FillRect(canvas, nullptr, backdrop);
        SDL_FillRect(expected, nullptr, backdrop);
        blitExpected(1, 9);
        blitExpected(3, 139);
        blitExpected(7, 333);
        tray().selected = c.selected;
        tray().draw();
        if (c.brightensSlot2) {
            // The canvas must first differ from the plain picture, which proves the brightening is
            // visible; only then is the same tint added to the expected side.
            EXPECT_GT(differingRows(canvas, expected, 0, 558), 0);
            SDL_Surface* picture = tray().images[2];
            tintBrightRect(expected, packRect(139, 497, picture->w, picture->h), 20, -20, -65);
        }
        EXPECT_EQ(differingRows(canvas, expected, 0, 558), 0);
    }

    // A full tray: every picture at its own place, the uneven steps between them included.
    const int slotX[BonusTray::slotCount] = {9, 74, 139, 203, 268, 333};
    // Kinds and slot numbers are mixed so that a picture chosen by position would show up: slot 3
    // holds kind 1 and must draw images[0] at x = 203.
    setSlots(tray(), {2, 4, 6, 1, 3, 5});
    tray().selected = -1;
    SDL_FillRect(canvas, nullptr, backdrop);
    SDL_FillRect(expected, nullptr, backdrop);
    for (int i = 0; i < BonusTray::slotCount; ++i)
        blitExpected(tray().slots[i], slotX[i]);
    tray().draw();
    EXPECT_EQ(differingRows(canvas, expected, 0, 558), 0);

    // Nothing of the tray shows behind the game-over screen.
    overlay().gameOverMode = true;
    overlay().openOverlay(true);
    // The slots are still full from the check above, so an untouched backdrop means that draw()
    // held the pictures back.
    SDL_FillRect(canvas, nullptr, backdrop);
    SDL_FillRect(expected, nullptr, backdrop);
    tray().draw();
    EXPECT_EQ(differingRows(canvas, expected, 0, 558), 0);
    SDL_FreeSurface(expected);
}

} // namespace
