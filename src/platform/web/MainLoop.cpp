#include "platform/MainLoop.h"

#include "platform/Clock.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

namespace platform {
namespace {

// The game's halves of a pass and its end, kept from runMainLoop, whose stack is gone.
MainLoop gameLoop;
// True from the loop's start until the game has ended: only then may a pass come.
bool loopStarted = false;

// While the page is hidden the loop stands still; SDL's ticks at the moment it stopped, and
// every stop's length so far.
bool standingStill = false;
std::uint32_t stoodStillSince = 0;
std::uint32_t stoodStill = 0;

void finish() {
    emscripten_cancel_main_loop();
    loopStarted = false;
    programEnded(gameLoop.end());
}

// The browser's timer counts from the start of this task, so the wait is measured from there:
// the next pass comes when the next frame is due.
void onePass() {
    const std::uint32_t start = ticks();
    gameLoop.events();
    gameLoop.frame();
    if (gameLoop.finished()) {
        finish();
        return;
    }
    const auto wait = static_cast<std::int32_t>(gameLoop.nextFrameTick() - start);
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, std::clamp(wait, 0, 1000));
}

} // namespace

// The page may reload as soon as it hears of the end, so it hears once the player's files have
// reached the browser's storage, or once the storage has had a few seconds to answer.
int programEnded(int exitCode) {
    EM_ASM(
        {
            var told = function() {
                if (Module["onGameEnd"])
                    Module["onGameEnd"]($0);
            };
            if (Module["veskStorage"])
                Module["veskStorage"].settled().then(told);
            else
                told();
        },
        exitCode);
    return exitCode;
}

int runMainLoop(const MainLoop& loop) {
    gameLoop = loop;
    loopStarted = true;
    // Simulating an endless loop unwinds this call: nothing after it runs, and the game's
    // state must live outside the caller's stack.
    emscripten_set_main_loop(onePass, 0, 1);
    return 0;
}

std::uint32_t timeStoodStill() {
    return standingStill ? stoodStill + (SDL_GetTicks() - stoodStillSince) : stoodStill;
}

} // namespace platform

// The page calls this when it is closed or reloaded: no further pass will come, so the
// shut-down runs now.
extern "C" EMSCRIPTEN_KEEPALIVE void vesk_end() {
    if (platform::loopStarted)
        platform::finish();
}

// The page calls this when it is hidden and shown again. A hidden page's game stands still:
// no pass comes, and the game's clock stops with it, so that nothing is queued and no timed
// effect runs out while nobody looks. Shown again, it goes on where it was.
extern "C" EMSCRIPTEN_KEEPALIVE void vesk_set_hidden(int hidden) {
    using namespace platform;
    if (!loopStarted || (hidden != 0) == standingStill)
        return;
    if (hidden != 0) {
        emscripten_pause_main_loop();
        stoodStillSince = SDL_GetTicks();
        standingStill = true;
        return;
    }
    stoodStill += SDL_GetTicks() - stoodStillSince;
    standingStill = false;
    emscripten_resume_main_loop();
}
