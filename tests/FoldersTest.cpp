// Where the game finds its data and keeps the player's files: made-up layouts in the test's own
// folder, and the game's own file operations once the folders are chosen.

#include "platform/Folders.h"
#include "app/Shell.h"
#include "app/World.h"
#include "audio/SoundBank.h"
#include "files/AchievementLog.h"
#include "files/HighScore.h"
#include "files/PackedSprite.h"
#include "gfx/Image.h"
#include "menu/MenuOverlay.h"

#include "FileTestSupport.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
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
        found.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(found.begin(), found.end());
    return found;
}

TEST(FolderSearch, TakesTheFirstFolderHoldingTheDataAndNamesThePlayersFolder) {
    enum Holds { nothing, spritesOnly, soundOnly, both };
    enum Where { working, besideProgram, installed, nowhere };
    const struct {
        const char* what;
        Holds work, beside, install;
        bool programKnown;
        Where expected;
    } cases[] = {
        {"the working directory comes first", both, both, both, true, working},
        {"a working directory with pictures and no sounds", spritesOnly, both, both, true, working},
        {"a working directory with sounds only", soundOnly, both, both, true, besideProgram},
        {"beside the program before the install folder", nothing, both, both, true, besideProgram},
        {"installed pictures without sounds", nothing, spritesOnly, both, true, besideProgram},
        {"the install folder last", nothing, soundOnly, both, true, installed},
        {"the program's file unknown", nothing, both, both, false, installed},
        {"no pictures anywhere", soundOnly, soundOnly, soundOnly, true, nowhere},
    };
    const auto lay = [](const fs::path& folder, Holds holds) {
        fs::create_directories(folder);
        if (holds == spritesOnly || holds == both)
            fs::create_directory(folder / "sprites");
        if (holds == soundOnly || holds == both)
            fs::create_directory(folder / "sound");
    };
    const fs::path top = fs::current_path();
    for (const auto& c : cases) {
        const fs::path root = top / c.what;
        lay(root / "work", c.work);
        lay(root / "prefix/share/vesk", c.beside);
        lay(root / "installed", c.install);
        platform::Places places =
            placesWith(c.programKnown ? (root / "prefix/bin/vesk").string() : "", "../share/vesk",
                       (root / "installed").string(), (root / "data home").string(), "/home/player",
                       "/home/account");
        places.copiesFolder = (root / "copies").string();
        fs::current_path(root / "work");
        const platform::FolderSearch search = platform::findFolders(places);
        fs::current_path(top);

        const std::string player = (root / "data home" / "vesk").string();
        const std::string beside = (root / "prefix/share/vesk").lexically_normal().string();
        const std::string install = (root / "installed").string();
        const std::string copies = (root / "copies").string();
        const GameFolders expected[] = {
            {"", "", ""}, {beside, player, copies}, {install, player, copies}, {"", "", ""}};
        EXPECT_EQ(search.folders.data, expected[c.expected].data) << c.what;
        EXPECT_EQ(search.folders.player, expected[c.expected].player) << c.what;
        EXPECT_EQ(search.folders.copies, expected[c.expected].copies) << c.what;
        EXPECT_EQ(search.failure.empty(), c.expected != nowhere) << c.what;
        if (c.expected == nowhere) {
            EXPECT_EQ(search.failure, "Couldn't find the game's data (the folder sprites) in " +
                                          (root / "work").string() + ", " + beside + " or " +
                                          install)
                << c.what;
        }
    }
}

