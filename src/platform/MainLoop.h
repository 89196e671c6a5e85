#pragma once

#include <cstdint>

// The main loop as the system lets it run. On the desktop the game owns its thread and loops
// without pause until it is finished. A browser page owns its thread: the game must hand it
// back after every pass, or the page never draws, takes input or plays sound, so there each pass
// is a task of its own, started when the next frame is due and never sooner.
namespace platform {

// A pass of the loop is its two halves, in the order the system needs: on the desktop a due
// frame first and then the events, as the game always ran; in a browser, whose passes come a
// frame apart, the events first, so that what the player did shows in the very next frame.
struct MainLoop {
    // The seed pool, and a frame when one is due.
    void (*frame)();
    // Every pending event, and a quit signal.
    void (*events)();
    // True once the game is to end.
    bool (*finished)();
    // The shut-down once the loop has ended; returns the program's exit code.
    int (*end)();
    // The tick at which the next frame is due; a loop that yields resumes then.
    std::uint32_t (*nextFrameTick)();
};

// Runs passes until the game is finished, then its shut-down, and returns the exit code. In the
// browser it returns nothing to its caller: its stack is gone with the first yield, and the
// exit code goes to the page through programEnded instead.
int runMainLoop(const MainLoop& loop);

// The program's end with `exitCode`, which main returns. A browser page cannot see a process
// end: there, once the player's files are stored, the page is told (Module.onGameEnd), whether
// the game ended after its main loop or before it ever started.
int programEnded(int exitCode);

// Milliseconds during which the loop stood still on purpose: a browser page that was hidden.
// The game's clock leaves them out, so nothing moves or runs out while nobody looks. Always 0
// on the desktop, which keeps running.
std::uint32_t timeStoodStill();

} // namespace platform
