#pragma once

// SIGINT (Ctrl+C) and SIGTERM (a desktop logging out, kill) end the game the way closing the
// window does. SDL's own handler for them pushes a quit event from inside the signal, and when
// the signal lands while the event queue is locked the game hangs for good; ours only raises a
// flag that the main loop reads. A quit signal the game was started with ignored (a script's
// background job ignores SIGINT) stays ignored, as SDL leaves it.
//
// SIGXFSZ is ignored for the whole run: a file that outgrows the file-size limit then fails to
// be written, which the game handles like a full disk, instead of killing it halfway through a
// write.
namespace platform {

// Takes the signals over from SDL: call right after SDL_Init, which installs its own handler
// for each quit signal that is not ignored.
void takeSignals();

// Gives every signal back to the handler takeSignals found (call before SDL_Quit, which then
// restores the defaults where it put its own handler) and lowers the flag.
void releaseSignals();

// True once a quit signal has arrived since the signals were last released (or ever).
bool quitSignalled();

} // namespace platform
