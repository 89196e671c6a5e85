#include "SoundEffects.h"

using synth::Noise;
using synth::noteHz;
using synth::Signal;
using synth::Tone;
using synth::Wave;

namespace {

// Loudest sample of each kind of effect: short ticks sit well under the music, the big moments
// (a round won, the game lost) a little above, and all leave headroom for several at once.
constexpr double tickPeak = 0.35;
constexpr double cuePeak = 0.5;
constexpr double eventPeak = 0.6;

Signal finished(Signal signal, double peak) {
    synth::scaleToPeak(signal, peak);
    return signal;
}

// A struck, bell-like note: the fundamental rings, a quieter octave above dies away first.
void addChime(Signal& signal, double start, double midiNote, double length, double level) {
    const double hz = noteHz(midiNote);
    addTone(signal, Tone{start, length, hz, hz, Wave::sine, level, 0.003, length / 3});
    addTone(signal, Tone{start, length, 2 * hz, 2 * hz, Wave::sine, level / 4, 0.003, length / 8});
}

// A held brass-like note with a gentle vibrato.
void addHorn(Signal& signal, double start, double midiNote, double length, double level) {
    const double hz = noteHz(midiNote);
    Tone horn{start, length, hz, hz, Wave::softSquare, level, 0.02, 0, length / 3};
    horn.vibratoHz = 5.5;
    horn.vibratoSemitones = 0.08;
    addTone(signal, horn);
}

// A short, distinct tick for moving the keyboard focus.
Signal focusTick(Wave wave, double midiNote) {
    Signal signal;
    const double hz = noteHz(midiNote);
    addTone(signal, Tone{0, 0.05, hz, hz * 0.97, wave, 1.0, 0.002, 0.014, 0.01});
    addNoise(signal, Noise{0, 0.012, 0.25, 0.001, 0.003, 0.004, 3000, 3000, true, 11});
    return finished(signal, tickPeak);
}

// A bonus used: a sparkling major arpeggio climbing over an octave above a soft shimmer.
Signal bonus() {
    Signal signal;
    const double notes[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i)
        addChime(signal, 0.065 * i, notes[i], 0.32, 0.5);
    addNoise(signal, Noise{0, 0.6, 0.05, 0.05, 0, 0.3, 7000, 9000, true, 21});
    return finished(signal, cuePeak);
}

// A ball queued: a soft, rising water-drop blip.
Signal newball() {
    Signal signal;
    addTone(signal, Tone{0, 0.09, 320, 720, Wave::sine, 1.0, 0.004, 0.035, 0.02});
    return finished(signal, 0.4);
}

// A round won: a bright rising fanfare that settles on a held, warm chord.
Signal newround() {
    Signal signal;
    const double lead[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i)
        addHorn(signal, 0.11 * i, lead[i], 0.12, 0.8);
    addHorn(signal, 0.33, 79, 0.55, 0.9);
    addTone(signal, Tone{0.33, 0.55, noteHz(72), noteHz(72), Wave::triangle, 0.5, 0.03, 0, 0.2});
    addTone(signal, Tone{0.33, 0.55, noteHz(76), noteHz(76), Wave::triangle, 0.4, 0.03, 0, 0.2});
    return finished(signal, eventPeak);
}

// A rack column lost: a buzz that sinks and crumbles.
Signal releasedestroied() {
    Signal signal;
    addTone(signal, Tone{0, 0.55, 330, 70, Wave::saw, 0.7, 0.005, 0.35, 0.08});
    addTone(signal, Tone{0, 0.55, 337, 71, Wave::saw, 0.5, 0.005, 0.35, 0.08});
    addNoise(signal, Noise{0, 0.5, 0.5, 0.003, 0.18, 0.1, 3000, 300, false, 31});
    return finished(signal, cuePeak);
}

// A ball in its right exit: a rising fourth, struck like a chime.
Signal right() {
    Signal signal;
    addChime(signal, 0, 79, 0.35, 0.8);
    addChime(signal, 0.09, 84, 0.4, 0.9);
    return finished(signal, cuePeak);
}

// A ball in the wrong exit: a low tone that sags.
Signal wrong() {
    Signal signal;
    addTone(signal, Tone{0, 0.38, 220, 130, Wave::triangle, 1.0, 0.01, 0, 0.12});
    addTone(signal, Tone{0, 0.38, 110, 65, Wave::sine, 0.4, 0.01, 0, 0.12});
    return finished(signal, cuePeak);
}

// A menu button: a short, dry click.
Signal select() {
    Signal signal;
    addNoise(signal, Noise{0, 0.015, 0.6, 0.001, 0.004, 0.005, 2500, 2500, true, 41});
    addTone(signal, Tone{0, 0.03, 1500, 1300, Wave::sine, 0.6, 0.001, 0.008, 0.008});
    return finished(signal, tickPeak);
}

// Two balls annihilate and their tile dies: a crack with a dull thump under it.
Signal tiledestroied() {
    Signal signal;
    addNoise(signal, Noise{0, 0.28, 1.0, 0.001, 0.06, 0.06, 8000, 600, false, 51});
    addTone(signal, Tone{0, 0.2, 180, 60, Wave::sine, 0.6, 0.002, 0.06, 0.05});
    return finished(signal, eventPeak);
}

// An achievement: a quick triumphant call that opens into a major chord with a sparkle on top.
Signal ach() {
    Signal signal;
    const double call[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        addHorn(signal, 0.085 * i, call[i], 0.1, 0.8);
    addHorn(signal, 0.255, 84, 0.65, 0.9);
    addHorn(signal, 0.255, 79, 0.65, 0.45);
    addHorn(signal, 0.255, 76, 0.65, 0.4);
    addChime(signal, 0.3, 96, 0.5, 0.25);
    addChime(signal, 0.38, 100, 0.5, 0.2);
    return finished(signal, eventPeak);
}

// The game is over: a deep boom whose rumble dies away.
Signal bang() {
    Signal signal;
    addTone(signal, Tone{0, 0.9, 110, 35, Wave::sine, 1.0, 0.003, 0.3, 0.2});
    addNoise(signal, Noise{0, 0.95, 0.8, 0.002, 0.25, 0.3, 2500, 200, false, 61});
    return finished(signal, 0.7);
}

} // namespace

std::vector<SoundEffect> makeSoundEffects() {
    return {
        {"bonus", bonus()},
        {"newball", newball()},
        {"newround", newround()},
        {"releasedestroied", releasedestroied()},
        {"right", right()},
        {"wrong", wrong()},
        {"select", select()},
        {"tiledestroied", tiledestroied()},
        {"ach", ach()},
        {"bonussel", focusTick(Wave::sine, 93)},
        {"gridsel", focusTick(Wave::triangle, 86)},
        {"releasesel", focusTick(Wave::softSquare, 79)},
        {"bang", bang()},
    };
}
