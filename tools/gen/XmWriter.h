#pragma once

#include <cstdint>
#include <vector>

#include "SoundBytes.h"
#include "XmModule.h"

// The note value that releases a channel's note.
constexpr std::uint8_t xmKeyOff = 97;

// The XM note for a MIDI note number: middle C (60) is the module's C-4.
std::uint8_t xmNote(int midiNote);

// The pitch at which a note sounds, in Hz, when its sample is tuned with `tuningFor`.
double xmNoteHz(std::uint8_t note);

struct XmTuning {
    int relativeNote;
    int fineTune;
};

// The relative note and fine tune that make a sample play in tune, given the pitch it has
// when played at `sampleRate` (for a loop of whole cycles, that rate over the cycle length).
XmTuning tuningFor(double rootHz, int sampleRate);

// 16-bit samples as the format stores them: each the difference from the one before, modulo
// 2^16, little-endian.
soundbytes::Bytes deltaEncode(const std::vector<std::int16_t>& frames);

// The whole module file, format version 1.04 with linear frequencies.
soundbytes::Bytes encodeXm(const XmModule& module);
