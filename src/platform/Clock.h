#pragma once

#include <cstdint>
#include <ctime>

// The one source of time for the whole game. In play it reads SDL's tick counter and the
// wall clock; a test switches it to a manual clock that moves only when told to, so every
// timed rule can be stepped exactly. There is no hidden start time: the manual clock holds
// exactly the value it was last given.
namespace platform {

// Milliseconds since SDL was initialised (SDL_GetTicks in play), less the time the main loop
// stood still on purpose (see MainLoop.h).
std::uint32_t ticks();

// Whole seconds since 1970-01-01 00:00 UTC (the C library's time() in play).
std::time_t wallSeconds();

// Manual clock for tests. `stepPerRead` is added after every read of ticks(), so loops that
// wait for time to pass (the seed pool's draw) still end.
void useManualClock(std::uint32_t startTicks, std::uint32_t stepPerRead = 0);
void setTicks(std::uint32_t now);
void advanceTicks(std::uint32_t ms);
void setWallSeconds(std::time_t seconds);
// Back to SDL's ticks and the real wall clock.
void useRealClock();

} // namespace platform
