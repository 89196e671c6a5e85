// The real program's command line. The video and audio drivers that ask() names do not exist,
// so a run that started SDL at all would end with SDL's failure instead of the answer expected;
// only the runs that play the game get the dummy drivers.

#include "ProgramRun.h"
#include "TestSystem.h"
#include "WorldFixture.h"

#include "app/CommandLine.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Arguments = std::vector<std::string>;

// Runs the program (by default the build's) in the current folder with `arguments`, to its end.
ProgramOutcome ask(const Arguments& arguments, const fs::path& program = {}) {
    ProgramSetup setup;
    setup.arguments = arguments;
    setup.program = program.u8string();
    setup.environment = {"SDL_VIDEODRIVER=none-such", "SDL_AUDIODRIVER=none-such"};
    return runToEnd(setup);
}

// The command line as the real program reads it.
class CommandLineTest : public ProgramStartTest {};

const std::string usage = "Usage: vesk [--help] [--version] [--scale N] [--fullscreen]\n";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(CommandLineTest, VersionIsTheBuildsOwn) {
    const ProgramOutcome answer = ask({"--version"});
    EXPECT_EQ(answer.code, 0);
    EXPECT_EQ(answer.out, "vesk " VESK_VERSION "\n");
    EXPECT_EQ(answer.errors, "");
}

TEST_F(CommandLineTest, HelpShowsUsageKeysAndWhereTheFilesAre) {
    copyGameData();
    const std::string here = fs::current_path().string();
    const ProgramOutcome answer = ask({"--help"});
    EXPECT_EQ(answer.code, 0) << answer.errors;
    EXPECT_EQ(answer.errors, "");
    EXPECT_EQ(answer.out.rfind(usage, 0), 0u) << answer.out;
    for (const char* part :
         {"--version", "--scale N", "--fullscreen", "Tab", "Escape", "F1", "F11"})
        EXPECT_TRUE(contains(answer.out, part)) << part;
    EXPECT_TRUE(contains(answer.out, "pictures and sounds:        " + here + "\n")) << answer.out;
    EXPECT_TRUE(contains(answer.out, "highscore.vsk and ach.vsk:  " + here + "\n")) << answer.out;
    EXPECT_FALSE(fs::exists("sprites/credits.vsk.un")); // nothing was started
}

TEST_F(CommandLineTest, HelpWithoutDataSaysWhereItLooked) {
    const ProgramOutcome answer = ask({"--help"}, programWithoutData("program").program);
    EXPECT_EQ(answer.code, 0);
    EXPECT_TRUE(contains(answer.out, "Couldn't find the game's data")) << answer.out;
    EXPECT_TRUE(contains(answer.out, fs::current_path().string())) << answer.out;
}

// One line that names the problem, then the usage.
TEST_F(CommandLineTest, AnythingUnknownPrintsTheUsageAndStartsNothing) {
    copyGameData();
    const std::string badScale = "vesk: --scale needs a whole number from 1 to 8, not ";
    const struct {
        Arguments arguments;
        std::string problem;
    } cases[] = {
        {{"-h"}, "vesk: unknown argument '-h'"},
        {{"level1"}, "vesk: unknown argument 'level1'"},
        {{"--help", "--nonsense"}, "vesk: unknown argument '--nonsense'"},
        {{""}, "vesk: unknown argument ''"},
        {{"--fullscreen=yes"}, "vesk: unknown argument '--fullscreen=yes'"},
        {{"--scale"}, badScale + "nothing"},
        {{"--scale", "0"}, badScale + "'0'"},
        {{"--scale", "9"}, badScale + "'9'"},
        {{"--scale", "x"}, badScale + "'x'"},
        {{"--scale", "-1"}, badScale + "'-1'"},
        {{"--scale", "2.5"}, badScale + "'2.5'"},
        {{"--scale="}, badScale + "''"},
        {{"--scale=10"}, badScale + "'10'"},
        {{"--help", "--scale", "--version"}, badScale + "'--version'"},
        {{"--scales", "2"}, "vesk: unknown argument '--scales'"},
    };
    for (const auto& c : cases) {
        const ProgramOutcome answer = ask(c.arguments);
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(answer.code, 64) << shown;
        EXPECT_EQ(answer.out, "") << shown;
        EXPECT_EQ(answer.errors, c.problem + "\n" + usage) << shown;
    }
    EXPECT_FALSE(fs::exists("sprites/credits.vsk.un"));
}

// Both spellings of --scale and --fullscreen are read and checked, and then --help or
// --version answers without starting the game; asked for both, the help answers.
TEST_F(CommandLineTest, WindowOptionsAreAcceptedBeforeHelpAndVersion) {
    copyGameData();
    const std::string version = "vesk " VESK_VERSION "\n";
    const struct {
        Arguments arguments;
        bool help;
    } cases[] = {
        {{"--scale", "8", "--help"}, true},
        {{"--scale=1", "--fullscreen", "--help"}, true},
        {{"--fullscreen", "--scale", "2", "--version"}, false},
        {{"--help", "--version"}, true},
        {{"--version", "--help"}, true},
    };
    for (const auto& c : cases) {
        const ProgramOutcome answer = ask(c.arguments);
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(answer.code, 0) << shown;
        EXPECT_EQ(answer.errors, "") << shown;
        if (c.help)
            EXPECT_EQ(answer.out.rfind(usage, 0), 0u) << shown << ": " << answer.out;
        else
            EXPECT_EQ(answer.out, version) << shown;
    }
    EXPECT_FALSE(fs::exists("sprites/credits.vsk.un"));
}

