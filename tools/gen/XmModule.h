#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A tracker module as the XM writer sees it: one sample per instrument, linear pitches.

// Volume over time in ticks, levels 0..64. The level holds at the sustain point until the note
// is released, then the envelope runs on to its end.
struct XmEnvelope {
    std::vector<std::pair<int, int>> points; // (tick, level); empty: no envelope
    int sustainPoint = -1;                   // index into points, -1: none
};

struct XmSample {
    std::vector<std::int16_t> frames;
    std::size_t loopStart = 0;  // in frames
    std::size_t loopLength = 0; // in frames; 0: played once
    int volume = 64;
    int fineTune = 0; // 1/128 semitones
    int relativeNote = 0;
};

struct XmInstrument {
    std::string name;
    XmSample sample;
    XmEnvelope volume;
    int fadeout = 0; // volume lost per tick after release, out of 65536
    // The instrument's own vibrato, in the format's units.
    int vibratoSweep = 0;
    int vibratoDepth = 0;
    int vibratoRate = 0;
};

// One channel in one row. Zero fields are empty.
struct XmCell {
    std::uint8_t note = 0;       // 1..96, or xmKeyOff
    std::uint8_t instrument = 0; // 1-based
    std::uint8_t volume = 0;     // 0x10 + level for a set volume
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;
};

struct XmPattern {
    int rows = 64;
    int channels = 0;
    std::vector<XmCell> cells; // row by row

    XmPattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount),
          cells(static_cast<std::size_t>(rowCount * channelCount)) {}
    // Checked: a score that runs past its pattern stops the generator instead of corrupting it.
    XmCell& at(int row, int channel) {
        return cells.at(static_cast<std::size_t>(row * channels + channel));
    }
};

struct XmModule {
    std::string name;
    int channels = 0;
    int speed = 6; // ticks per row
    int bpm = 125; // sets the tick length: 2.5 / bpm seconds
    int restart = 0;
    std::vector<int> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};
