#include "TestSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

bool makeFifo(const std::string& path) {
    return mkfifo(path.c_str(), 0666) == 0;
}

bool runningAsRoot() {
    return getuid() == 0;
}

// The program in bin, its data in share/vesk, where it looks beside itself.
InstalledGame installGame(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    makeFolder(folder / "bin");
    fs::create_directories(folder / "share/vesk");
    fs::copy_file(VESK_PROGRAM, folder / "bin/vesk");
    copyGameData(folder / "share/vesk");
    return {folder / "bin/vesk",
            folder / "player/vesk/sprites-credits.vsk.un",
            {"XDG_DATA_HOME=" + (folder / "player").string()},
            {}};
}

// The build's program looks for its data in ../share/vesk, which the build never makes.
ProgramWithoutData programWithoutData(const std::filesystem::path&) {
    const std::filesystem::path program = VESK_PROGRAM;
    return {program, program.parent_path().parent_path() / "share/vesk"};
}