// Where every user's programs are installed (Windows' Program Files), the game never writes,
// even when it is started there, as a shortcut starts it in its own folder.
TEST(FolderSearch, DataInASharedFolderIsReadFromThereAndThePlayersFilesGoHome) {
    const struct {
        const char* what;
        const char* shared;
        bool inside;
    } cases[] = {
        {"the shared folder itself", "Programs", true},
        {"a folder inside it", "Programs/Vesk", true},
        {"named with a separator at its end", "Programs/Vesk/", true},
        {"a folder whose name only begins like it", "Programs/Ves", false},
        {"an unrelated folder", "Elsewhere", false},
    };
    const fs::path top = fs::current_path();
    const fs::path installed = top / "Programs" / "Vesk";
    makeData(installed);
    for (const auto& c : cases) {
        platform::Places places =
            placesWith("", "../share/vesk", "", (top / "home").u8string(), "", "");
        places.sharedFolders = {"", (top / fs::u8path(c.shared)).u8string()};
        fs::current_path(installed);
        const platform::FolderSearch search = platform::findFolders(places);
        fs::current_path(top);
        const GameFolders expected =
            c.inside ? GameFolders{installed.u8string(),
                                   (top / "home" / places.playerFolderName).u8string(), ""}
                     : GameFolders{"", "", ""};
        EXPECT_EQ(search.folders.data, expected.data) << c.what;
        EXPECT_EQ(search.folders.player, expected.player) << c.what;
        EXPECT_EQ(search.failure, "") << c.what;
    }
}

// Installed data is no use when the player's files have nowhere to go: the game would
// otherwise write them into whatever folder it was started from.
TEST(FolderSearch, InstalledDataWithoutAHomeIsAFailure) {
    makeData("installed");
    const platform::FolderSearch search = platform::findFolders(placesWith(
        "", "../share/vesk", (fs::current_path() / "installed").string(), "relative", "", ""));
    EXPECT_EQ(search.failure.rfind("Couldn't find a folder for the player's files", 0), 0u)
        << search.failure;
}

// A game that was not moved finds its data beside the program exactly where it was installed;
// the folder is looked at, and named, once.
TEST(FolderSearch, AFolderIsTriedOnlyOnce) {
    const std::string installed = (fs::current_path() / "share" / "vesk").string();
    const platform::FolderSearch search = platform::findFolders(placesWith(
        (fs::current_path() / "bin/vesk").string(), "../share/vesk", installed, "", "/home/p", ""));
    EXPECT_EQ(search.tried, (std::vector<std::string>{fs::current_path().string(), installed}));
}

// The game the player unpacked (Windows' zip: data beside the program, outside the shared
// folders) keeps the player's files beside its data wherever it is started from, as it does
// when started in its own folder; installed in a shared folder it sends them home, and where
// data beside the program is an installation they always go home.
TEST(FolderSearch, AGameUnpackedByThePlayerKeepsItsFilesBesideItWhereverItStarts) {
    const struct {
        const char* what;
        bool unpackedBesideProgram;
        bool inSharedFolder;
        bool keptBeside;
    } cases[] = {
        {"unpacked by the player", true, false, true},
        {"unpacked into a shared folder", true, true, false},
        {"an installation beside the program", false, false, false},
    };
    const fs::path top = fs::current_path();
    const fs::path game = top / "Games" / "Vesk";
    makeData(game);
    fs::create_directory("elsewhere");
    for (const auto& c : cases) {
        platform::Places places =
            placesWith((game / "vesk.exe").u8string(), ".", "", (top / "home").u8string(), "", "");
        places.unpackedBesideProgram = c.unpackedBesideProgram;
        if (c.inSharedFolder)
            places.sharedFolders = {(top / "Games").u8string()};
        fs::current_path("elsewhere");
        const platform::FolderSearch search = platform::findFolders(places);
        fs::current_path(top);
        EXPECT_EQ(search.failure, "") << c.what;
        EXPECT_EQ(search.folders.data, game.u8string()) << c.what;
        EXPECT_EQ(search.folders.player,
                  c.keptBeside ? game.u8string() : (top / "home" / "vesk").u8string())
            << c.what;
    }
}

// Started from its own folder without its data, the game names that folder once, and says what
// to do where the system has advice for it.
TEST(FolderSearch, MissingDataNamesEachFolderOnceWithTheAdvice) {
    fs::create_directory("Vesk");
    platform::Places places =
        placesWith((fs::current_path() / "Vesk" / "vesk.exe").u8string(), ".", "", "", "", "");
    places.missingDataAdvice = "Extract the whole zip";
    const fs::path top = fs::current_path();
    fs::current_path("Vesk");
    const platform::FolderSearch search = platform::findFolders(places);
    fs::current_path(top);
    EXPECT_EQ(search.failure, "Couldn't find the game's data (the folder sprites) in " +
                                  (top / "Vesk").u8string() + ". Extract the whole zip");
}

