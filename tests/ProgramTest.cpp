// The real program, started as a player starts it: in a folder of its own holding a copy of the
// game's data, with the dummy drivers, ended the way a desktop or a terminal ends it.

#include "ProgramRun.h"
#include "TestSystem.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every ".un" file anywhere under the folder.
std::vector<std::string> unpackedCopies(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".un")
            found.push_back(entry.path().string());
    return found;
}

// Plays the game until it is well under way, then sends the signal.
ProgramOutcome playUntilSignal(int number, const ProgramSetup& setup = {}) {
    ProgramRun program(setup);
    if (program.waitUntilPlaying())
        program.signal(number);
    return program.finish();
}

void expectCleanEnd(const ProgramOutcome& outcome, const std::string& what) {
    EXPECT_TRUE(outcome.exited) << what;
    EXPECT_EQ(outcome.code, 0) << what << ": " << outcome.errors;
    EXPECT_EQ(outcome.errors, "") << what;
    EXPECT_EQ(unpackedCopies("."), std::vector<std::string>{}) << what;
    EXPECT_TRUE(fs::is_empty(ProgramRun::temporaryFolder())) << what;
}

class ProgramTest : public ProgramStartTest {};

// Ctrl+C, SIGTERM and SIGHUP end the game the way closing the window does. A game started with
// SIGINT or SIGHUP ignored (a script's background job, nohup) leaves it ignored and still ends
// on SIGTERM.
TEST_F(ProgramTest, EndsLikeAClosedWindowOnTheQuitSignalsItWasNotToIgnore) {
    copyGameData();
    for (const QuitRequest& c : quitRequests()) {
        ProgramSetup setup;
        setup.ignoredSignals = c.ignored;
        setup.environment = c.environment;
        ProgramRun program(setup);
        ASSERT_TRUE(program.waitUntilPlaying()) << c.what;
        for (int number : c.ignored) {
            program.signal(number);
            EXPECT_TRUE(program.keepsPlaying()) << c.what << ": ended on signal " << number;
        }
        ASSERT_TRUE(program.signal(c.ending)) << c.what;
        expectCleanEnd(program.finish(), c.what);
    }
}

// Installed in a folder of any name and started from elsewhere, the game finds its data by the
// folder's full name, unpacks its copy and plays: a name in any script, or one that Windows
// keeps for a device when it stands at a path's end.
TEST_F(ProgramTest, PlaysInstalledInAFolderOfAnyName) {
    for (const char* name : {u8"J\u00f6rg \u5c71\u7530", "con"}) {
        const InstalledGame game = installGame(fs::current_path() / fs::u8path(name));
        const QuitRequest quit = quitRequests().front();
        ProgramSetup setup;
        setup.program = game.program.u8string();
        setup.environment = game.environment;
        setup.environment.insert(setup.environment.end(), quit.environment.begin(),
                                 quit.environment.end());
        ProgramRun program(setup);
        ASSERT_TRUE(program.waitUntilPlaying(game.unpackedCopy))
            << name << ": " << program.finish().errors;
        EXPECT_TRUE(fs::exists(game.unpackedCopy)) << name;
        ASSERT_TRUE(program.signal(quit.ending)) << name;
        expectCleanEnd(program.finish(), quit.what);
    }
}

// A folder the player cannot write to (a shared installation, a read-only disk) still runs
// the game: the unpacked copy goes to a private temporary folder, removed at the end.
TEST_F(ProgramTest, RunsFromAFolderItCannotWriteTo) {
    if (!startLimitsMissing().empty())
        GTEST_SKIP() << startLimitsMissing();
    copyGameData();
    // The player may enter and read everything, and write nothing.
    for (const auto& entry : fs::recursive_directory_iterator("."))
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
    fs::permissions(".", fs::perms(0755));
    if (!runningAsRoot())
        fs::permissions("sprites", fs::perms(0555));

    ProgramSetup setup;
    setup.asOrdinaryUser = true;
    const ProgramOutcome outcome = playUntilSignal(SIGTERM, setup);
    fs::permissions("sprites", fs::perms(0755));
    expectCleanEnd(outcome, "SIGTERM");
}

// A nearly full disk, as a file-size limit makes it: a copy that cannot be written in full is
// a picture that did not load (or is done without), never a signal that kills the game halfway
// through its start.
TEST_F(ProgramTest, AFileSizeLimitNeverKillsTheGame) {
    if (!startLimitsMissing().empty())
        GTEST_SKIP() << startLimitsMissing();
    copyGameData();
    ProgramSetup setup;
    setup.fileSizeLimit = 40000;
    ProgramRun program(setup);
    const bool played = program.waitUntilPlaying();
    if (played)
        program.signal(SIGTERM);
    const ProgramOutcome outcome = program.finish();
    ASSERT_TRUE(outcome.exited) << "killed";
    if (played) {
        EXPECT_EQ(outcome.code, 0) << outcome.errors;
        EXPECT_EQ(outcome.errors, "");
    } else {
        EXPECT_EQ(outcome.code, 3);
        EXPECT_EQ(
            outcome.errors.rfind("Couldn't load " + spelledName("sprites/credits.vsk") + ": ", 0),
            0u)
            << outcome.errors;
        EXPECT_NE(outcome.errors.find(std::strerror(EFBIG)), std::string::npos) << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1);
    }
    EXPECT_EQ(unpackedCopies("."), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(ProgramRun::temporaryFolder()));
}

