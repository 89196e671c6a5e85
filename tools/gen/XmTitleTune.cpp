#include "XmTitleTune.h"

#include <array>

#include "XmInstruments.h"
#include "XmWriter.h"

namespace {

// The tune is written in C major and played a fourth lower, in G: the melody then sits in the
// warm middle of the range.
constexpr int transpose = -5;
constexpr int rowsPerEighth = 2;
constexpr int rowsPerBar = 16;
constexpr int barsPerPattern = 4;
constexpr int rowsPerPattern = rowsPerBar * barsPerPattern;

enum Channel {
    leadChannel,
    bellChannel,
    padChannel,
    bassChannel = padChannel + 3,
    drumChannel,
    hatChannel,
    channelCount
};
enum InstrumentNumber {
    leadInstrument = 1,
    bellInstrument,
    padInstrument,
    bassInstrument,
    kickInstrument,
    snareInstrument,
    hatInstrument
};

// Loudness of each part, out of 64.
constexpr int leadVolume = 60;
constexpr int bellVolume = 24;
constexpr int padVolume = 22;
constexpr int bassVolume = 58;
constexpr int kickVolume = 62;
constexpr int snareVolume = 34;
constexpr int hatVolume = 18;

constexpr int rest = 0;

struct Note {
    int midi; // rest: silence
    int eighths;
};

struct Chord {
    int root;                 // pitch class, C = 0
    std::array<int, 3> notes; // the pad's voicing, lowest first
    int eighths;
};

struct Section {
    std::vector<Chord> chords;
    std::vector<Note> melody;
    bool fullAccompaniment; // bell arpeggios, busier bass and a snare
    bool endsWithFill;      // a snare run into the top of the loop
};

const Chord C{0, {60, 64, 67}, 8};
const Chord Am{9, {60, 64, 69}, 8};
const Chord F{5, {60, 65, 69}, 8};
const Chord G{7, {59, 62, 67}, 8};
const Chord Em{4, {59, 64, 67}, 8};

Chord half(Chord chord) {
    chord.eighths = 4;
    return chord;
}

// Theme, its answer, a bridge that climbs away, and a return that hangs on the dominant so the
// loop lands home on the theme's first chord. Melodies are MIDI notes and lengths in eighths,
// one bar to a line.
std::vector<Section> sections() {
    // clang-format off
    return {
        {{C, Am, F, G},
         {{67, 2}, {72, 2}, {76, 2}, {74, 1}, {72, 1},
          {74, 3}, {72, 1}, {69, 4},
          {69, 2}, {72, 2}, {77, 2}, {76, 1}, {74, 1},
          {74, 3}, {76, 1}, {74, 2}, {71, 2}},
         false, false},
        {{C, Am, half(F), half(G), C},
         {{67, 2}, {72, 2}, {76, 2}, {79, 2},
          {81, 3}, {79, 1}, {76, 4},
          {77, 2}, {76, 2}, {74, 2}, {71, 2},
          {72, 6}, {rest, 2}},
         true, false},
        {{F, G, Em, Am},
         {{81, 2}, {79, 2}, {77, 2}, {76, 2},
          {74, 2}, {76, 2}, {79, 4},
          {79, 3}, {76, 1}, {71, 2}, {76, 2},
          {72, 3}, {71, 1}, {69, 4}},
         true, false},
        {{F, G, C, G},
         {{65, 2}, {69, 2}, {72, 2}, {77, 2},
          {74, 3}, {72, 1}, {71, 4},
          {72, 2}, {76, 2}, {79, 2}, {84, 2},
          {83, 2}, {81, 2}, {79, 4}},
         true, true},
    };
    // clang-format on
}

XmCell noteCell(int midi, int instrument, int volume) {
    XmCell cell;
    cell.note = xmNote(midi + transpose);
    cell.instrument = static_cast<std::uint8_t>(instrument);
    cell.volume = static_cast<std::uint8_t>(0x10 + volume);
    return cell;
}

// A line of notes on one channel from `row` on, released at each rest; returns the row after it.
int writeLine(XmPattern& pattern, int channel, int instrument, int volume,
              const std::vector<Note>& notes, int row) {
    for (const Note& note : notes) {
        if (note.midi == rest)
            pattern.at(row, channel).note = xmKeyOff;
        else
            pattern.at(row, channel) = noteCell(note.midi, instrument, volume);
        row += note.eighths * rowsPerEighth;
    }
    return row;
}

// Each pad voice sounds its chord note, struck again only when the note changes so that held
// notes swell on across the bar line instead of starting over.
void writePad(XmPattern& pattern, const std::vector<Chord>& chords, std::array<int, 3>& sounding) {
    int row = 0;
    for (const Chord& chord : chords) {
        for (int voice = 0; voice < 3; ++voice) {
            if (chord.notes[voice] == sounding[voice])
                continue;
            pattern.at(row, padChannel + voice) =
                noteCell(chord.notes[voice], padInstrument, padVolume);
            sounding[voice] = chord.notes[voice];
        }
        row += chord.eighths * rowsPerEighth;
    }
}

// The chord's root in the bass register (E2 to D#3 once transposed).
int bassRoot(const Chord& chord) {
    const int pitchClass = ((chord.root + transpose) % 12 + 12) % 12;
    const int root = pitchClass < 4 ? 48 + pitchClass : 36 + pitchClass;
    return root - transpose;
}

// Root, fifth and octave in a steady figure; the first section keeps to long roots. Every chord
// of the tune is a major or minor triad, so the fifth is seven semitones up.
std::vector<Note> bassFigure(const Chord& chord, bool busy) {
    const int root = bassRoot(chord);
    if (chord.eighths == 4)
        return {{root, 2}, {root + 7, 2}};
    if (busy)
        return {{root, 3}, {root, 1}, {root + 7, 2}, {root + 12, 2}};
    return {{root, 6}, {root + 7, 2}};
}

void writeBass(XmPattern& pattern, const std::vector<Chord>& chords, bool busy) {
    int row = 0;
    for (const Chord& chord : chords)
        row = writeLine(pattern, bassChannel, bassInstrument, bassVolume, bassFigure(chord, busy),
                        row);
}

// Eighth-note arpeggios two and three octaves above the pad, clear of the melody: up through
// the chord and back.
void writeBell(XmPattern& pattern, const std::vector<Chord>& chords) {
    int row = 0;
    for (const Chord& chord : chords) {
        const auto& n = chord.notes;
        const int figure[] = {n[0] + 24, n[1] + 24, n[2] + 24, n[0] + 36,
                              n[2] + 24, n[1] + 24, n[2] + 24, n[1] + 24};
        for (int i = 0; i < chord.eighths; ++i)
            pattern.at(row + i * rowsPerEighth, bellChannel) =
                noteCell(figure[i], bellInstrument, bellVolume);
        row += chord.eighths * rowsPerEighth;
    }
}

constexpr int drumNote = 60; // drums play at their recorded speed on middle C

void writeDrums(XmPattern& pattern, const Section& section) {
    for (int bar = 0; bar < barsPerPattern; ++bar) {
        const int top = bar * rowsPerBar;
        const bool fill = section.endsWithFill && bar == barsPerPattern - 1;
        pattern.at(top, drumChannel) = noteCell(drumNote, kickInstrument, kickVolume);
        pattern.at(top + 8, drumChannel) = noteCell(drumNote, kickInstrument, kickVolume);
        if (section.fullAccompaniment) {
            pattern.at(top + 4, drumChannel) = noteCell(drumNote, snareInstrument, snareVolume);
            pattern.at(top + 12, drumChannel) = noteCell(drumNote, snareInstrument, snareVolume);
        }
        if (fill) {
            pattern.at(top + 10, drumChannel) =
                noteCell(drumNote, snareInstrument, snareVolume - 6);
            pattern.at(top + 14, drumChannel) =
                noteCell(drumNote, snareInstrument, snareVolume + 4);
            pattern.at(top + 15, drumChannel) =
                noteCell(drumNote, snareInstrument, snareVolume + 8);
        }
        // Hats on every eighth once the tune is under way, accented off the beat.
        for (int row = 0; row < rowsPerBar; row += rowsPerEighth) {
            const bool offBeat = row % 4 == 2;
            if (offBeat || section.fullAccompaniment)
                pattern.at(top + row, hatChannel) =
                    noteCell(drumNote, hatInstrument, offBeat ? hatVolume : hatVolume / 2);
        }
    }
}

XmPattern writeSection(const Section& section, std::array<int, 3>& padSounding) {
    XmPattern pattern(rowsPerPattern, channelCount);
    writeLine(pattern, leadChannel, leadInstrument, leadVolume, section.melody, 0);
    writePad(pattern, section.chords, padSounding);
    writeBass(pattern, section.chords, section.fullAccompaniment);
    if (section.fullAccompaniment)
        writeBell(pattern, section.chords);
    writeDrums(pattern, section);
    return pattern;
}

} // namespace

XmModule makeTitleTune() {
    XmModule module;
    module.name = "Vesk";
    module.channels = channelCount;
    module.speed = 6;
    module.bpm = 120; // a row lasts 0.125 s, a pattern 8 s, the whole loop 32 s
    module.instruments = {xminstruments::lead(), xminstruments::bell(), xminstruments::pad(),
                          xminstruments::bass(), xminstruments::kick(), xminstruments::snare(),
                          xminstruments::hat()};
    // Nothing sounds before the first pattern, so every pad voice starts there.
    std::array<int, 3> padSounding = {rest, rest, rest};
    for (const Section& section : sections()) {
        module.order.push_back(static_cast<int>(module.patterns.size()));
        module.patterns.push_back(writeSection(section, padSounding));
    }
    return module;
}
