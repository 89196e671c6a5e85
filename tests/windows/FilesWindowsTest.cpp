// The Windows side of the game's files: device names, the read-only attribute, files held open
// by another program, and where the installed game keeps the player's files.

#include "files/HighScore.h"
#include "files/PackedSprite.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include "FileTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A device name stands for the device in every folder; the game must neither read it as a
// picture or a score nor wait on it (the console waits for a key, a serial port for a line).
TEST(DeviceNamesTest, AreNotRegularFilesAndNeverBlock) {
    const struct {
        const char* what;
        bool (*use)(const std::string& name);
    } uses[] = {
        {"a picture",
         [](const std::string& name) {
             return platform::openStream(name, "rb") == nullptr &&
                    std::string(SDL_GetError()) == "not a regular file";
         }},
        {"a packed picture",
         [](const std::string& name) {
             return unpackSprite(name).failure == "not a regular file";
         }},
        {"the score, read",
         [](const std::string& name) { return platform::openFile(name, "r") == nullptr; }},
        {"the score, in place",
         [](const std::string& name) { return platform::openDescriptor(name, "r+") < 0; }},
        {"the log, appended",
         [](const std::string& name) { return platform::openFile(name, "a") == nullptr; }},
        {"a new file",
         [](const std::string& name) { return platform::createFile(name) == nullptr; }},
        {"a writable file", [](const std::string& name) { return !platform::isWritable(name); }},
    };
    for (const char* device : {"NUL", "CON", "COM1", "sprites\\AUX", "nul.vsk"}) {
        for (const auto& use : uses) {
            EXPECT_TRUE(finishesWithoutBlocking([&] { return use.use(device); }))
                << use.what << " named " << device;
        }
    }
}

// The read-only attribute is how a Windows player keeps a score; a score file held open without
// sharing by another program can be neither read nor replaced. Either way the old score stays.
TEST(HighScoreWindowsTest, AScoreFileItMayNotWriteIsLeftAlone) {
    const struct {
        const char* what;
        bool readOnly;
        bool heldOpen;
    } cases[] = {{"read-only", true, false}, {"held open without sharing", false, true}};
    for (const auto& c : cases) {
        writeFile("highscore.vsk", "120");
        SetFileAttributesW(L"highscore.vsk",
                           c.readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
        const HANDLE held = c.heldOpen ? CreateFileW(L"highscore.vsk", GENERIC_READ, 0, nullptr,
                                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                       : INVALID_HANDLE_VALUE;
        saveHighScore(500);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(readFile("highscore.vsk"), "120") << c.what;
        EXPECT_EQ(typeOf("highscore.vsk.tmp"), fs::file_type::not_found) << c.what;
        SetFileAttributesW(L"highscore.vsk", FILE_ATTRIBUTE_NORMAL);
    }
}

// Installed under Program Files the game never writes there, even started in that very folder
// (as a shortcut starts it) and even where the folder happens to be writable: the player's files
// go to "Vesk" in the application data folder, made at the first start.
TEST(InstalledWindowsTest, ThePlayersFilesGoToTheApplicationDataFolder) {
    const fs::path top = fs::current_path();
    fs::create_directories(top / "Program Files/Vesk/sprites");
    // Named in other letters than the folder: Windows compares names whatever their case.
    setVariable("ProgramFiles", (top / "program files").string().c_str());
    setVariable("APPDATA", (top / "Roaming").string().c_str());
    const platform::Places places = platform::placesOfThisRun();
    setVariable("ProgramFiles", nullptr);
    setVariable("APPDATA", nullptr);
    fs::current_path(top / "Program Files/Vesk");
    const platform::FolderSearch search = platform::findFolders(places);
    fs::current_path(top);
    const std::string player = (top / "Roaming" / "Vesk").u8string();
    EXPECT_EQ(search.folders.data, (top / "Program Files/Vesk").lexically_normal().u8string());
    EXPECT_EQ(search.folders.player, player);
    platform::createPlayerFolder(search.folders.player);
    EXPECT_TRUE(fs::is_directory(fs::u8path(player)));
}

} // namespace
