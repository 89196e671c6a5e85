// Where the game finds its data and keeps the player's files: made-up layouts in the test's own
// folder, and the game's own file operations once the folders are chosen.

#include "platform/Folders.h"
#include "app/Shell.h"
#include "files/AchievementLog.h"
#include "files/HighScore.h"
#include "files/PackedSprite.h"

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::GameFolders;

void makeData(const fs::path& folder) {
    fs::create_directories(folder / "sprites");
    fs::create_directories(folder / "sound");
}

std::vector<std::string> everythingUnder(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found.push_back(fs::relative(entry.path(), folder).string());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(FolderSearch, TakesTheFirstFolderHoldingTheDataAndNamesThePlayersFolder) {
    enum Where { working, besideProgram, installed, nowhere };
    const struct {
        const char* what;
        bool workingSprites, workingSound, beside, install, programKnown;
        Where expected;
    } cases[] = {
        {"the working directory comes first", true, true, true, true, true, working},
        {"a working directory with sprites only", true, false, true, true, true, besideProgram},
        {"a working directory with sound only", false, true, true, true, true, besideProgram},
        {"beside the program before the install folder", false, false, true, true, true,
         besideProgram},
        {"the install folder last", false, false, false, true, true, installed},
        {"the program's file unknown", false, false, true, true, false, installed},
        {"no data anywhere", false, false, false, false, true, nowhere},
    };
    const fs::path top = fs::current_path();
    for (const auto& c : cases) {
        const fs::path root = top / c.what;
        fs::create_directories(root / "work");
        if (c.workingSprites)
            fs::create_directories(root / "work/sprites");
        if (c.workingSound)
            fs::create_directories(root / "work/sound");
        if (c.beside)
            makeData(root / "prefix/share/vesk");
        if (c.install)
            makeData(root / "installed");
        const platform::Places places = {c.programKnown ? (root / "prefix/bin/vesk").string() : "",
                                         "../share/vesk", (root / "installed").string(),
                                         (root / "data home").string(), "/home/player"};
        fs::current_path(root / "work");
        const platform::FolderSearch search = platform::findFolders(places);
        fs::current_path(top);

        const std::string player = (root / "data home/vesk").string();
        const std::string beside = (root / "prefix/share/vesk").string();
        const std::string install = (root / "installed").string();
        const GameFolders expected[] = {{"", ""}, {beside, player}, {install, player}, {"", ""}};
        EXPECT_EQ(search.folders.data, expected[c.expected].data) << c.what;
        EXPECT_EQ(search.folders.player, expected[c.expected].player) << c.what;
        EXPECT_EQ(search.failure.empty(), c.expected != nowhere) << c.what;
        if (c.expected == nowhere) {
            EXPECT_EQ(search.failure, "Couldn't find the game's data (the folders sprites and "
                                      "sound) in " +
                                          (root / "work").string() + ", " + beside + " or " +
                                          install)
                << c.what;
        }
    }
}

TEST(FolderSearch, ThePlayersFolderFollowsXdgDataHomeOnlyWhenItIsAbsolute) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/srv/data", "/home/player", "/srv/data/vesk"},
        {"", "/home/player", "/home/player/.local/share/vesk"},
        {"data", "/home/player", "/home/player/.local/share/vesk"},
        {"./data", "", ""},
        {"", "", ""},
        {"", "player", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::playerFolderFor(c.dataHome, c.home), c.expected)
            << "XDG_DATA_HOME=" << c.dataHome << " HOME=" << c.home;
}

// Installed data is no use when the player's files have nowhere to go: the game would
// otherwise write them into whatever folder it was started from.
TEST(FolderSearch, InstalledDataWithoutAHomeIsAFailure) {
    makeData("installed");
    const platform::FolderSearch search = platform::findFolders(
        {"", "../share/vesk", (fs::current_path() / "installed").string(), "relative", ""});
    EXPECT_EQ(search.failure.rfind("Couldn't find a folder for the player's files", 0), 0u)
        << search.failure;
}

// A game that was not moved finds its data beside the program exactly where it was installed;
// the folder is looked at, and named, once.
TEST(FolderSearch, AFolderIsTriedOnlyOnce) {
    const std::string installed = (fs::current_path() / "share/vesk").string();
    const platform::FolderSearch search = platform::findFolders(
        {(fs::current_path() / "bin/vesk").string(), "../share/vesk", installed, "", "/home/p"});
    EXPECT_EQ(search.tried, (std::vector<std::string>{fs::current_path().string(), installed}));
}

TEST(PrivateFolders, MissingParentsAreMadeForThisUserOnly) {
    fs::create_directory("kept");
    fs::permissions("kept", fs::perms(0755));
    const fs::path player = fs::current_path() / "kept/share/vesk";
    platform::makePrivateFolders(player.string());
    platform::makePrivateFolders(player.string()); // already there: nothing changes
    EXPECT_EQ(fs::status("kept").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status("kept/share").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(player).permissions(), fs::perms(0700));
}

// The game's own operations, with the data in one folder and the player's files in another.
class InstalledFolders : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(data / "sprites");
        fs::create_directories(data / "sound");
        fs::copy_file(fs::path(VESK_RUN_DIR) / "sprites/credits.vsk", data / "sprites/credits.vsk");
        fs::create_directory(player);
        platform::useFolders({data.string(), player.string()});
    }
    void TearDown() override { platform::useFolders({}); }

    const fs::path data = fs::current_path() / "data";
    const fs::path player = fs::current_path() / "player";
};

TEST_F(InstalledFolders, DataIsOnlyReadAndEverythingWrittenGoesToThePlayersFolder) {
    const std::vector<std::string> dataBefore = everythingUnder(data);

    const UnpackedSprite credits = unpackSprite("sprites\\credits.vsk");
    EXPECT_EQ(credits.failure, "");
    EXPECT_EQ(fileText(player / "sprites-credits.vsk.un").substr(0, 2), "BM");
    saveHighScore(35);
    appendAchievement(1);
    EXPECT_EQ(fileText(player / "highscore.vsk"), "35");
    EXPECT_EQ(fileText(player / "ach.vsk"), "A");

    deleteUnpackedFiles();
    EXPECT_EQ(everythingUnder(player), (std::vector<std::string>{"ach.vsk", "highscore.vsk"}));
    EXPECT_EQ(everythingUnder(data), dataBefore);
    EXPECT_EQ(
        everythingUnder("."),
        (std::vector<std::string>{"data", "data/sound", "data/sprites", "data/sprites/credits.vsk",
                                  "player", "player/ach.vsk", "player/highscore.vsk"}));
}

} // namespace