// What lies under the folder, with each entry's size, time and mode. A file's time counts in a
// 128-bit integer in some standard libraries: 64 bits hold the nanoseconds of many centuries.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto size = entry.is_regular_file() ? entry.file_size() : 0;
        const auto time =
            static_cast<long long>(entry.last_write_time().time_since_epoch().count());
        entries[entry.path().string()] =
            std::to_string(size) + " " + std::to_string(time) + " " +
            std::to_string(static_cast<int>(entry.status().permissions()));
    }
    return entries;
}

// An installation made by hand: the program in prefix/bin, its data in prefix/share/vesk, none
// of it writable.
fs::path installReadOnly(const fs::path& prefix) {
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/vesk");
    fs::copy_file(VESK_PROGRAM, prefix / "bin/vesk");
    copyGameData(prefix / "share/vesk");
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        fs::permissions(entry.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    return prefix / "bin/vesk";
}

// Installed and started from another folder, the game reads its data where it was installed and
// writes nothing there: the player's files and the unpacked copies go to the player's folder,
// made at the first start, and a high score kept there outlives the next run.
TEST_F(ProgramTest, RunsInstalledWithThePlayersFilesInThePlayersFolder) {
    if (!startLimitsMissing().empty())
        GTEST_SKIP() << startLimitsMissing();
    const fs::path prefix = fs::current_path() / "prefix";
    const fs::path program = installReadOnly(prefix);
    const std::map<std::string, std::string> installed = snapshot(prefix);
    const fs::path dataHome = fs::current_path() / "data home";
    fs::create_directory(dataHome);
    fs::permissions(dataHome, fs::perms::all);
    fs::permissions(".", fs::perms(0755));
    const fs::path player = dataHome / "vesk";

    const auto runOnce = [&](const char* run) {
        ProgramSetup setup;
        setup.program = program.string();
        setup.asOrdinaryUser = true;
        setup.environment = {"XDG_DATA_HOME=" + dataHome.string()};
        ProgramRun game(setup);
        ASSERT_TRUE(game.waitUntilPlaying(player / "sprites-credits.vsk.un")) << run;
        EXPECT_TRUE(fs::exists(player / "sprites-credits.vsk.un")) << run;
        game.signal(SIGTERM);
        const ProgramOutcome outcome = game.finish();
        EXPECT_EQ(outcome.code, 0) << run << ": " << outcome.errors;
        EXPECT_EQ(outcome.errors, "") << run;
        EXPECT_EQ(fs::status(player).permissions(), fs::perms::owner_all) << run;
        EXPECT_EQ(unpackedCopies(dataHome), std::vector<std::string>{}) << run;
        EXPECT_TRUE(fs::is_empty(ProgramRun::temporaryFolder())) << run;
        EXPECT_EQ(snapshot(prefix), installed) << run;
        EXPECT_FALSE(fs::exists("sprites") || fs::exists("highscore.vsk")) << run;
    };
    runOnce("first run");
    std::ofstream(player / "highscore.vsk") << "120";
    runOnce("second run");
    EXPECT_EQ(fileText(player / "highscore.vsk"), "120");
    // So that a test run by an ordinary user can still clear its folder.
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

void writeGzip(const fs::path& path, const std::string& bytes) {
    gzFile out = gzopen(path.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    gzclose(out);
}

// A picture the game cannot do without ends it before the window opens with one line that
// names the file at fault, and leaves nothing unpacked behind.
TEST_F(ProgramTest, AFailedStartNamesTheFileAndLeavesNoCopy) {
    const std::string credits = "sprites/credits.vsk";
    const struct {
        const char* what;
        void (*spoil)();
        std::string named;
    } cases[] = {
        {"a plain picture missing", [] { fs::remove("sprites/menu1.bmp"); }, "sprites/menu1.bmp"},
        {"packed picture missing", [] { fs::remove("sprites/credits.vsk"); }, credits},
        {"packed picture not a picture",
         [] { std::ofstream("sprites/credits.vsk") << "not a picture"; }, credits},
        {"packed picture cut short",
         [] { fs::resize_file("sprites/credits.vsk", fs::file_size("sprites/credits.vsk") / 2); },
         credits},
        {"packed picture far too big",
         [] { writeGzip("sprites/credits.vsk", std::string(64 << 20, 'B')); }, credits},
    };
    for (const auto& c : cases) {
        fs::remove_all("sprites");
        fs::remove_all("sound");
        copyGameData();
        c.spoil();
        const ProgramOutcome outcome = runToEnd({});
        EXPECT_EQ(outcome.code, 3) << c.what;
        EXPECT_EQ(outcome.errors.rfind("Couldn't load " + spelledName(c.named) + ": ", 0), 0u)
            << c.what << ": " << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << c.what;
        EXPECT_EQ(unpackedCopies("."), std::vector<std::string>{}) << c.what;
        EXPECT_TRUE(fs::is_empty(ProgramRun::temporaryFolder())) << c.what;
    }
}

} // namespace
