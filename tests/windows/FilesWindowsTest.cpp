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
#include <iterator>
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

// Whether the game lies under Program Files is asked of folders as Windows names them: in any
// letter case and with either separator, and a folder named like a device (con) at the end is
// still a folder.
TEST(InstalledWindowsTest, FoldersLieInsideProgramFilesAsWindowsNamesThem) {
    const struct {
        const char* folder;
        bool inside;
    } cases[] = {
        {"C:\\Program Files\\Vesk", true},
        {"c:/program files/vesk/", true},
        {"C:\\Program Files", true},
        {"C:\\Program Files\\games\\con", true},
        {"C:\\Program Files\\nul", true},
        {"C:\\Program Files (x86)\\Vesk", false},
        {"C:\\Program Files\\..\\Vesk", false},
        {"C:\\con", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::liesInside(c.folder, "C:\\Program Files\\"), c.inside) << c.folder;
}

// Installed under Program Files the game never writes there, even started in that very folder
// (as a shortcut starts it) and even where the folder happens to be writable: the player's files
// go to "Vesk" in the application data folder, made at the first start, and the score is kept
// there whatever the user's name is written in.
TEST(InstalledWindowsTest, ThePlayersFilesGoToTheApplicationDataFolder) {
    const fs::path top = fs::current_path();
    const fs::path roaming = top / fs::u8path(u8"J\u00f6rg \u5c71\u7530") / "Roaming";
    const fs::path installed = top / "Program Files/Vesk";
    fs::create_directories(installed / "sprites");
    const platform::Places places = [&] {
        // Named in other letters than the folder: Windows compares names whatever their case.
        const ScopedVariable programFiles("ProgramFiles",
                                          (top / "program files").u8string().c_str());
        const ScopedVariable appdata("APPDATA", roaming.u8string().c_str());
        return platform::placesOfThisRun();
    }();
    fs::current_path(installed);
    const platform::FolderSearch search = platform::findFolders(places);
    EXPECT_EQ(search.folders.data, installed.lexically_normal().u8string());
    EXPECT_EQ(search.folders.player, (roaming / "Vesk").u8string());
    platform::createPlayerFolder(search.folders.player);
    platform::useFolders(search.folders);
    saveHighScore(500);
    saveHighScore(300);
    fs::current_path(top);
    EXPECT_EQ(readFile(roaming / "Vesk" / "highscore.vsk"), "500");
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(installed), {}), 1)
        << "written under Program Files";
}

} // namespace
