#include "XmInstruments.h"

#include <cmath>
#include <utility>

#include "SoundSynth.h"
#include "XmWriter.h"

namespace xminstruments {

namespace {

// Loudest sample of every instrument; the pattern volumes balance them.
constexpr double samplePeak = 0.9;

// The sound as a sample that plays in tune, given the pitch it has at its recorded speed.
XmSample tunedSample(synth::Signal sound, double rootHz) {
    synth::scaleToPeak(sound, samplePeak);
    XmSample sample;
    sample.frames = synth::toPcm16(sound);
    const XmTuning tuning = tuningFor(rootHz, synth::sampleRate);
    sample.relativeNote = tuning.relativeNote;
    sample.fineTune = tuning.fineTune;
    return sample;
}

// A harmonic component of a looped wave: `cycles` whole periods per loop.
struct Partial {
    int cycles;
    double level;
};

// A looped sample of `frames` frames made of whole-cycle partials, so the last frame runs into
// the first without a seam, tuned for a fundamental of `fundamentalCycles` per loop.
XmSample loopedSample(std::size_t frames, int fundamentalCycles,
                      const std::vector<Partial>& partials) {
    synth::Signal wave(frames, 0.0f);
    for (std::size_t i = 0; i < frames; ++i) {
        double value = 0.0;
        for (const Partial& partial : partials)
            value += partial.level *
                     std::sin(synth::twoPi * partial.cycles * static_cast<double>(i) / frames);
        wave[i] = static_cast<float>(value);
    }
    XmSample sample = tunedSample(
        std::move(wave), synth::sampleRate * static_cast<double>(fundamentalCycles) / frames);
    sample.loopLength = frames;
    return sample;
}

// A drum, played once at its recorded speed when written as middle C.
XmSample oneShot(synth::Signal sound) {
    return tunedSample(std::move(sound), synth::noteHz(60));
}

XmInstrument named(const char* name, XmSample sample, XmEnvelope volume, int fadeout) {
    XmInstrument instrument;
    instrument.name = name;
    instrument.sample = std::move(sample);
    instrument.volume = std::move(volume);
    instrument.fadeout = fadeout;
    return instrument;
}

} // namespace

XmInstrument lead() {
    // 32 cycles of 64 frames; gentle upper harmonics give it a flute-like body.
    XmInstrument instrument =
        named("lead",
              loopedSample(2048, 32, {{32, 1.0}, {64, 0.3}, {96, 0.16}, {128, 0.07}, {160, 0.04}}),
              XmEnvelope{{{0, 0}, {3, 64}, {10, 50}, {24, 0}}, 2}, 1024);
    instrument.vibratoSweep = 48;
    instrument.vibratoDepth = 3;
    instrument.vibratoRate = 10;
    return instrument;
}

XmInstrument bell() {
    // The fundamental with a ring two octaves up: a music-box glass tone.
    return named("bell", loopedSample(2048, 32, {{32, 1.0}, {64, 0.1}, {96, 0.05}, {128, 0.3}}),
                 XmEnvelope{{{0, 0}, {1, 64}, {8, 28}, {30, 10}, {70, 0}}, -1}, 512);
}

XmInstrument pad() {
    // A soft wave whose overtones are doubled a little sharp and flat, so they beat slowly
    // around a steady fundamental: a chorus that keeps the note's pitch clear and still loops
    // seamlessly, since every partial fits whole cycles into the loop.
    std::vector<Partial> partials{{128, 1.0}};
    const double overtoneLevels[] = {0.5, 0.3, 0.18, 0.1, 0.06};
    for (int n = 2; n <= 6; ++n) {
        const double level = overtoneLevels[n - 2];
        partials.push_back({128 * n, level});
        partials.push_back({128 * n - 1, 0.35 * level});
        partials.push_back({128 * n + 1, 0.35 * level});
    }
    return named("pad", loopedSample(8192, 128, partials),
                 XmEnvelope{{{0, 0}, {14, 44}, {28, 56}, {60, 0}}, 2}, 512);
}

XmInstrument bass() {
    // 16 cycles of 128 frames: a low fundamental with a little warmth above it.
    return named("bass", loopedSample(2048, 16, {{16, 1.0}, {32, 0.45}, {48, 0.2}, {64, 0.08}}),
                 XmEnvelope{{{0, 0}, {1, 64}, {12, 44}, {20, 0}}, 2}, 1024);
}

XmInstrument kick() {
    synth::Signal sound;
    synth::addTone(sound, {0, 0.3, 160, 45, synth::Wave::sine, 1.0, 0.002, 0.09, 0.05});
    return named("kick", oneShot(sound), XmEnvelope{}, 0);
}

XmInstrument snare() {
    synth::Signal sound;
    synth::addNoise(sound, {0, 0.18, 1.0, 0.002, 0.05, 0.04, 6000, 3000, false, 71});
    synth::addTone(sound, {0, 0.12, 200, 170, synth::Wave::sine, 0.5, 0.002, 0.035, 0.03});
    return named("snare", oneShot(sound), XmEnvelope{}, 0);
}

XmInstrument hat() {
    synth::Signal sound;
    synth::addNoise(sound, {0, 0.06, 1.0, 0.001, 0.015, 0.02, 7000, 7000, true, 81});
    return named("hat", oneShot(sound), XmEnvelope{}, 0);
}

} // namespace xminstruments
