#pragma once

// The real program, started the way a player, a desktop or a script starts it, from the test's
// own folder: its arguments, its environment and, where the system has them, another user,
// signals ignored or a file-size limit at the start; its output captured, and it is ended the
// way a terminal or a desktop ends it. What differs between the systems lives in
// tests/posix/ProgramRun.cpp, tests/windows/ProgramRun.cpp and tests/web/ProgramRun.cpp.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// A whole file's bytes; "" when it cannot be read.
std::string fileText(const std::filesystem::path& path);

constexpr std::uint64_t noFileSizeLimit = std::numeric_limits<std::uint64_t>::max();

struct ProgramSetup {
    std::vector<std::string> arguments;
    // "NAME=value" entries laid over the test's own environment, after the dummy drivers and a
    // temporary folder of the run's own (ProgramRun::temporaryFolder; on Windows also an
    // application data folder, "appdata" in the current folder).
    std::vector<std::string> environment;
    // Empty: the build's program. Run as the ordinary user, a copy of it in the test's folder,
    // since the build's folder may lie where that user cannot go.
    std::string program;
    // The three below exist on POSIX only (see startLimitsMissing).
    // "nobody" when the tests run as root, so that permission bits count; no change otherwise.
    bool asOrdinaryUser = false;
    // Every other signal starts at its default, whatever the test process was started with.
    std::vector<int> ignoredSignals;
    std::uint64_t fileSizeLimit = noFileSizeLimit;
};

// Why the build's program cannot be started here at all; empty where it can.
std::string programsMissing();

// The tests that start the program: skipped, with the reason, where it cannot be started.
class ProgramStartTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!programsMissing().empty())
            GTEST_SKIP() << programsMissing();
    }
};

// Why the system cannot start a program as another user, with signals ignored or under a
// file-size limit; empty where it can.
std::string startLimitsMissing();

// A way the system asks a running program to quit: the signal given to ProgramRun::signal,
// after the signals the program was started ignoring were sent in vain.
struct QuitRequest {
    std::string what;
    std::vector<int> ignored;
    int ending;
    // Laid over the program's environment so that the request can reach it: on Windows a real
    // window to close.
    std::vector<std::string> environment;
};

// Every such way the system has that a test can send.
std::vector<QuitRequest> quitRequests();

struct ProgramOutcome {
    bool exited = false; // false: killed by a signal, or still running when the wait gave up
    int code = -1;
    std::string out;
    std::string errors;
};

class ProgramRun {
  public:
    // Starts the program in the current folder.
    explicit ProgramRun(const ProgramSetup& setup = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The temporary folder the program is given: "tmp" in the current folder, where a copy it
    // cannot put beside its packed picture goes.
    static std::filesystem::path temporaryFolder();

    // Waits until the game plays: its world is built (the credits copy exists at `copy`, or
    // another has gone to the temporary folder) and its main thread has worked on for a
    // while after that, which only the main loop does. False if the program ended first.
    bool waitUntilPlaying(const std::filesystem::path& copy = "sprites/credits.vsk.un");

    // True when the program is still running after its main thread has worked on for a while,
    // as in waitUntilPlaying; false as soon as it ends.
    bool keepsPlaying();

    // The signal on POSIX; on Windows every number closes the program's window, as the player
    // does (see tests/windows/ProgramRun.cpp). False when it cannot be sent: a Windows program
    // without a window (the dummy video driver makes none), which finish() then ends at once.
    bool signal(int number);

    // Waits for the end (killing a program that never ends) and collects its output.
    ProgramOutcome finish();

  private:
    struct Process;

    // Long enough for a machine busy with other builds; a passing test never waits this long.
    static constexpr std::chrono::seconds patience{60};
    static constexpr std::chrono::milliseconds pollInterval{5};

    // The program's environment: this process's, with the run's own entries laid over it.
    static std::vector<std::string> environmentFor(const ProgramSetup& setup);
    // This process's environment as "NAME=value" entries in UTF-8.
    static std::vector<std::string> ownEnvironment();
    // The entries that keep the program's temporary files in the folder, and whatever else it
    // would write outside the current folder inside it.
    static std::vector<std::string> privateFolderEntries(const std::string& temporary);

    bool running() const;
    // User and system time of the main thread so far.
    std::chrono::nanoseconds processorTime() const;

    std::unique_ptr<Process> process_;
};

// Runs the program to its end.
ProgramOutcome runToEnd(const ProgramSetup& setup);
