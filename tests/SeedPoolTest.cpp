#include "random/SeedPool.h"

#include "platform/Clock.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr std::uint32_t wallClock = 1'700'000'000;

class SeedPoolTest : public testing::Test {
  protected:
    void SetUp() override {
        generator().state = 1;
        platform::useManualClock(0);
        platform::setWallSeconds(wallClock);
    }
    void TearDown() override { platform::useRealClock(); }

    // Sets the clock to the first tick at which the pool reseeds again.
    void reachGate() { platform::setTicks(pool->lastReseedTick + pool->reseedInterval); }

    void fillEveryEntry() {
        for (int i = 0; i < SeedPool::size; ++i)
            pool->entries[i] = 100000 + i;
    }

    // A second generator predicts the shared one without disturbing it.
    static RandomGenerator from(std::uint32_t state) {
        RandomGenerator predictor;
        predictor.state = state;
        return predictor;
    }

    std::unique_ptr<SeedPool> pool = std::make_unique<SeedPool>();
};

TEST_F(SeedPoolTest, FillsFromTheTopAndThenRefillsARandomIndex) {
    platform::useManualClock(0, 1);
    for (int k = 1; k <= 999; ++k) {
        reachGate();
        RandomGenerator predictor = from(generator().state);
        pool->pump();
        ASSERT_EQ(pool->refillIndex, 1000 - k);
        ASSERT_EQ(pool->entries[1000 - k], predictor.rand()) << "pump " << k;
        ASSERT_EQ(pool->entries[999 - k], 0) << "pump " << k;
    }

    reachGate();
    std::int32_t before[SeedPool::size];
    std::copy(std::begin(pool->entries), std::end(pool->entries), before);
    RandomGenerator predictor = from(generator().state);
    const int value = predictor.rand();
    const int index = predictor.rand() % 1000;
    pool->pump();
    EXPECT_EQ(pool->refillIndex, 0);
    for (int i = 0; i < SeedPool::size; ++i)
        EXPECT_EQ(pool->entries[i], i == index ? value : before[i]) << "entry " << i;
}

TEST_F(SeedPoolTest, WaitsForItsIntervalToTheMillisecond) {
    platform::useManualClock(0, 1);
    pool->pump();
    ASSERT_GE(pool->reseedInterval, 100u);
    ASSERT_LE(pool->reseedInterval, 499u);
    const std::uint32_t gate = pool->lastReseedTick + pool->reseedInterval;
    const std::uint32_t state = generator().state;

    platform::useManualClock(gate - 1);
    pool->pump();
    EXPECT_EQ(generator().state, state);
    EXPECT_EQ(pool->entries[998], 0);
    EXPECT_EQ(pool->lastReseedTick + pool->reseedInterval, gate);

    platform::useManualClock(gate, 1);
    pool->pump();
    EXPECT_NE(generator().state, state);
    EXPECT_NE(pool->entries[998], 0);
    EXPECT_EQ(pool->refillIndex, 998);
    EXPECT_GT(pool->lastReseedTick, gate);
}

TEST_F(SeedPoolTest, ReseedsFromTheSourceTheDrawPicks) {
    enum Source { fromClock, fromTicks, fromPool };
    const struct {
        int r;
        Source source;
    } cases[] = {
        {100, fromClock}, {101, fromTicks}, {200, fromTicks}, {201, fromPool}, {299, fromPool}};
    constexpr std::uint32_t now = 5000;
    for (const auto& c : cases) {
        // With every entry filled and a remembered index the pump refills that index (one draw)
        // and then picks the source with the next draw: find a start state that picks r.
        std::uint32_t start = 1;
        for (;; ++start) {
            RandomGenerator predictor = from(start);
            predictor.rand();
            if (predictor.rand() % 300 == c.r)
                break;
        }
        pool = std::make_unique<SeedPool>();
        fillEveryEntry();
        pool->refillIndex = 5;
        generator().state = start;
        platform::useManualClock(now);
        pool->pump();

        RandomGenerator predictor = from(start);
        predictor.rand();
        predictor.rand();
        const int poolIndex = predictor.rand() % 1000;
        const std::uint32_t seeds[] = {wallClock, now,
                                       static_cast<std::uint32_t>(pool->entries[poolIndex])};
        // After the reseed: one draw that hits a filled entry, one for the next interval.
        predictor = from(seeds[c.source]);
        predictor.rand();
        const int interval = predictor.rand() % 400 + 100;
        EXPECT_EQ(generator().state, predictor.state) << "r " << c.r;
        EXPECT_EQ(pool->reseedInterval, static_cast<std::uint32_t>(interval)) << "r " << c.r;
        EXPECT_EQ(pool->lastReseedTick, now);
    }
}

TEST_F(SeedPoolTest, DrawFromAnEmptyPoolGivesUpAfter100Milliseconds) {
    platform::useManualClock(1000, 1);
    RandomGenerator predictor = from(generator().state);
    // One tick read per attempt: the 100th attempt reads tick 1100 and falls back to a draw.
    for (int attempt = 0; attempt < 100; ++attempt)
        predictor.rand();
    EXPECT_EQ(pool->drawFromPool(), predictor.rand());
    EXPECT_EQ(pool->drawStartTick, 1000u);
    EXPECT_EQ(generator().state, predictor.state);
}

TEST_F(SeedPoolTest, DrawReturnsAFilledEntryUnlessTimeIsUp) {
    fillEveryEntry();
    RandomGenerator predictor = from(generator().state);
    const int index = predictor.rand() % 1000;
    EXPECT_EQ(pool->drawFromPool(), 100000 + index);

    // The first read after the start already lies 100 ms later: the entry found is discarded.
    generator().state = 1;
    platform::useManualClock(0, 100);
    EXPECT_EQ(pool->drawFromPool(), 18467);
}

} // namespace
