#pragma once

#include <cstdint>

// The game's one pseudo-random generator: the classic linear congruential recurrence
// state ← state × 214013 + 2531011 (mod 2^32), each draw bits 16..30 of the new state (0..32767).
class RandomGenerator {
  public:
    std::uint32_t state = 1;

    int rand();
    void srand(std::uint32_t seed);
};

// The generator every random decision of the game draws from.
RandomGenerator& generator();

// a + (one draw mod (b − a)): a value in a..b−1. An empty range (b ≤ a) gives a, without a
// draw.
int randomBetween(int a, int b);
