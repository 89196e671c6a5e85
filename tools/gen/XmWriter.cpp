/*
 * Serialises a module into the bytes of an XM file: the header, then each pattern, then each
 * instrument with its sample, all appended to one buffer. Nothing is patched afterwards, so the
 * order of the put calls is the file layout, and sizes must be known before the data they
 * describe. The encoder doesn't call the note and tuning functions, which turn MIDI notes and
 * sample pitches into XM values.
 */
#include "XmWriter.h"

#include <cmath>

#include "SoundSynth.h"

using namespace soundbytes;

namespace {

// MIDI number of the XM note 0 (one below C-0, the first the format names).
constexpr int midiOfNoteZero = 11;
// The playback rate of an untuned sample at C-4; tuning is relative to it.
constexpr double middleCRate = 8363.0;

// Counts its own four bytes: 4, eight 16-bit fields and the 256-byte order table make 276. A field
// added to putHeader after the size must change it.
constexpr unsigned headerSize = 276;
constexpr unsigned patternHeaderSize = 9;
constexpr unsigned instrumentHeaderSize = 263;
constexpr unsigned sampleHeaderSize = 40;
constexpr unsigned envelopePointCount = 12;
constexpr unsigned keymapSize = 96;
constexpr unsigned linearFrequencies = 1;
constexpr unsigned sixteenBit = 0x10;
constexpr unsigned forwardLoop = 1;

void putHeader(Bytes& out, const XmModule& module) {
    putText(out, "Extended Module: ", 17);
    putText(out, module.name, 20, ' ');
    putU8(out, 0x1A);
    putText(out, "Vesk generator", 20, ' ');
    putU16(out, 0x0104);
    putU32(out, headerSize);
    putU16(out, static_cast<unsigned>(module.order.size()));
    putU16(out, static_cast<unsigned>(module.restart));
    putU16(out, static_cast<unsigned>(module.channels));
    putU16(out, static_cast<unsigned>(module.patterns.size()));
    putU16(out, static_cast<unsigned>(module.instruments.size()));
    putU16(out, linearFrequencies);
    putU16(out, static_cast<unsigned>(module.speed));
    putU16(out, static_cast<unsigned>(module.bpm));
    // The table takes 256 bytes whatever the song's length, so the order may hold at most 256
    // entries.
    for (unsigned i = 0; i < 256; ++i)
        putU8(out, i < module.order.size() ? static_cast<unsigned>(module.order[i]) : 0);
}

// Every cell in the packed form: a flag byte saying which fields follow, then those fields.
void putCell(Bytes& out, const XmCell& cell) {
    const std::uint8_t fields[] = {cell.note, cell.instrument, cell.volume, cell.effect,
                                   cell.parameter};
    // The high bit marks a packed cell, and bits 0 to 4 stand for the fields in array order. Note
    // 49 with instrument 2 becomes 0x83, 49, 2; an empty cell is the single byte 0x80.
    unsigned flags = 0x80;
    for (unsigned i = 0; i < 5; ++i)
        if (fields[i] != 0)
            flags |= 1u << i;
    putU8(out, flags);
    for (std::uint8_t field : fields)
        if (field != 0)
            putU8(out, field);
}

void putPattern(Bytes& out, const XmPattern& pattern) {
    // Packed apart first because the length goes out ahead of the cells; it must fit in 16 bits.
    Bytes packed;
    for (const XmCell& cell : pattern.cells)
        putCell(packed, cell);
    putU32(out, patternHeaderSize);
    putU8(out, 0); // the only packing there is
    putU16(out, static_cast<unsigned>(pattern.rows));
    putU16(out, static_cast<unsigned>(packed.size()));
    append(out, packed);
}

void putEnvelope(Bytes& out, const XmEnvelope& envelope) {
    for (unsigned i = 0; i < envelopePointCount; ++i) {
        const bool used = i < envelope.points.size();
        putU16(out, used ? static_cast<unsigned>(envelope.points[i].first) : 0);
        putU16(out, used ? static_cast<unsigned>(envelope.points[i].second) : 0);
    }
}

void putSampleHeader(Bytes& out, const XmInstrument& instrument) {
    const XmSample& sample = instrument.sample;
    putU32(out, static_cast<std::uint32_t>(sample.frames.size() * 2)); // sizes count bytes
    putU32(out, static_cast<std::uint32_t>(sample.loopStart * 2));
    putU32(out, static_cast<std::uint32_t>(sample.loopLength * 2));
    putU8(out, static_cast<unsigned>(sample.volume));
    // The mask keeps the two's complement byte of a negative tune: -32 becomes 0xE0.
    putU8(out, static_cast<unsigned>(sample.fineTune) & 0xFF);
    putU8(out, sixteenBit | (sample.loopLength > 0 ? forwardLoop : 0));
    putU8(out, 128); // centred
    putU8(out, static_cast<unsigned>(sample.relativeNote) & 0xFF);
    putU8(out, 0);
    putText(out, instrument.name, 22);
}

void putInstrument(Bytes& out, const XmInstrument& instrument) {
    const XmEnvelope& volume = instrument.volume;
    const bool hasEnvelope = !volume.points.empty();
    putU32(out, instrumentHeaderSize);
    putText(out, instrument.name, 22);
    putU8(out, 0);
    putU16(out, 1); // one sample serves every note
    putU32(out, sampleHeaderSize);
    putText(out, "", keymapSize);
    putEnvelope(out, volume);
    putEnvelope(out, XmEnvelope{});
    putU8(out, static_cast<unsigned>(volume.points.size()));
    putU8(out, 0);
    putU8(out, volume.sustainPoint < 0 ? 0 : static_cast<unsigned>(volume.sustainPoint));
    putU8(out, 0); // no envelope loops
    putU8(out, 0);
    putText(out, "", 3); // panning: sustain and loop
    // Bit 0 turns the envelope on, bit 1 its sustain. Only this flag tells no sustain from a
    // sustain at point 0, as both store 0 above.
    putU8(out, (hasEnvelope ? 1u : 0u) | (volume.sustainPoint >= 0 ? 2u : 0u));
    putU8(out, 0);
    putU8(out, 0); // sine vibrato
    putU8(out, static_cast<unsigned>(instrument.vibratoSweep));
    putU8(out, static_cast<unsigned>(instrument.vibratoDepth));
    putU8(out, static_cast<unsigned>(instrument.vibratoRate));
    putU16(out, static_cast<unsigned>(instrument.fadeout));
    putText(out, "", 22);
    putSampleHeader(out, instrument);
    append(out, deltaEncode(instrument.sample.frames));
}

} // namespace