// Every sound is optional: a run folder without them starts, silent, instead of giving way to
// an installed copy that would take the player's files elsewhere.
TEST(FolderSearch, ARunFolderWithoutSoundsStartsSilent) {
    fs::copy(fs::path(VESK_RUN_DIR) / "sprites", "sprites", fs::copy_options::recursive);
    makeData("installed");
    const platform::FolderSearch search = platform::findFolders(placesWith(
        "", "../share/vesk", (fs::current_path() / "installed").string(), "", "/home/p", ""));
    EXPECT_EQ(search.failure, "");
    EXPECT_EQ(search.folders.data, "");
    EXPECT_EQ(search.folders.player, "");

    platform::useFolders(search.folders);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO), 0) << SDL_GetError();
    auto world = std::make_unique<World>();
    EXPECT_EQ(requiredImageFailure(), "");
    EXPECT_EQ(overlay().creditsFailure, "");
    for (const Mix_Chunk* effect : sound().effects)
        EXPECT_EQ(effect, nullptr);
    world.reset();
    deleteUnpackedFiles();
    SDL_Quit();
}

// The game's own operations, with the data in one folder and the player's files in another.
class InstalledFolders : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(data / "sprites");
        fs::create_directories(data / "sound");
        fs::copy_file(fs::path(VESK_RUN_DIR) / "sprites/credits.vsk", data / "sprites/credits.vsk");
        fs::create_directory(player);
        platform::useFolders({data.string(), player.string(), ""});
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

// Where the player's folder keeps only what must last (a page's storage), the unpacked copies go
// to a folder of their own and are removed from there; without one they stay with the player's
// files. The player's own files never move.
TEST_F(InstalledFolders, CopiesGoToTheirOwnFolderWhereThereIsOne) {
    const fs::path copies = fs::current_path() / "copies";
    fs::create_directory(copies);
    for (const bool ownFolder : {true, false}) {
        SCOPED_TRACE(ownFolder ? "copies in their own folder" : "no folder for the copies");
        platform::useFolders({data.string(), player.string(), ownFolder ? copies.string() : ""});
        const UnpackedSprite credits = unpackSprite("sprites\\credits.vsk");
        saveHighScore(35);
        EXPECT_EQ(credits.failure, "");
        EXPECT_EQ(fileText((ownFolder ? copies : player) / "sprites-credits.vsk.un").substr(0, 2),
                  "BM");
        std::vector<std::string> playersFiles = {"highscore.vsk"};
        if (!ownFolder)
            playersFiles.push_back("sprites-credits.vsk.un");
        EXPECT_EQ(everythingUnder(player), playersFiles);
        EXPECT_EQ(fs::is_empty(copies), !ownFolder);

        deleteUnpackedFiles();
        EXPECT_TRUE(fs::is_empty(copies));
        EXPECT_EQ(everythingUnder(player), std::vector<std::string>{"highscore.vsk"});
        fs::remove(player / "highscore.vsk");
    }
}

// When the player's folder cannot take the copy (here a folder stands in its way), it goes to a
// private temporary folder under its own absolute name, and is loaded and removed from there.
TEST_F(InstalledFolders, ACopyThatCannotGoToThePlayersFolderGoesToATemporaryFolder) {
    fs::create_directory(player / "sprites-credits.vsk.un");
    fs::create_directory("temporary");
    const ScopedVariable temporary(temporaryFolderVariable,
                                   (fs::current_path() / "temporary").u8string().c_str());

    const UnpackedSprite credits = unpackSprite("sprites\\credits.vsk");
    EXPECT_EQ(credits.failure, "");
    EXPECT_EQ(fs::path(credits.copyPath).parent_path().parent_path(),
              fs::current_path() / "temporary");
    EXPECT_EQ(fileText(credits.copyPath).substr(0, 2), "BM");
    EXPECT_EQ(everythingUnder(player), std::vector<std::string>{"sprites-credits.vsk.un"});

    deleteUnpackedFiles();
    EXPECT_TRUE(fs::is_empty("temporary"));
}

} // namespace
