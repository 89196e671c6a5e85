#include "platform/MainLoop.h"

#include "platform/Clock.h"

#include <emscripten.h>

#include <algorithm>

namespace platform {
namespace {

MainLoop running;
bool looping = false;

void finish() {
    emscripten_cancel_main_loop();
    looping = false;
    programEnded(running.end());
}

// The browser's timer counts from the start of this task, so the wait is measured from there:
// the next pass comes when the next frame is due.
void onePass() {
    const std::uint32_t start = ticks();
    running.pass();
    if (running.finished()) {
        finish();
        return;
    }
    const auto wait = static_cast<std::int32_t>(running.nextFrameTick() - start);
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, std::clamp(wait, 0, 1000));
}

} // namespace

// The page may reload as soon as it hears of the end, so it hears once the player's files have
// reached the browser's storage.
int programEnded(int exitCode) {
    EM_ASM(
        {
            FS.syncfs(
                false, function(error) {
                    if (error)
                        err("Couldn't store the player's files: " + error);
                    if (Module["onGameEnd"])
                        Module["onGameEnd"]($0);
                });
        },
        exitCode);
    return exitCode;
}

int runMainLoop(const MainLoop& loop) {
    running = loop;
    looping = true;
    // Simulating an endless loop unwinds this call: nothing after it runs, and the game's
    // state must live outside the caller's stack.
    emscripten_set_main_loop(onePass, 0, 1);
    return 0;
}

} // namespace platform

// The page calls this when it is closed or reloaded: no further pass will come, so the
// shut-down runs now.
extern "C" EMSCRIPTEN_KEEPALIVE void vesk_end() {
    if (platform::looping)
        platform::finish();
}
