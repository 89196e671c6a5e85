#pragma once

#include <cstdint>

// The frame's timed states: the focus flash, the colour ripple and title rings, the title
// music request and the ball-spawn schedule. They live for the whole run; a new game does not
// reset them.
struct TimedEffects {
    std::int32_t flashState = 0;
    std::uint32_t flashEndTick = 0;
    std::int32_t rippleState = 0;
    std::uint32_t rippleEndTick = 0;
    // Only ever grow: after long enough on the title screen they wrap round (modulo 2^32).
    std::uint32_t rippleRed = 0;
    std::uint32_t rippleGreen = 0;
    std::uint32_t rippleBlue = 0;
    std::uint32_t titleRippleTick = 0;
    bool introStarted = false;
    std::uint32_t nextSpawnTick = 0;
};

TimedEffects& timedEffects();
void resetTimedEffects();
