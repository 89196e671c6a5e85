#pragma once

// The real program, started the way a player, a desktop or a script starts it, from the test's
// own folder: its arguments, its environment, another user, signals ignored or a file-size limit
// at the start; its output captured, and it is ended the way a terminal or a desktop ends it.

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// A whole file's bytes; "" when it cannot be read.
std::string fileText(const std::filesystem::path& path);

struct ProgramSetup {
    std::vector<std::string> arguments;
    // "NAME=value" entries laid over the test's own environment, after the dummy drivers and a
    // TMPDIR of the run's own (ProgramRun::temporaryFolder).
    std::vector<std::string> environment;
    // Empty: the build's program. Run as the ordinary user, a copy of it in the test's folder,
    // since the build's folder may lie where that user cannot go.
    std::string program;
    // "nobody" when the tests run as root, so that permission bits count; no change otherwise.
    bool asOrdinaryUser = false;
    // Every other signal starts at its default, whatever the test process was started with.
    std::vector<int> ignoredSignals;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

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

    // The TMPDIR the program is given: "tmp" in the current folder, where a copy it cannot put
    // beside its packed picture goes.
    static std::filesystem::path temporaryFolder();

    // Waits until the game plays: its world is built (the credits copy exists at `copy`, or
    // another has gone to the temporary folder) and its main thread has worked on for a
    // while after that, which only the main loop does. False if the program ended first.
    bool waitUntilPlaying(const std::filesystem::path& copy = "sprites/credits.vsk.un");

    // True when the program is still running after its main thread has worked on for a while,
    // as in waitUntilPlaying; false as soon as it ends.
    bool keepsPlaying();

    void signal(int number);

    // Waits for the end (killing a program that never ends) and collects its output.
    ProgramOutcome finish();

  private:
    bool running() const;
    long processorTicks() const;

    pid_t pid_ = -1;
    int out_ = -1;
    int errors_ = -1;
};

// Runs the program to its end.
ProgramOutcome runToEnd(const ProgramSetup& setup);
