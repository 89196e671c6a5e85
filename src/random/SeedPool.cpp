#include "random/SeedPool.h"

#include "platform/Clock.h"
#include "random/Random.h"

namespace {

// The highest index whose entry is empty, or `fallback` when every entry holds a number. Taking
// the highest makes the pool fill from index 999 downwards.
int highestEmptyIndex(const std::int32_t (&entries)[SeedPool::size], int fallback) {
    int found = fallback;
    for (int i = 0; i < SeedPool::size; ++i)
        if (entries[i] == 0)
            found = i;
    return found;
}

} // namespace

void SeedPool::pump() {
    if (platform::ticks() < lastReseedTick + reseedInterval)
        return;

    refillIndex = highestEmptyIndex(entries, refillIndex);
    RandomGenerator& random = generator();
    if (refillIndex != 0) {
        entries[refillIndex] = random.rand();
    } else {
        // Index 0 doubles as "nothing to refill", so the fresh value goes to a random place.
        const int value = random.rand();
        entries[random.rand() % size] = value;
    }

    const int source = random.rand() % 300;
    if (source <= 100)
        random.srand(static_cast<std::uint32_t>(platform::wallSeconds()));
    else if (source <= 200)
        random.srand(platform::ticks());
    else
        random.srand(static_cast<std::uint32_t>(drawFromPool()));

    // Skips ahead by a number of draws that depends on what the pool holds.
    drawFromPool();
    reseedInterval = static_cast<std::uint32_t>(random.rand() % 400 + 100);
    lastReseedTick = platform::ticks();
}

std::int32_t SeedPool::drawFromPool() {
    RandomGenerator& random = generator();
    drawStartTick = platform::ticks();
    for (;;) {
        const std::int32_t value = entries[random.rand() % size];
        if (platform::ticks() >= drawStartTick + 100)
            return random.rand();
        if (value != 0)
            return value;
    }
}

SeedPool& seedPool() {
    static SeedPool instance;
    return instance;
}
