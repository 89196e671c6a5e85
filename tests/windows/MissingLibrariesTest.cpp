// A vesk.exe started without the DLLs shipped beside it, as when a player copies it alone out
// of the zip: the program itself names the first one missing and says what to do, instead of
// the system's box about a DLL, and ends as a game without its data does.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build's program as this test sees it: a cross build names it by its path on the build
// machine, which Wine shows as drive Z:.
fs::path buildProgram() {
    const std::string path = VESK_PROGRAM;
    return fs::u8path(path.front() == '/' ? "Z:" + path : path);
}

struct Copied {
    const char* what;
    std::vector<std::string> beside;
    std::string missing;
};

class MissingLibraries : public ProgramStartTest {};

TEST_F(MissingLibraries, ProgramNamesTheFirstMissingDllAndEndsWithAdvice) {
    const std::vector<Copied> cases = {
        {"vesk.exe alone", {}, "SDL.dll"},
        {"SDL.dll beside", {"SDL.dll"}, "libmikmod-3.dll"},
        {"all but SDL_mixer.dll", {"SDL.dll", "libmikmod-3.dll"}, "SDL_mixer.dll"},
    };
    const fs::path shipped = buildProgram().parent_path();
    for (const Copied& c : cases) {
        const fs::path folder = fs::current_path() / c.what;
        fs::create_directory(folder);
        fs::copy_file(buildProgram(), folder / "vesk.exe");
        for (const std::string& dll : c.beside)
            fs::copy_file(shipped / dll, folder / dll);

        ProgramSetup setup;
        setup.program = (folder / "vesk.exe").u8string();
        setup.arguments = {"--version"};
        const ProgramOutcome outcome = runToEnd(setup);

        EXPECT_TRUE(outcome.exited) << c.what;
        EXPECT_EQ(outcome.code, 3) << c.what;
        EXPECT_EQ(outcome.out, "") << c.what;
        EXPECT_EQ(outcome.errors, "Couldn't find " + c.missing +
                                      " beside vesk.exe. Extract the whole zip (the folder Vesk) "
                                      "and start vesk.exe there, or install the game again.\n")
            << c.what;
    }
}

} // namespace
