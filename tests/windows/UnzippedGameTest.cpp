// The game the player unzipped, started from another folder (a shortcut's "Start in", a
// launcher, cmd elsewhere): it keeps the player's files beside vesk.exe, as it does when started
// in its own folder, so that one unzipped game has one high score.

#include "ProgramRun.h"
#include "TestSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(UnzippedGame, KeepsThePlayersFilesBesideItWhereverItIsStarted) {
    const InstalledGame game = installGame(fs::current_path() / "Vesk");
    ProgramSetup setup;
    setup.program = game.program.u8string();
    // Started from the test's folder, with an application data folder of its own.
    setup.environment = {"APPDATA=" + (fs::current_path() / "appdata").u8string()};
    const fs::path besideProgram = game.program.parent_path() / "sprites-credits.vsk.un";
    ProgramRun program(setup);
    ASSERT_TRUE(program.waitUntilPlaying(besideProgram));
    EXPECT_FALSE(fs::exists(fs::current_path() / "appdata" / "Vesk"));
    const QuitRequest quit = quitRequests().front();
    if (program.signal(quit.ending)) {
        EXPECT_TRUE(program.finish().exited);
    }
}
