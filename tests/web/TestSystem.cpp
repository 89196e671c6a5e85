#include "TestSystem.h"

#include "ProgramRun.h"

#include <emscripten.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

// Emscripten's mkfifo makes a regular file in the real file system.
bool makeFifo(const std::string&) {
    return false;
}

// Emscripten's getuid is always 0: the file system's user is Node's.
bool runningAsRoot() {
    return EM_ASM_INT({ return process.getuid() == 0; }) != 0;
}

// The page's main loop hands the thread back to the browser after every pass (see
// src/platform/web/MainLoop.cpp), and the game's end reaches the page, never runGame's caller.
std::string mainLoopMissing() {
    return "the browser's main loop returns to the page between passes, not to runGame's caller";
}

// SDL for the browser has no threads: the page's audio asks for samples between the passes of
// the page's loop, never while a test waits.
std::string audioThreadMissing() {
    return "SDL for the browser mixes only when the page's audio asks for samples, never while "
           "a test waits";
}

namespace {

// A standard stream's writes, sent to a temporary file while the capture lasts.
struct Capture {
    int file = -1;
    std::string path;
};

Capture captures[3];

// Emscripten's dup opens a stream's file again by its name, which stdout and stderr have not, so
// GoogleTest's capture cannot copy them. Each stream writes through one of Node's own file
// descriptors instead, and the capture lends it the temporary file's for a while: swapped once
// at the start and once more at the end.
void swapNodeDescriptors(int stream, int file) {
    EM_ASM(
        {
            var stream = FS.getStream($0);
            var file = FS.getStream($1);
            var kept = stream.nfd;
            stream.nfd = file.nfd;
            file.nfd = kept;
        },
        stream, file);
}

void startCapture(int stream) {
    std::fflush(nullptr);
    Capture& capture = captures[stream];
    capture.path = (std::filesystem::temp_directory_path() / "vesk-captured-XXXXXX").string();
    capture.file = mkstemp(capture.path.data());
    swapNodeDescriptors(stream, capture.file);
}

std::string endCapture(int stream) {
    std::fflush(nullptr);
    Capture& capture = captures[stream];
    swapNodeDescriptors(stream, capture.file);
    close(capture.file);
    std::ifstream in(capture.path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::remove(capture.path.c_str());
    return text;
}

} // namespace

void captureStderr() {
    startCapture(STDERR_FILENO);
}

std::string capturedStderr() {
    return endCapture(STDERR_FILENO);
}

void captureStdout() {
    startCapture(STDOUT_FILENO);
}

std::string capturedStdout() {
    return endCapture(STDOUT_FILENO);
}

// Only the tests that start the program install it.
InstalledGame installGame(const std::filesystem::path&) {
    ADD_FAILURE() << programsMissing();
    return {};
}

ProgramWithoutData programWithoutData(const std::filesystem::path&) {
    ADD_FAILURE() << programsMissing();
    return {};
}
