#include "random/Random.h"

#include <cstdint>

int RandomGenerator::rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void RandomGenerator::srand(std::uint32_t seed) {
    state = seed;
}

RandomGenerator& generator() {
    static RandomGenerator instance;
    return instance;
}

int randomBetween(int a, int b) {
    // An empty range has only its lower bound to give; drawing for it would divide by zero
    // (or by a negative span), and leaving the generator alone keeps every later draw as it was.
    if (b <= a)
        return a;
    // Wide arithmetic so that a span over half the int range cannot overflow.
    const std::int64_t span = static_cast<std::int64_t>(b) - a;
    return static_cast<int>(a + generator().rand() % span);
}
