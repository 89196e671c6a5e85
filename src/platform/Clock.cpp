/*
 * Answers tick and wall-time reads from one shared state whose two manual switches are
 * independent, so either clock can be set by hand while the other stays real.
 */
#include "platform/Clock.h"

#include "platform/MainLoop.h"

#include <SDL.h>

namespace platform {
namespace {

struct ClockState {
    bool manual = false;
    std::uint32_t now = 0;
    std::uint32_t stepPerRead = 0;
    bool manualWall = false;
    std::time_t wall = 0;
};

ClockState state;

} // namespace

std::uint32_t ticks() {
    if (!state.manual)
        return SDL_GetTicks() - timeStoodStill();
    const std::uint32_t now = state.now;
    // The step is added after the value is taken: from 100 with step 5, reads give 100, 105, 110.
    state.now += state.stepPerRead;
    return now;
}

std::time_t wallSeconds() {
    return state.manualWall ? state.wall : std::time(nullptr);
}

void useManualClock(std::uint32_t startTicks, std::uint32_t stepPerRead) {
    state.manual = true;
    state.now = startTicks;
    state.stepPerRead = stepPerRead;
}

void setTicks(std::uint32_t now) {
    // Shows in ticks() only in manual mode; a later useManualClock overwrites it.
    state.now = now;
}

void advanceTicks(std::uint32_t ms) {
    state.now += ms;
}

void setWallSeconds(std::time_t seconds) {
    state.manualWall = true;
    state.wall = seconds;
}

void useRealClock() {
    state = ClockState{};
}

} // namespace platform
