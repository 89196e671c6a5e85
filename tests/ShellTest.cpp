#include "app/Shell.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class FrameTimerTest : public testing::Test {
  protected:
    void SetUp() override { platform::useManualClock(0); }
    void TearDown() override { platform::useRealClock(); }
    FrameTimer timer;
};

TEST_F(FrameTimerTest, NeverDueUntilItsRateIsSet) {
    for (std::uint32_t now : {0u, 33u, 100000u}) {
        platform::setTicks(now);
        EXPECT_FALSE(timer.due());
    }
}

TEST_F(FrameTimerTest, FirstFrameComesOneIntervalAfterSetRate) {
    platform::setTicks(100);
    timer.setRate(30);
    EXPECT_EQ(timer.interval, 33);
    platform::setTicks(132);
    EXPECT_FALSE(timer.due());
    platform::setTicks(133);
    EXPECT_TRUE(timer.due());
    EXPECT_FALSE(timer.due());
    EXPECT_EQ(timer.nextTick, 166u);
}

TEST_F(FrameTimerTest, AStallYieldsOneFrameAndCountsOnFromThatPass) {
    timer.setRate(30);
    platform::setTicks(233);
    EXPECT_TRUE(timer.due());
    EXPECT_FALSE(timer.due());
    platform::setTicks(265);
    EXPECT_FALSE(timer.due());
    platform::setTicks(266);
    EXPECT_TRUE(timer.due());
}

TEST_F(FrameTimerTest, NextTickIsReadAfreshWhenTheGateOpens) {
    platform::useManualClock(0, 5); // every read moves the clock on by 5 ms
    timer.setRate(30);              // read 0: next tick 33
    platform::setTicks(40);
    EXPECT_TRUE(timer.due()); // reads 40, then 45
    EXPECT_EQ(timer.nextTick, 45u + 33u);
}

TEST(UnpackedFiles, AllAreRemovedAndMissingOnesAreNoError) {
    fs::create_directories("sprites/ach/detail");
    for (const char* name : {"sprites/credits.vsk.un", "sprites/ach/3.vsk.un",
                             "sprites/ach/detail/7.vsk.un", "sprites/credits.vsk"})
        std::ofstream(name) << "x";
    deleteUnpackedFiles();
    EXPECT_FALSE(fs::exists("sprites/credits.vsk.un"));
    EXPECT_FALSE(fs::exists("sprites/ach/3.vsk.un"));
    EXPECT_FALSE(fs::exists("sprites/ach/detail/7.vsk.un"));
    EXPECT_TRUE(fs::exists("sprites/credits.vsk")); // only the unpacked copies go
    deleteUnpackedFiles();                          // nothing left to delete: still fine
}

TEST(StartUp, AMissingPictureIsNamedAndEndsTheProgramBeforeTheWindowOpens) {
    platform::useRealClock();
    testing::internal::CaptureStderr();
    const int code = runGame(); // the temporary folder holds no game data
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 3);
    EXPECT_EQ(message.rfind("Couldn't load sprites/squares/1.bmp: ", 0), 0u) << message;
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}
