#include "SoundNoise.h"

// xorshift never leaves zero, so a zero seed is replaced by a fixed odd one.
SoundNoise::SoundNoise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

float SoundNoise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly.
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
}
