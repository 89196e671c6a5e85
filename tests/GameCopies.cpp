/*
 * Starts the tests' own program once for each copy, with arguments that name a task, and judges
 * the task by the exit codes. In the child, main hands those arguments to runCopyTaskIfAsked,
 * which sets the role and then runs the task found by name. The copies meet through empty files in
 * one folder, which runCopies makes before it starts the first of them.
 */
#include "GameCopies.h"

#include "ProgramRun.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const copyOption = "--vesk-copy";
const fs::path stepsFolder = "copy-steps";

// Built on first use, because KnownCopyTask constants in other source files register before main,
// in no order to rely on.
std::map<std::string, CopyTask>& tasks() {
    static std::map<std::string, CopyTask> known;
    return known;
}

// Who this process is, once it runs as a copy.
struct Role {
    int copy = 0;
    int copies = 1;
};

Role& role() {
    static Role current;
    return current;
}

// Nothing here removes these files, so a step number used again in the same folder would not wait.
fs::path stepFile(int step, int copy) {
    return stepsFolder / (std::to_string(step) + "-" + std::to_string(copy));
}

} // namespace

KnownCopyTask::KnownCopyTask(const char* taskName, CopyTask task) : name(taskName) {
    tasks()[name] = task;
}

testing::AssertionResult runCopies(const KnownCopyTask& task, int copies) {
    fs::create_directory(stepsFolder);
    std::vector<std::unique_ptr<ProgramRun>> runs;
    for (int copy = 0; copy < copies; ++copy) {
        ProgramSetup setup;
        setup.program = VESK_TESTS_PROGRAM;
        setup.arguments = {copyOption, task.name, std::to_string(copy), std::to_string(copies)};
        runs.push_back(std::make_unique<ProgramRun>(setup));
    }
    testing::AssertionResult result = testing::AssertionSuccess();
    // Waiting begins only when all copies run: copy 0 cannot pass a step until copy 1 reaches it.
    for (int copy = 0; copy < copies; ++copy) {
        const ProgramOutcome outcome = runs[copy]->finish();
        if (outcome.exited && outcome.code == 0)
            continue;
        if (result)
            result = testing::AssertionFailure();
        result << "copy " << copy << " of " << copies << " " << task.name
               << (outcome.exited ? " failed (exit code " + std::to_string(outcome.code) + ")"
                                  : std::string(" never ended"))
               << ":\n"
               << outcome.errors;
    }
    return result;
}

// Waits without sleeping: a copy that slept would start its next step late, and the copies
// would no longer meet.
void waitForEveryCopy(int step) {
    std::ofstream(stepFile(step, role().copy));
    for (int other = 0; other < role().copies; ++other)
        while (!fs::exists(stepFile(step, other)))
            std::this_thread::yield();
}

std::optional<int> runCopyTaskIfAsked(int argc, char** argv) {
    if (argc != 5 || std::strcmp(argv[1], copyOption) != 0)
        return std::nullopt;
    const auto task = tasks().find(argv[2]);
    if (task == tasks().end())
        return 2;
    // Set before the task runs, since waitForEveryCopy reads it.
    role() = {std::atoi(argv[3]), std::atoi(argv[4])};
    return task->second(role().copy, role().copies) ? 0 : 1;
}
