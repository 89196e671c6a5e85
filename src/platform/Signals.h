#pragma once

// SIGINT (Ctrl+C) and SIGTERM (a desktop logging out, kill) end the game the way closing the
// window does. SDL's own handler for them pushes a quit event from inside the signal, and when
// the signal lands while the event queue is locked the game hangs for good; ours only raises a
// flag that the main loop reads.
namespace platform {

// Takes both signals over from SDL: call right after SDL_Init, which installs its own.
void catchQuitSignals();

// Gives the signals back to the handlers catchQuitSignals found (call before SDL_Quit, which
// then restores the system's defaults) and lowers the flag.
void releaseQuitSignals();

// True once either signal has arrived since catchQuitSignals.
bool quitSignalled();

} // namespace platform