// A pasted page of text is quoted back by its first 40 characters, and a character of several
// bytes is never cut in two.
TEST(CommandLine, ALongArgumentIsQuotedShort) {
    const std::string forty(40, 'x');
    const struct {
        std::string argument;
        std::string problem;
    } cases[] = {
        {std::string(100000, 'x'), "unknown argument '" + forty + "...'"},
        {forty, "unknown argument '" + forty + "'"},
        {std::string(39, 'x') + "\u00e9" + std::string(50, 'x'),
         "unknown argument '" + std::string(39, 'x') + "...'"},
        {"--scale=" + std::string(1000, '9'),
         "--scale needs a whole number from 1 to 8, not '" + std::string(40, '9') + "...'"},
    };
    for (const auto& c : cases) {
        std::string argument = c.argument;
        char* argv[] = {const_cast<char*>("vesk"), argument.data()};
        const CommandLine line = readCommandLine(2, argv);
        EXPECT_EQ(line.request, Request::wrong);
        EXPECT_EQ(line.problem, c.problem) << c.argument.size() << " characters";
    }
}

std::vector<std::string> boxes;
void noteBox(const std::string& text, bool problem) {
    boxes.push_back((problem ? "problem: " : "answer: ") + text);
}

// A message goes where something reads it: the streams here, as for a program started from a
// terminal or a script. No box waits for a click then.
TEST(Messages, GoToTheStreamsThatAreReadAndAskForNoBox) {
    boxes.clear();
    platform::useMessageBox(noteBox);
    captureStdout();
    captureStderr();
    platform::tellAnswer("vesk 1.0.0\n");
    platform::tellProblem("Couldn't set video mode: none\n");
    const std::string errors = capturedStderr();
    const std::string out = capturedStdout();
    platform::useMessageBox(nullptr);
    EXPECT_EQ(out, "vesk 1.0.0\n");
    EXPECT_EQ(errors, "Couldn't set video mode: none\n");
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

// The real game, with the dummy drivers, until it plays; then SIGTERM. Nothing when this
// system cannot ask a game without a window to quit.
std::optional<ProgramOutcome> playUntilTerminated(const Arguments& arguments) {
    ProgramSetup setup;
    setup.arguments = arguments;
    ProgramRun game(setup);
    if (game.waitUntilPlaying() && !game.signal(SIGTERM))
        return std::nullopt;
    return game.finish();
}

// The classic library's dummy driver knows no display size, so fullscreen falls back to the
// window at the scale asked for and says so once; the game goes on. The compatibility
// library's dummy driver has a display of 1024 x 768, where fullscreen opens at scale 1.
TEST_F(CommandLineTest, TheGameRunsScaledAndFallsBackFromFullscreen) {
    copyGameData();
    const struct {
        Arguments arguments;
        std::string errors;
    } cases[] = {
        {{"--scale", "2"}, ""},
        {{"--fullscreen", "--scale=3"},
         compatibilityLibrary()
             ? ""
             : "Couldn't open fullscreen at 0x0 (the display's size is unknown); "
               "using a 1194x1674 window instead\n"},
    };
    for (const auto& c : cases) {
        const std::optional<ProgramOutcome> answer = playUntilTerminated(c.arguments);
        if (!answer)
            GTEST_SKIP() << "nothing here can ask a game without a console or window to quit";
        const std::string shown = testing::PrintToString(c.arguments);
        EXPECT_EQ(answer->code, 0) << shown;
        EXPECT_EQ(answer->errors, c.errors) << shown;
        EXPECT_FALSE(fs::exists("sprites/credits.vsk.un")) << shown;
    }
}

// Without its data the game says what it looked for and where, before SDL starts.
TEST_F(CommandLineTest, NoDataAnywhereEndsWithOneLineAndCodeThree) {
    const ProgramWithoutData game = programWithoutData("program");
    const ProgramOutcome answer = ask({}, game.program);
    EXPECT_EQ(answer.code, 3);
    EXPECT_EQ(answer.out, "");
    // The working folder first, then where the program keeps its data.
    EXPECT_EQ(answer.errors.rfind("Couldn't find the game's data (the folder sprites) in " +
                                      fs::current_path().u8string(),
                                  0),
              0u)
        << answer.errors;
    const fs::path besideProgram = fs::absolute(game.dataBeside).lexically_normal();
    EXPECT_TRUE(contains(answer.errors, besideProgram.u8string())) << answer.errors;
    EXPECT_EQ(std::count(answer.errors.begin(), answer.errors.end(), '\n'), 1);
}

} // namespace
