#pragma once

#include <cstdint>

// White noise from a seeded xorshift generator of our own, so every generated sound is the
// same, byte for byte, on every run and every machine.
class SoundNoise {
  public:
    explicit SoundNoise(std::uint32_t seed);

    // The next sample, evenly spread over [-1, 1).
    float next();

  private:
    std::uint32_t state_;
};
