#pragma once

#include <cstdint>
#include <vector>

// The small synthesiser behind every effect and every instrument of the title tune: tones with
// envelopes and pitch glides, filtered noise, and the final levelling. Signals are mono floats
// in [-1, 1] at the mixer's rate.
namespace synth {

constexpr int sampleRate = 22050;
constexpr double twoPi = 6.283185307179586;

using Signal = std::vector<float>;

// Band-limited shapes built from harmonics, so high notes never alias into harshness.
enum class Wave {
    sine,
    triangle,   // odd harmonics falling as 1/n^2: soft and hollow
    softSquare, // odd harmonics falling as 1/n, cut after the seventh: reedy, brass-like
    saw         // every harmonic falling as 1/n, cut after the eighth: buzzy
};

struct Tone {
    double start = 0;    // seconds into the signal
    double length = 0.1; // seconds
    double fromHz = 440; // the pitch glides exponentially from fromHz to toHz over the length
    double toHz = 440;
    Wave wave = Wave::sine;
    double level = 1;
    double attack = 0.004; // seconds of smooth rise, so the tone never starts with a click
    double decay = 0;      // time constant of the exponential fall in seconds; 0 holds the level
    double release = 0.01; // seconds of smooth fall at the end, so it never stops with a click
    double vibratoHz = 0;
    double vibratoSemitones = 0;
};

struct Noise {
    double start = 0;
    double length = 0.1;
    double level = 1;
    double attack = 0.002;
    double decay = 0;
    double release = 0.01;
    double fromCutoffHz = 4000; // one-pole filter cut-off, gliding like a tone's pitch
    double toCutoffHz = 4000;
    bool highPass = false; // keep what lies above the cut-off instead of below
    std::uint32_t seed = 1;
};

// The equal-tempered frequency of a MIDI note number (69 is A at 440 Hz).
double noteHz(double midiNote);

// Silence of the given length.
Signal silence(double seconds);

// The value of the shape at `phase` (in cycles) for a note of `hz`, leaving out the harmonics
// the sample rate cannot carry.
double waveValue(Wave wave, double phase, double hz);

// The envelope of a sound at `t` seconds after its start.
double envelope(double t, double length, double attack, double decay, double release);

// Mixes the tone or the noise into the signal, growing it when the sound runs past its end.
void addTone(Signal& signal, const Tone& tone);
void addNoise(Signal& signal, const Noise& noise);

// Scales the signal so its loudest sample is `peak`: every effect leaves headroom.
void scaleToPeak(Signal& signal, double peak);

// Signed 16-bit samples, rounded and clamped.
std::vector<std::int16_t> toPcm16(const Signal& signal);

} // namespace synth
