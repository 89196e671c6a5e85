// The browser's game is a page, not a program: Node, which runs these tests, cannot start it,
// and the tests run without processes of their own (Emscripten has neither fork nor exec). Every
// test that starts the program skips on programsMissing(); one that started it all the same
// fails here with that reason.
#include "ProgramRun.h"

#include <gtest/gtest.h>

std::string programsMissing() {
    return "the browser's game is a page that only a browser starts, and the tests under Node "
           "start no processes";
}

std::string startLimitsMissing() {
    return programsMissing();
}

std::vector<QuitRequest> quitRequests() {
    return {};
}

struct ProgramRun::Process {};

std::vector<std::string> ProgramRun::ownEnvironment() {
    return {};
}

std::vector<std::string> ProgramRun::privateFolderEntries(const std::string&) {
    return {};
}

ProgramRun::ProgramRun(const ProgramSetup&) : process_(std::make_unique<Process>()) {
    ADD_FAILURE() << programsMissing();
}

ProgramRun::~ProgramRun() = default;

bool ProgramRun::running() const {
    return false;
}

std::chrono::nanoseconds ProgramRun::processorTime() const {
    return {};
}

bool ProgramRun::signal(int) {
    return false;
}

ProgramOutcome ProgramRun::finish() {
    return {};
}
