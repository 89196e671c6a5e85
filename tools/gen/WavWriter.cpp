/*
 * Builds the whole file in memory: a 44-byte header, then the samples.
 */
#include "WavWriter.h"

using namespace soundbytes;

soundbytes::Bytes encodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    constexpr unsigned channels = 1;
    constexpr unsigned bytesPerSample = 2;
    // Two bytes per sample keep this even, so the data chunk needs no pad byte.
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    Bytes out;
    putText(out, "RIFF", 4);
    // Bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then the
    // samples; three samples give 42.
    putU32(out, 36 + dataSize);
    putText(out, "WAVE", 4);
    putText(out, "fmt ", 4);
    putU32(out, 16);
    putU16(out, 1); // plain PCM
    putU16(out, channels);
    putU32(out, static_cast<std::uint32_t>(sampleRate));
    putU32(out, static_cast<std::uint32_t>(sampleRate) * channels * bytesPerSample);
    putU16(out, channels * bytesPerSample);
    putU16(out, bytesPerSample * 8);
    putText(out, "data", 4);
    putU32(out, dataSize);
    for (std::int16_t sample : samples)
        putU16(out, static_cast<std::uint16_t>(sample));
    return out;
}