// MIDI 12 to 107 give the notes 1 to 96; 108 would give 97, the key-off value.
std::uint8_t xmNote(int midiNote) {
    return static_cast<std::uint8_t>(midiNote - midiOfNoteZero);
}

double xmNoteHz(std::uint8_t note) {
    return synth::noteHz(note + midiOfNoteZero);
}

XmTuning tuningFor(double rootHz, int sampleRate) {
    // At middleCRate the sample sounds at rootHz * middleCRate / sampleRate, and the logarithm
    // measures how far middle C lies above that. A sample that sounds middle C at 16726 Hz needs
    // 12 * log2(2) = 12 semitones.
    const double semitones =
        12.0 * std::log2(sampleRate * synth::noteHz(60) / (rootHz * middleCRate));
    // Rounding to the nearest semitone keeps the fine tune within -64 to 64: 11.75 semitones
    // become 12 and -32.
    const auto relativeNote = static_cast<int>(std::lround(semitones));
    return {relativeNote, static_cast<int>(std::lround((semitones - relativeNote) * 128.0))};
}

Bytes deltaEncode(const std::vector<std::int16_t>& frames) {
    Bytes out;
    out.reserve(frames.size() * 2);
    std::uint16_t previous = 0;
    for (std::int16_t frame : frames) {
        // Unsigned arithmetic lets the difference wrap: a step from 32767 to -32768 is stored as
        // 1.
        const auto current = static_cast<std::uint16_t>(frame);
        putU16(out, static_cast<std::uint16_t>(current - previous));
        previous = current;
    }
    return out;
}

Bytes encodeXm(const XmModule& module) {
    Bytes out;
    putHeader(out, module);
    for (const XmPattern& pattern : module.patterns)
        putPattern(out, pattern);
    for (const XmInstrument& instrument : module.instruments)
        putInstrument(out, instrument);
    return out;
}
