// Where the game keeps the player's files on a POSIX system: the XDG and home folders, the
// account's home, private folders, and names with '/' between folders. What this system's run
// tells the game of them is in PlacesTest.cpp.

#include "platform/Folders.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::GameFolders;

// Only a path starting with '/' counts. XDG_DATA_HOME gets "/vesk" added, either home
// "/.local/share/vesk". In the third row "data" is relative and is passed over, so HOME gives
// /home/player/.local/share/vesk; with no absolute path among the three the answer is empty.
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

TEST(PlayerFolder, MissingParentsAreMadeForThisUserOnly) {
    fs::create_directory("kept");
    // Set outright, since the umask decides what create_directory gives. 0755 also differs from
    // the 0700 expected of new folders, so a change to an existing one would show.
    fs::permissions("kept", fs::perms(0755));
    // Two levels are missing, share and vesk, so a parent made on the way is checked as well as
    // the last folder.
    const fs::path player = fs::current_path() / "kept/share/vesk";
    platform::createPlayerFolder(player.string());
    platform::createPlayerFolder(player.string()); // already there: nothing changes
    EXPECT_EQ(fs::status("kept").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status("kept/share").permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(player).permissions(), fs::perms(0700));
}

// The folders stand in the order data, player's files, unpacked copies. A relative name ending in
// ".un" is a copy: its '/' become '-', so sprites/ach/1.vsk.un needs no subfolders, and it goes to
// the player's folder when the third one is empty. An absolute name stays as it is, and with all
// three folders empty so does every name here, the copy's slashes included.
TEST(PlaceName, DataIsReadFromTheDataFolderAndEverythingWrittenGoesToThePlayersFolder) {
    const struct {
        const char* what;
        GameFolders folders;
        const char* name;
        const char* expected;
    } cases[] = {
        {"a picture, installed",
         {"/usr/share/vesk", "/home/p/vesk", ""},
         "sprites/squares/1.bmp",
         "/usr/share/vesk/sprites/squares/1.bmp"},
        {"a sound, installed",
         {"/usr/share/vesk", "/home/p/vesk", ""},
         "sound/bang.wav",
         "/usr/share/vesk/sound/bang.wav"},
        {"the high score, installed",
         {"/usr/share/vesk", "/home/p/vesk", ""},
         "highscore.vsk",
         "/home/p/vesk/highscore.vsk"},
        {"a copy, installed",
         {"/usr/share/vesk", "/home/p/vesk", ""},
         "sprites/ach/1.vsk.un",
         "/home/p/vesk/sprites-ach-1.vsk.un"},
        {"a copy, with a folder of its own",
         {"/vesk", "/save/vesk", "/tmp"},
         "sprites/ach/1.vsk.un",
         "/tmp/sprites-ach-1.vsk.un"},
        {"the high score, with the copies elsewhere",
         {"/vesk", "/save/vesk", "/tmp"},
         "highscore.vsk",
         "/save/vesk/highscore.vsk"},
        {"a picture, with the copies elsewhere",
         {"/vesk", "/save/vesk", "/tmp"},
         "sprites/credits.vsk",
         "/vesk/sprites/credits.vsk"},
        {"a copy in a temporary folder, installed",
         {"/usr/share/vesk", "/home/p/vesk", ""},
         "/tmp/vesk-a1B2c3/credits.vsk.un",
         "/tmp/vesk-a1B2c3/credits.vsk.un"},
        {"a sound, run from the data", {"", "", ""}, "sound/bang.wav", "sound/bang.wav"},
        {"a copy, run from the data", {"", "", ""}, "sprites/ach/1.vsk.un", "sprites/ach/1.vsk.un"},
    };
    for (const auto& c : cases) {
        // placeName takes no folders itself: it answers from those set last, so they are set
        // before each row.
        platform::useFolders(c.folders);
        EXPECT_EQ(platform::placeName(c.name), c.expected) << c.what;
    }
    // The folders outlive the test, so they are emptied for whatever runs next in this process.
    platform::useFolders({});
}

} // namespace
