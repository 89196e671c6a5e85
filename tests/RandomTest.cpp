/*
 * Pins the generator's exact draws and how randomBetween turns them into values of a range. The
 * tests share one generator, so the fixture sets its state back to 1 before each of them.
 * Afterwards they look at the state or at the next draw, which shows how many draws a call used
 * up.
 */
#include "random/Random.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class RandomTest : public testing::Test {
  protected:
    void SetUp() override { generator().state = 1; }
};

TEST_F(RandomTest, DrawsTheKnownSequenceFromTheStartingState) {
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(generator().rand(), value);
}

TEST_F(RandomTest, SeedingRestartsTheSequenceAndKeepsTheLow32Bits) {
    generator().rand();
    generator().srand(1);
    EXPECT_EQ(generator().rand(), 41);
    // The state wraps modulo 2^32 and the draw drops bit 31: 0x80000000 steps to 0x80269EC3.
    generator().srand(0x80000000u);
    EXPECT_EQ(generator().rand(), 38);
    generator().srand(0xFFFFFFFFu);
    EXPECT_EQ(generator().rand(), 35);
}

// The result is a plus the draw modulo b - a, so b itself does not come up: for -5..5 the draw
// 18467 leaves 7 and gives 2.
TEST_F(RandomTest, RandomBetweenTakesExactlyOneDrawPerCall) {
    struct Case {
        int a, b;
        int expected[5];
    };
    // From state 1 the draws are 41, 18467, 6334, 26500, 19169.
    const Case cases[] = {
        {0, 1, {0, 0, 0, 0, 0}},
        {-5, 5, {-4, 2, -1, -5, 4}},
        {1, 8, {7, 2, 7, 6, 4}},
        {INT_MIN,
         INT_MAX,
         {INT_MIN + 41, INT_MIN + 18467, INT_MIN + 6334, INT_MIN + 26500, INT_MIN + 19169}},
    };
    for (const Case& c : cases) {
        generator().state = 1;
        for (int expected : c.expected)
            EXPECT_EQ(randomBetween(c.a, c.b), expected) << c.a << ".." << c.b;
    }
    generator().state = 1;
    // A range with a single possible result still uses up draw 41.
    randomBetween(0, 1);
    EXPECT_EQ(generator().rand(), 18467);
}

TEST_F(RandomTest, AnEmptyRangeGivesItsLowerBoundWithoutADraw) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{5, 5}, {0, 0}, {7, 3}, {-100, -100}, {INT_MAX, INT_MIN}, {0, -1}};
    for (const Case& c : cases) {
        generator().state = 1;
        EXPECT_EQ(randomBetween(c.a, c.b), c.a) << c.a << ".." << c.b;
        EXPECT_EQ(generator().state, 1u) << c.a << ".." << c.b;
    }
}

} // namespace
