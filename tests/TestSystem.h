#pragma once

// What the tests need from the system that differs between POSIX, Windows and the browser: one
// file per system under tests/posix, tests/windows and tests/web.

#include <filesystem>
#include <string>
#include <vector>

// Copies the game's generated data folders (sprites and sound) into the folder, by default the
// current (temporary) one.
inline void copyGameData(const std::filesystem::path& into = ".") {
    for (const char* folder : {"sprites", "sound"})
        std::filesystem::copy(std::filesystem::u8path(VESK_RUN_DIR) / folder, into / folder,
                              std::filesystem::copy_options::recursive);
}

// Makes a named pipe under the name; false where the file system has none.
bool makeFifo(const std::string& path);

// True when the tests run as the superuser, for whom permission bits do not count.
bool runningAsRoot();

// A game file's name, given with '/', as the game spells it in its messages here: with the
// system's own separator.
std::string spelledName(const std::string& name);

// Makes the folder (and those above it) whatever its name, also one the system keeps for a
// device ("con" on Windows).
void makeFolder(const std::filesystem::path& folder);

// Removes the folder and all it holds, whatever their names; quietly, as far as it can.
void removeFolder(const std::filesystem::path& folder);

// Why runGame cannot play through its main loop and return to a test here; empty where it can.
std::string mainLoopMissing();

// Why SDL mixes no sound here while a test waits (the mixer runs on no thread of its own); empty
// where it does.
std::string audioThreadMissing();

// What the program writes to stderr (stdout) from the capture's start, handed back at its end
// and kept out of the test's own output.
void captureStderr();
std::string capturedStderr();
void captureStdout();
std::string capturedStdout();

// The build's game installed as the system installs it, to be started from elsewhere: in the
// folder, or where the system keeps its programs (Windows' Program Files) in a folder named as
// that one is, until the InstalledGame is gone.
struct InstalledGame {
    std::filesystem::path program;
    // Where it unpacks its packed picture.
    std::filesystem::path unpackedCopy;
    // "NAME=value" entries that keep its player's files beside it in the test's folder.
    std::vector<std::string> environment;
    // What it laid out outside the test's own folder; removed with it.
    std::filesystem::path outsideTheTest;
    ~InstalledGame() {
        if (!outsideTheTest.empty())
            removeFolder(outsideTheTest);
    }
};
InstalledGame installGame(const std::filesystem::path& folder);

// The build's program where no data lies beside it, with the folder it would look in there; on
// a system where the build's program has its data beside it, a copy of it in `folder`.
struct ProgramWithoutData {
    std::filesystem::path program;
    std::filesystem::path dataBeside;
};
ProgramWithoutData programWithoutData(const std::filesystem::path& folder);
