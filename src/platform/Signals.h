#pragma once

// The ways the system asks the game to end, besides closing its window, end it the way closing
// the window does: they only raise a flag that the main loop reads after the pass's events, and
// the loop's own shut-down deletes the unpacked copies and exits with 0.
//
// On POSIX systems these are SIGINT (Ctrl+C), SIGTERM (a desktop logging out, kill) and SIGHUP
// (the terminal closing). SDL's own handler for the first two pushes a quit event from inside
// the signal, and when the signal lands while the event queue is locked the game hangs for good.
// A quit signal the game was started with ignored (a script's background job ignores SIGINT,
// nohup SIGHUP) stays ignored, as SDL leaves it. SIGXFSZ is
// ignored for the whole run: a file that outgrows the file-size limit then fails to be written,
// which the game handles like a full disk, instead of killing it halfway through a write.
//
// On Windows they are Ctrl+C and Ctrl+Break in a console, and the console closing, the user
// logging off or the machine shutting down. For the last three the system kills the program as
// soon as its handler returns, so the handler waits for the main loop's shut-down to end the
// program instead.
namespace platform {

// Takes the quit requests over from SDL: call right after SDL_Init, which installs its own
// handler for each quit signal that is not ignored.
void takeSignals();

// Gives every handler back to the one takeSignals found (call before SDL_Quit, which then
// restores the defaults where it put its own handler), lowers the flag and stops watching the
// window's session.
void releaseSignals();

// True once a quit request has arrived since the signals were last released (or ever).
bool quitSignalled();

// The game's window as a source of quit requests, where the system needs the game's help.
// On Windows Alt+F4 closes the window (SDL alone would take it as a key), and a desktop session
// that ends may kill the program as soon as the window has answered: there `cleanUp` runs in
// that answer, and the program ends with exit code 0. Call once the video mode is set, and after
// every new mode; without a window (the dummy driver), and on POSIX systems, where a session's
// end is a quit signal like any other, nothing is watched.
void watchGameWindow(void (*cleanUp)());

} // namespace platform
