// The real program's command line. The video and audio drivers named here do not exist, so a
// run that started SDL at all would end with SDL's failure instead of the answer expected.

#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Answer {
    int code = -1;
    std::string out;
    std::string errors;
};

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the program in the current folder with `arguments`, to its end.
Answer ask(const std::string& arguments) {
    const std::string command = "SDL_VIDEODRIVER=none-such SDL_AUDIODRIVER=none-such " +
                                std::string(VESK_PROGRAM) + " " + arguments +
                                " >out.txt 2>errors.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText("out.txt"),
            fileText("errors.txt")};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(CommandLine, VersionIsTheBuildsOwn) {
    const Answer answer = ask("--version");
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.out, "vesk " VESK_VERSION "\n");
    EXPECT_EQ(answer.errors, "");
}

TEST(CommandLine, HelpShowsUsageKeysAndWhereTheFilesAre) {
    copyGameData();
    const std::string here = fs::current_path().string();
    const Answer answer = ask("--help");
    EXPECT_EQ(answer.code, 0) << answer.errors;
    EXPECT_EQ(answer.errors, "");
    EXPECT_EQ(answer.out.rfind("Usage: vesk [--help] [--version]\n", 0), 0u) << answer.out;
    for (const char* part : {"--version", "Tab", "Escape", "F1"})
        EXPECT_TRUE(contains(answer.out, part)) << part;
    EXPECT_TRUE(contains(answer.out, "pictures and sounds:        " + here + "\n")) << answer.out;
    EXPECT_TRUE(contains(answer.out, "highscore.vsk and ach.vsk:  " + here + "\n")) << answer.out;
    EXPECT_FALSE(fs::exists("sprites/credits.vsk.un")); // nothing was started
}

TEST(CommandLine, HelpWithoutDataSaysWhereItLooked) {
    const Answer answer = ask("--help");
    EXPECT_EQ(answer.code, 0);
    EXPECT_TRUE(contains(answer.out, "Couldn't find the game's data")) << answer.out;
    EXPECT_TRUE(contains(answer.out, fs::current_path().string())) << answer.out;
}

TEST(CommandLine, AnythingUnknownPrintsTheUsageAndStartsNothing) {
    copyGameData();
    for (const char* arguments : {"--scale", "-h", "level1", "--help --nonsense", "''"}) {
        const Answer answer = ask(arguments);
        EXPECT_EQ(answer.code, 64) << arguments;
        EXPECT_EQ(answer.out, "") << arguments;
        EXPECT_TRUE(contains(answer.errors, "Usage: vesk [--help] [--version]\n"))
            << arguments << ": " << answer.errors;
    }
    EXPECT_FALSE(fs::exists("sprites/credits.vsk.un"));
}

// Without its data the game says what it looked for and where, before SDL starts.
TEST(CommandLine, NoDataAnywhereEndsWithOneLineAndCodeThree) {
    const Answer answer = ask("");
    EXPECT_EQ(answer.code, 3);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(
        answer.errors.rfind("Couldn't find the game's data (the folders sprites and sound) in " +
                                fs::current_path().string() + ", ",
                            0),
        0u)
        << answer.errors;
    const fs::path besideProgram = fs::path(VESK_RUN_DIR).parent_path() / "share/vesk";
    EXPECT_TRUE(contains(answer.errors, besideProgram.string())) << answer.errors;
    EXPECT_EQ(std::count(answer.errors.begin(), answer.errors.end(), '\n'), 1);
}

} // namespace
