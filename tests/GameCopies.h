#pragma once

// Copies of the game at work at the same moment, as when a player starts it twice: each copy is
// a process of the tests' own program, started in the test's folder to run one task there and
// end (TestMain.cpp hands it the task before any test runs). The copies keep in step with
// waitForEveryCopy, so that what each does next starts in all of them at once.

#include <gtest/gtest.h>

#include <optional>

// What one copy does: given its number (0 ..) and how many copies run; false when something it
// checked did not hold, which it says on stderr.
using CopyTask = bool (*)(int copy, int copies);

// A task known to the copies under its name. Made as a constant at namespace scope, so that
// every process of the tests' program knows it before main:
//   const KnownCopyTask savingScores("saving scores", saveScores);
struct KnownCopyTask {
    KnownCopyTask(const char* name, CopyTask task);
    const char* name;
};

// Runs the task in `copies` processes at once and waits for every one; a failure names each copy
// that failed and what it said.
testing::AssertionResult runCopies(const KnownCopyTask& task, int copies);

// In a copy: returns once every copy has called it with this step. Steps count up from 0.
void waitForEveryCopy(int step);

// For main: when the arguments ask for a copy's task, runs it and gives the process's exit code.
std::optional<int> runCopyTaskIfAsked(int argc, char** argv);
