// The game the player unzipped, started from another folder (a shortcut's "Start in", a
// launcher, cmd elsewhere): it keeps the player's files beside vesk.exe, as it does when started
// in its own folder, so that one unzipped game has one high score.

#include "ProgramRun.h"
#include "TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(UnzippedGame, KeepsThePlayersFilesBesideItWhereverItIsStarted) {
    // As the zip unpacks: the program, its libraries and its data in the folder Vesk.
    const fs::path folder = fs::current_path() / "Vesk";
    const fs::path vesk = programWithoutData(folder).program;
    copyGameData(folder);
    const QuitRequest quit = quitRequests().front();
    ProgramSetup setup;
    setup.program = vesk.u8string();
    // Started from the test's folder, with an application data folder of its own.
    setup.environment = quit.environment;
    setup.environment.push_back("APPDATA=" + (fs::current_path() / "appdata").u8string());
    const fs::path besideProgram = folder / "sprites-credits.vsk.un";
    ProgramRun program(setup);
    ASSERT_TRUE(program.waitUntilPlaying(besideProgram));
    EXPECT_FALSE(fs::exists(fs::current_path() / "appdata" / "Vesk"));
    ASSERT_TRUE(program.signal(quit.ending));
    const ProgramOutcome outcome = program.finish();
    EXPECT_EQ(outcome.code, 0) << outcome.errors;
    EXPECT_FALSE(fs::exists(besideProgram));
}
