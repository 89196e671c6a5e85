/*
 * Builds sounds sample by sample in a signal that the caller owns. addTone and addNoise first have
 * reserveSpan lengthen the signal where needed, then add to what is already there, so sounds may
 * overlap. The sums can pass 1, so scaleToPeak belongs after the last sound is mixed, and toPcm16
 * comes at the end.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "SoundNoise.h"

namespace synth {

namespace {

// Harmonics above this are dropped: at our rate anything higher only folds back as noise.
constexpr double highestHarmonicHz = 0.45 * sampleRate;

// A new shape needs a case both here and in harmonicWeight; without them it would fall through to
// weight 0 and be silent.
int highestHarmonic(Wave wave) {
    switch (wave) {
    case Wave::sine:
        return 1;
    case Wave::triangle:
        return 9;
    case Wave::softSquare:
        return 7;
    case Wave::saw:
        return 8;
    }
    return 1;
}

double harmonicWeight(Wave wave, int n) {
    switch (wave) {
    case Wave::sine:
        return n == 1 ? 1.0 : 0.0;
    case Wave::triangle:
        // The sign alternates over the odd harmonics: 1, -1/9, 1/25, -1/49. That lines up their
        // peaks at a quarter cycle, where the sum is about 1.18.
        return n % 2 == 0 ? 0.0 : ((n / 2) % 2 == 0 ? 1.0 : -1.0) / (n * n);
    case Wave::softSquare:
        return n % 2 == 0 ? 0.0 : 1.0 / n;
    case Wave::saw:
        return 1.0 / n;
    }
    return 0.0;
}

// The samples a sound starting at `start` seconds and lasting `length` covers, growing the
// signal to hold them.
std::size_t reserveSpan(Signal& signal, double start, double length, std::size_t& first) {
    // `start` must not be negative, as the result is an unsigned index.
    first = static_cast<std::size_t>(std::lround(start * sampleRate));
    const auto count = static_cast<std::size_t>(std::lround(length * sampleRate));
    if (signal.size() < first + count)
        signal.resize(first + count, 0.0f);
    return count;
}

double glide(double from, double to, double fraction) {
    // Equal times give equal musical steps: halfway from 320 to 720 Hz is 480, not 520. Both ends
    // must be above zero.
    return from * std::pow(to / from, fraction);
}

} // namespace

double noteHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

Signal silence(double seconds) {
    return Signal(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0.0f);
}

double waveValue(Wave wave, double phase, double hz) {
    double value = 0.0;
    // A 3000 Hz saw keeps three harmonics, because the fourth at 12000 Hz lies over the 9922.5 Hz
    // limit.
    for (int n = 1; n <= highestHarmonic(wave) && n * hz < highestHarmonicHz; ++n)
        value += harmonicWeight(wave, n) * std::sin(twoPi * n * phase);
    return value;
}

double envelope(double t, double length, double attack, double decay, double release) {
    double level = 1.0;
    // Raised-cosine ramps: smooth at both ends, so neither edge clicks.
    if (attack > 0 && t < attack)
        level *= 0.5 - 0.5 * std::cos(t / attack * twoPi / 2);
    // The fall starts at time 0, not after the attack, and leaves about 37 percent after `decay`
    // seconds. The three factors multiply, so overlapping ramps are allowed.
    if (decay > 0)
        level *= std::exp(-t / decay);
    const double untilEnd = length - t;
    if (release > 0 && untilEnd < release)
        level *= untilEnd <= 0 ? 0.0 : 0.5 - 0.5 * std::cos(untilEnd / release * twoPi / 2);
    return level;
}

void addTone(Signal& signal, const Tone& tone) {
    std::size_t first = 0;
    const std::size_t count = reserveSpan(signal, tone.start, tone.length, first);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double hz = glide(tone.fromHz, tone.toHz, t / tone.length);
        if (tone.vibratoHz > 0)
            hz *= std::pow(2.0, tone.vibratoSemitones / 12 * std::sin(twoPi * tone.vibratoHz * t));
        const double level =
            tone.level * envelope(t, tone.length, tone.attack, tone.decay, tone.release);
        signal[first + i] += static_cast<float>(level * waveValue(tone.wave, phase, hz));
        // Phase is summed step by step because the pitch may change with every sample; working it
        // out from hz * t would bend the glide. Dropping whole cycles changes nothing, as
        // harmonics are whole multiples.
        phase += hz / sampleRate;
        phase -= std::floor(phase);
    }
}

void addNoise(Signal& signal, const Noise& noise) {
    std::size_t first = 0;
    const std::size_t count = reserveSpan(signal, noise.start, noise.length, first);
    // A new generator per call makes equal seeds give equal noise, whatever was mixed before.
    SoundNoise source(noise.seed);
    double low = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double cutoff = glide(noise.fromCutoffHz, noise.toCutoffHz, t / noise.length);
        const double x = source.next();
        // One-pole low-pass: `low` moves part of the way to each new sample, about 68 percent at a
        // 4000 Hz cut-off. Subtracting it from the input leaves the high part.
        low += (1.0 - std::exp(-twoPi * cutoff / sampleRate)) * (x - low);
        const double filtered = noise.highPass ? x - low : low;
        const double level =
            noise.level * envelope(t, noise.length, noise.attack, noise.decay, noise.release);
        signal[first + i] += static_cast<float>(level * filtered);
    }
}

void scaleToPeak(Signal& signal, double peak) {
    float loudest = 0.0f;
    for (float sample : signal)
        loudest = std::max(loudest, std::fabs(sample));
    // A silent or empty signal has no peak to divide by and stays as it is.
    if (loudest == 0.0f)
        return;
    const auto factor = static_cast<float>(peak / loudest);
    for (float& sample : signal)
        sample *= factor;
}

std::vector<std::int16_t> toPcm16(const Signal& signal) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(signal.size());
    for (float sample : signal) {
        const long value = std::lround(static_cast<double>(sample) * 32767.0);
        // Clamping comes before the narrowing cast, so a sample of 1.2 (39320) becomes 32767
        // instead of wrapping round to a negative value.
        pcm.push_back(static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L)));
    }
    return pcm;
}

} // namespace synth
