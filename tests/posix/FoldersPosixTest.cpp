// Where the game keeps the player's files on a POSIX system: the XDG and home folders, the
// account's home, private folders, and names with '/' between folders.

#include "platform/Folders.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::GameFolders;

TEST(FolderSearch, ThePlayersFolderIsTheFirstAbsoluteOfXdgDataHomeHomeAndTheAccountsHome) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* accountHome;
        const char* expected;
    } cases[] = {
        {"/srv/data", "/home/player", "/home/account", "/srv/data/vesk"},
        {"", "/home/player", "/home/account", "/home/player/.local/share/vesk"},
        {"data", "/home/player", "/home/account", "/home/player/.local/share/vesk"},
        {"", "", "/home/account", "/home/account/.local/share/vesk"},
        {"", "player", "/home/account", "/home/account/.local/share/vesk"},
        {"./data", "player", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            platform::playerFolderFor(placesWith("", "", "", c.dataHome, c.home, c.accountHome)),
            c.expected)
            << "XDG_DATA_HOME=" << c.dataHome << " HOME=" << c.home
            << " account's home=" << c.accountHome;
}

// A script that sets HOME to a relative path still gets the player's files kept in the player's
// home, as the account names it.
TEST(FolderSearch, ARelativeHomeFallsBackToTheAccountsHome) {
    const passwd* user = getpwuid(getuid());
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/')
        GTEST_SKIP() << "this user's account names no home folder";
    const ScopedVariable dataHome("XDG_DATA_HOME", nullptr);
    const ScopedVariable home("HOME", "relative/home");
    EXPECT_EQ(platform::playerFolderFor(platform::placesOfThisRun()),
              (fs::path(user->pw_dir) / ".local/share/vesk").string());
}

TEST(PlayerFolder, MissingParentsAreMadeForThisUserOnly) {
    fs::create_directory("kept");
    fs::permissions("kept", fs::perms(0755));
    const fs::path player = fs::current_path() / "kept/share/vesk";
    platform::createPlayerFolder(player.string());
    platform::createPlayerFolder(player.string()); // already there: nothing changes
    EXPECT_EQ(fs::status("kept").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status("kept/share").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(player).permissions(), fs::perms(0700));
}

TEST(PlaceName, DataIsReadFromTheDataFolderAndEverythingWrittenGoesToThePlayersFolder) {
    const struct {
        const char* what;
        GameFolders folders;
        const char* name;
        const char* expected;
    } cases[] = {
        {"a picture, installed",
         {"/usr/share/vesk", "/home/p/vesk"},
         "sprites/squares/1.bmp",
         "/usr/share/vesk/sprites/squares/1.bmp"},
        {"a sound, installed",
         {"/usr/share/vesk", "/home/p/vesk"},
         "sound/bang.wav",
         "/usr/share/vesk/sound/bang.wav"},
        {"the high score, installed",
         {"/usr/share/vesk", "/home/p/vesk"},
         "highscore.vsk",
         "/home/p/vesk/highscore.vsk"},
        {"a copy, installed",
         {"/usr/share/vesk", "/home/p/vesk"},
         "sprites/ach/1.vsk.un",
         "/home/p/vesk/sprites-ach-1.vsk.un"},
        {"a copy in a temporary folder, installed",
         {"/usr/share/vesk", "/home/p/vesk"},
         "/tmp/vesk-a1B2c3/credits.vsk.un",
         "/tmp/vesk-a1B2c3/credits.vsk.un"},
        {"a sound, run from the data", {"", ""}, "sound/bang.wav", "sound/bang.wav"},
        {"a copy, run from the data", {"", ""}, "sprites/ach/1.vsk.un", "sprites/ach/1.vsk.un"},
    };
    for (const auto& c : cases) {
        platform::useFolders(c.folders);
        EXPECT_EQ(platform::placeName(c.name), c.expected) << c.what;
    }
    platform::useFolders({});
}

} // namespace
