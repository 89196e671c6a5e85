/*
 * Checks the frame timer on a clock set by hand, the removal of unpacked pictures, and the ways a
 * start can fail. The timer tests set the tick, then ask whether a frame is due; a yes also moves
 * the next tick on, so the order of the calls matters. One failed start runs inside the test
 * process, where SDL's state can be looked at afterwards; the other runs the real program and
 * judges its exit code and error text.
 */
#include "app/Shell.h"
#include "ProgramRun.h"
#include "TestSystem.h"
#include "WorldFixture.h"
#include "platform/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// The clock is shared by the whole process, so each test starts it by hand at 0 and hands back the
// real one. With no step given, reading it does not move it.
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

// The interval is 1000 / 30 in whole milliseconds, 33, counted from the tick at which the rate is
// set: 100 + 33 = 133.
TEST_F(FrameTimerTest, FirstFrameComesOneIntervalAfterSetRate) {
    platform::setTicks(100);
    timer.setRate(30);
    EXPECT_EQ(timer.interval, 33);
    platform::setTicks(132);
    EXPECT_FALSE(timer.due());
    platform::setTicks(133);
    EXPECT_TRUE(timer.due());
    // The call before took the frame and moved the next tick to 133 + 33 = 166.
    EXPECT_FALSE(timer.due());
    EXPECT_EQ(timer.nextTick, 166u);
}

// The first frame was due at 33 and the clock jumps to 233. The missed frames are dropped, not
// caught up, and the next one is due at 233 + 33 = 266.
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

// The clock starts at 2^32 - 66, two intervals before the wrap, so frames fall due at 2^32 - 33, 0
// and 33.
TEST_F(FrameTimerTest, KeepsOpeningAcrossTheTickCountersWrap) {
    platform::setTicks(0xFFFFFFFFu - 65u);
    timer.setRate(30);
    platform::setTicks(0xFFFFFFFFu - 32u); // opens at 2^32 - 33: the next tick wraps to 0
    EXPECT_TRUE(timer.due());
    EXPECT_EQ(timer.nextTick, 0u);
    platform::setTicks(0);
    EXPECT_TRUE(timer.due());
    EXPECT_FALSE(timer.due());
    platform::setTicks(33);
    EXPECT_TRUE(timer.due());
}

TEST(UnpackedFiles, AllNineteenAreRemovedAndMissingOnesAreNoError) {
    const char* const copies[] = {
        "sprites/credits.vsk.un",      "sprites/menuback.vsk.un",     "sprites/gameover.vsk.un",
        "sprites/ach/secret.vsk.un",   "sprites/ach/back.vsk.un",     "sprites/ach/1.vsk.un",
        "sprites/ach/2.vsk.un",        "sprites/ach/3.vsk.un",        "sprites/ach/4.vsk.un",
        "sprites/ach/5.vsk.un",        "sprites/ach/6.vsk.un",        "sprites/ach/7.vsk.un",
        "sprites/ach/detail/1.vsk.un", "sprites/ach/detail/2.vsk.un", "sprites/ach/detail/3.vsk.un",
        "sprites/ach/detail/4.vsk.un", "sprites/ach/detail/5.vsk.un", "sprites/ach/detail/6.vsk.un",
        "sprites/ach/detail/7.vsk.un",
    };
    // An output stream does not create folders. Without this the files would never exist and the
    // checks below would pass with nothing deleted.
    fs::create_directories("sprites/ach/detail");
    for (const char* name : copies)
        std::ofstream(name) << "x";
    std::ofstream("sprites/credits.vsk") << "x";
    deleteUnpackedFiles();
    for (const char* name : copies)
        EXPECT_FALSE(fs::exists(name)) << name;
    EXPECT_TRUE(fs::exists("sprites/credits.vsk")); // only the unpacked copies go
    deleteUnpackedFiles();                          // nothing left to delete: still fine
}

TEST(StartUp, AMissingPictureIsNamedAndEndsTheProgramBeforeTheWindowOpens) {
    platform::useRealClock();
    // Capturing has to begin before the run, since the message is written during it.
    captureStderr();
    const int code = runGame(); // the temporary folder holds no game data
    const std::string message = capturedStderr();
    EXPECT_EQ(code, 3);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the reason after the colon open.
    EXPECT_EQ(message.rfind("Couldn't load " + spelledName("sprites/squares/1.bmp") + ": ", 0), 0u)
        << message;
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

// The test script's run against the compatibility library sets VESK_EXPECT_SDL_COMPAT=1, so
// that run cannot pass quietly on the classic library the loader would otherwise find.
TEST(SdlLibrary, IsTheCompatibilityLibraryWhenTheRunExpectsIt) {
    // This is the version of the library loaded at run time, which can differ from the headers the
    // test was built with.
    const SDL_version* linked = SDL_Linked_Version();
    std::printf("SDL %d.%d.%d\n", linked->major, linked->minor, linked->patch);
    const char* expected = std::getenv("VESK_EXPECT_SDL_COMPAT");
    if (expected == nullptr || std::string(expected) != "1")
        GTEST_SKIP() << "not a run against the compatibility library";
    // The version parts are single bytes, which a stream would print as characters without the
    // casts.
    EXPECT_TRUE(compatibilityLibrary())
        << "SDL " << int(linked->major) << "." << int(linked->minor) << "." << int(linked->patch);
}

// The classic library refuses an unknown video driver when it starts; the compatibility
// library starts and refuses the window. Either way the game names the reason and leaves no
// unpacked copy behind.
TEST(StartUp, AnUnusableVideoDriverEndsWithSdlsReason) {
    if (!programsMissing().empty())
        GTEST_SKIP() << programsMissing();
    copyGameData();
    ProgramSetup setup;
    // The setting goes into the started program's environment.
    setup.environment = {"SDL_VIDEODRIVER=none-such"};
    const ProgramOutcome outcome = runToEnd(setup);
    ASSERT_TRUE(outcome.exited);
    const std::string& errors = outcome.errors;
    // The exit code tells the stages apart: 1 when SDL does not start, 2 when the window is
    // refused.
    if (compatibilityLibrary()) {
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(errors.rfind("Couldn't set video mode: ", 0), 0u) << errors;
    } else {
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(errors.rfind("Couldn't initialize SDL: ", 0), 0u) << errors;
    }
    for (const auto& entry : fs::recursive_directory_iterator("sprites"))
        EXPECT_NE(entry.path().extension(), ".un") << entry.path();
}
