#pragma once

#include <cstdint>

// Keeps the generator moving while the game runs: at irregular moments (every 100..499 ms) it
// refreshes one of 1000 stored random numbers and reseeds the generator from the wall clock,
// the tick counter or the pool itself.
class SeedPool {
  public:
    static constexpr int size = 1000;

    std::int32_t entries[size] = {};
    std::int32_t refillIndex = 0;
    std::uint32_t reseedInterval = 0;
    std::uint32_t lastReseedTick = 0;
    std::uint32_t drawStartTick = 0;

    // Called at the top of every pass of the main loop.
    void pump();
    // A non-zero entry picked at random, or a fresh draw when none turns up within 100 ms.
    std::int32_t drawFromPool();
};

// The pool the main loop pumps.
SeedPool& seedPool();
