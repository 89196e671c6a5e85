#pragma once

#include "platform/Window.h"

#include <SDL.h>

#include <cstdint>

// The gate that lets a frame be composed 30 times per second. Closed until setRate. The tick
// counter wraps after 49.7 days, so every value of nextTick, 0 included, is a real tick.
struct FrameTimer {
    std::int32_t interval = 0;
    std::uint32_t nextTick = 0;
    bool set = false;

    void setRate(std::int32_t rate);
    bool due();
};

// The shell's globals.
extern SDL_Surface* screen;
extern SDL_Rect screenRect;
extern SDL_Joystick* joystick;
extern std::int32_t quitRequested;
extern FrameTimer frameTimer;

// The two halves of a pass of the main loop. The first pumps the seed pool and composes a frame
// if one is due; the second routes every pending event (F11 switches the window between
// windowed and fullscreen instead), and a quit signal then counts as a closed window.
void composeDueFrame();
void routePendingEvents();

// One pass as the desktop runs it: the frame, then the events.
void runPass();

// Removes the unpacked copies that packed pictures leave beside them, and those that had to go
// to a temporary folder; missing files are fine.
void deleteUnpackedFiles();

// The game itself, with its files in the folders chosen, in the window asked for: start-up, the
// main loop, shut-down. Returns the process's exit code.
int runGame(const platform::WindowRequest& window = {});

// The program as started from the command line: answers --help and --version, or reads the
// window's options, finds the game's folders and runs the game. Returns the process's exit
// code.
int runProgram(int argc, char** argv);
