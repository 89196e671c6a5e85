#pragma once

#include <cstdint>
#include <vector>

#include "SoundBytes.h"

// A RIFF WAVE file of mono signed 16-bit PCM at the given rate.
soundbytes::Bytes encodeWav(const std::vector<std::int16_t>& samples, int sampleRate);
