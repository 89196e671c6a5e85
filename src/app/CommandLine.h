#pragma once

#include "platform/Folders.h"
#include "platform/Window.h"

#include <string>

// What the player asked for on the command line. Every argument is checked before any is acted
// on, so a mistyped one never starts the game.
enum class Request { play, help, version, wrong };

struct CommandLine {
    Request request = Request::play;
    platform::WindowRequest window;
    // What was wrong, when the request is wrong: one line without its end.
    std::string problem;
};

// sysexits' EX_USAGE: the command line was wrong.
constexpr int badUsage = 64;

CommandLine readCommandLine(int argc, char** argv);

// The problem and the usage, on stderr (and in a box where nothing reads it).
void printProblem(const CommandLine& line);

// The usage, the options, the keys and where the game's files are (or why they were not found).
void printHelp(const platform::FolderSearch& search);

void printVersion();
