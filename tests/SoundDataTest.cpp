// The generated sounds, read back from the run folder the way the game's mixer reads them:
// every effect loads and is short, audible and unclipped; the title module is well formed and,
// rendered through the mixer, plays the pitches its notes name, for about half a minute.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "FileTestSupport.h"
#include "TestSystem.h"
#include "audio/SoundBank.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int mixerRate = 22050;
constexpr double twoPi = 6.283185307179586;

// The game plays its title music from here (relative to its working folder).
const char* const titleTunePath = VESK_RUN_DIR "/sound/intro.xm";

Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Little-endian reading that notes, instead of overrunning, a file shorter than it claims.
class ByteReader {
  public:
    explicit ByteReader(const Bytes& bytes, std::size_t position = 0)
        : bytes_(bytes), position_(position) {}

    unsigned u8() {
        if (position_ >= bytes_.size()) {
            overrun_ = true;
            return 0;
        }
        return bytes_[position_++];
    }
    unsigned u16() { return u8() | (u8() << 8); }
    std::uint32_t u32() { return u16() | (static_cast<std::uint32_t>(u16()) << 16); }
    std::string text(std::size_t length) {
        std::string result;
        for (std::size_t i = 0; i < length; ++i)
            result.push_back(static_cast<char>(u8()));
        return result;
    }
    void seek(std::size_t position) { position_ = position; }
    std::size_t position() const { return position_; }
    bool overrun() const { return overrun_ || position_ > bytes_.size(); }

  private:
    const Bytes& bytes_;
    std::size_t position_;
    bool overrun_ = false;
};

// ---- WAV effects ----

struct WavFormat {
    unsigned tag = 0;
    unsigned channels = 0;
    std::uint32_t rate = 0;
    unsigned bits = 0;
};

// The "fmt " chunk, wherever it sits among the chunks.
WavFormat readWavFormat(const Bytes& bytes) {
    ByteReader reader(bytes);
    if (reader.text(4) != "RIFF")
        return {};
    reader.u32();
    if (reader.text(4) != "WAVE")
        return {};
    while (!reader.overrun()) {
        const std::string id = reader.text(4);
        const std::uint32_t size = reader.u32();
        const std::size_t next = reader.position() + size + (size & 1);
        if (id == "fmt ") {
            WavFormat format;
            format.tag = reader.u16();
            format.channels = reader.u16();
            format.rate = reader.u32();
            reader.u32();
            reader.u16();
            format.bits = reader.u16();
            return format;
        }
        reader.seek(next);
    }
    return {};
}

// The mixer opened as the game opens it; with the dummy driver nothing is heard.
class MixerSession {
  public:
    MixerSession() {
        opened_ =
            SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(mixerRate, AUDIO_S16LSB, 2, 128) == 0;
    }
    ~MixerSession() {
        if (opened_)
            Mix_CloseAudio();
        SDL_Quit();
    }
    MixerSession(const MixerSession&) = delete;
    MixerSession& operator=(const MixerSession&) = delete;
    bool opened() const { return opened_; }

  private:
    bool opened_ = false;
};

// Parameterised by the sound bank's slot, so every file the game loads is checked.
class EffectFile : public testing::TestWithParam<int> {
  protected:
    static std::string path() {
        return std::string(VESK_RUN_DIR) + "/" + SoundBank::effectFiles[GetParam()];
    }
};

TEST_P(EffectFile, IsPcmAtTheMixerRate) {
    const WavFormat format = readWavFormat(readBytes(path()));
    EXPECT_EQ(format.tag, 1u) << "not plain PCM";
    EXPECT_EQ(format.rate, static_cast<std::uint32_t>(mixerRate));
    EXPECT_TRUE(format.bits == 8 || format.bits == 16) << format.bits;
    EXPECT_TRUE(format.channels == 1 || format.channels == 2) << format.channels;
}

// Loaded through the mixer, the effect comes out as the device's 16-bit frames.
TEST_P(EffectFile, LoadsShortAudibleUnclippedAndWithoutClicks) {
    MixerSession mixer;
    ASSERT_TRUE(mixer.opened()) << SDL_GetError();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path().c_str(), "rb"), 1);
    ASSERT_NE(chunk, nullptr) << path() << ": " << Mix_GetError();
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::vector<std::int16_t> pcm(samples, samples + chunk->alen / 2);
    Mix_FreeChunk(chunk);

    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_GE(pcm.size(), 2u);
    const double seconds = static_cast<double>(pcm.size()) / channels / rate;
    EXPECT_LE(seconds, 1.05);
    int peak = 0;
    double energy = 0;
    for (std::int16_t sample : pcm) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        energy += static_cast<double>(sample) * sample;
    }
    const double rms = std::sqrt(energy / static_cast<double>(pcm.size()));
    EXPECT_LT(peak, 32000) << "clips";
    EXPECT_GT(peak, 6000) << "too quiet to hear over the music";
    EXPECT_GT(rms, 600.0) << "almost silent";
    // Soft edges: a sound that starts or stops far from zero clicks.
    for (std::size_t edge : {std::size_t{0}, std::size_t{1}, pcm.size() - 2, pcm.size() - 1})
        EXPECT_LT(std::abs(static_cast<int>(pcm[edge])), peak / 50) << "edge sample " << edge;
}

// Test names after the files: "bang" rather than "12".
std::string slotFileName(const testing::TestParamInfo<int>& slot) {
    const std::string file = SoundBank::effectFiles[slot.param];
    return file.substr(file.find('/') + 1, file.find('.') - file.find('/') - 1);
}

INSTANTIATE_TEST_SUITE_P(SoundData, EffectFile, testing::Range(0, SoundBank::slotCount),
                         slotFileName);

// ---- the title module ----

// Note, instrument, volume, effect, parameter; zero where empty.
using XmCell = std::array<unsigned, 5>;

struct XmPatternData {
    std::uint32_t headerLength = 0;
    unsigned packing = 0;
    unsigned rows = 0;
    bool packedSizeMatches = false;
    std::vector<XmCell> cells;
};

struct XmSampleData {
    unsigned type = 0; // loop kind in bits 0-1, 16-bit in bit 4
    std::uint32_t length = 0, loopStart = 0, loopLength = 0; // in frames
    std::vector<int> frames;
};

struct XmInstrumentData {
    std::string name;
    bool sustained = false; // its volume envelope holds until the note is released
    std::vector<XmSampleData> samples;
};

struct XmData {
    std::string id, trackerMark;
    unsigned version = 0;
    std::uint32_t headerSize = 0;
    unsigned songLength = 0, restart = 0, channels = 0, patternCount = 0, instrumentCount = 0;
    unsigned speed = 0, bpm = 0;
    std::vector<unsigned> order;
    std::vector<XmPatternData> patterns;
    std::size_t instrumentsOffset = 0;
    std::vector<XmInstrumentData> instruments;
    bool complete = false; // every part was where the header said, within the file
};

// A packed cell: a flag byte (top bit set) saying which fields follow, or else a note followed
// by all the other fields.
XmCell readCell(ByteReader& reader) {
    XmCell cell{};
    const unsigned first = reader.u8();
    const bool flagged = (first & 0x80) != 0;
    for (unsigned i = 0; i < cell.size(); ++i)
        if (!flagged || (first & (1u << i)))
            cell[i] = !flagged && i == 0 ? first : reader.u8();
    return cell;
}

XmPatternData readPattern(ByteReader& reader, unsigned channels) {
    XmPatternData pattern;
    const std::size_t start = reader.position();
    pattern.headerLength = reader.u32();
    pattern.packing = reader.u8();
    pattern.rows = reader.u16();
    const unsigned packedSize = reader.u16();
    reader.seek(start + pattern.headerLength);
    const std::size_t dataStart = reader.position();
    if (packedSize > 0)
        for (unsigned i = 0; i < pattern.rows * channels; ++i)
            pattern.cells.push_back(readCell(reader));
    pattern.packedSizeMatches = reader.position() - dataStart == packedSize;
    reader.seek(dataStart + packedSize);
    return pattern;
}

// Sample data is stored as differences; the running sum, wrapped like the stored width, is the
// wave.
std::vector<int> decodeDeltas(ByteReader& reader, std::uint32_t frames, bool sixteenBit) {
    std::vector<int> wave;
    unsigned running = 0;
    for (std::uint32_t i = 0; i < frames; ++i) {
        if (sixteenBit) {
            running = (running + reader.u16()) & 0xFFFF;
            wave.push_back(static_cast<std::int16_t>(running));
        } else {
            running = (running + reader.u8()) & 0xFF;
            wave.push_back(static_cast<std::int8_t>(running));
        }
    }
    return wave;
}

XmInstrumentData readInstrument(ByteReader& reader) {
    XmInstrumentData instrument;
    const std::size_t start = reader.position();
    const std::uint32_t size = reader.u32();
    instrument.name = reader.text(22);
    instrument.name.erase(instrument.name.find_last_not_of(std::string(" \0", 2)) + 1);
    reader.u8();
    const unsigned sampleCount = reader.u16();
    std::uint32_t sampleHeaderSize = 0;
    if (sampleCount > 0) {
        sampleHeaderSize = reader.u32();
        // Past the key map and the two envelopes' points: the volume sustain point and type.
        reader.seek(start + 227);
        const unsigned sustainPoint = reader.u8();
        reader.seek(start + 233);
        const unsigned envelopeType = reader.u8();
        instrument.sustained = (envelopeType & 3) == 3 && sustainPoint < 12;
    }
    reader.seek(start + size);
    for (unsigned i = 0; i < sampleCount; ++i) {
        const std::size_t header = reader.position();
        XmSampleData sample;
        sample.length = reader.u32();
        sample.loopStart = reader.u32();
        sample.loopLength = reader.u32();
        reader.u8();
        reader.u8();
        sample.type = reader.u8();
        if (sample.type & 0x10) {
            sample.length /= 2;
            sample.loopStart /= 2;
            sample.loopLength /= 2;
        }
        instrument.samples.push_back(sample);
        reader.seek(header + sampleHeaderSize);
    }
    for (XmSampleData& sample : instrument.samples)
        sample.frames = decodeDeltas(reader, sample.length, (sample.type & 0x10) != 0);
    return instrument;
}

XmData readXm(const Bytes& bytes) {
    XmData xm;
    ByteReader reader(bytes);
    xm.id = reader.text(17);
    reader.text(20);
    xm.trackerMark = reader.text(1);
    reader.text(20);
    xm.version = reader.u16();
    const std::size_t sizeField = reader.position();
    xm.headerSize = reader.u32();
    xm.songLength = reader.u16();
    xm.restart = reader.u16();
    xm.channels = reader.u16();
    xm.patternCount = reader.u16();
    xm.instrumentCount = reader.u16();
    reader.u16(); // flags
    xm.speed = reader.u16();
    xm.bpm = reader.u16();
    for (int i = 0; i < 256; ++i)
        xm.order.push_back(reader.u8());
    xm.order.resize(std::min<std::size_t>(xm.songLength, 256));
    reader.seek(sizeField + xm.headerSize);
    for (unsigned i = 0; i < xm.patternCount && !reader.overrun(); ++i)
        xm.patterns.push_back(readPattern(reader, xm.channels));
    xm.instrumentsOffset = reader.position();
    for (unsigned i = 0; i < xm.instrumentCount && !reader.overrun(); ++i)
        xm.instruments.push_back(readInstrument(reader));
    xm.complete = !reader.overrun();
    return xm;
}

const XmData& titleTune() {
    static const XmData tune = readXm(readBytes(titleTunePath));
    return tune;
}

TEST(SoundData, TitleModuleHeaderIsWhatTheModuleLoaderAccepts) {
    const XmData& xm = titleTune();
    ASSERT_TRUE(xm.complete) << "the module is shorter than its headers say";
    EXPECT_EQ(xm.id, "Extended Module: ");
    EXPECT_EQ(xm.trackerMark, "\x1a");
    EXPECT_EQ(xm.version, 0x0104u);
    EXPECT_EQ(xm.headerSize, 276u);
    EXPECT_GT(xm.bpm, 0u);
    EXPECT_GT(xm.speed, 0u);
    EXPECT_EQ(xm.restart, 0u) << "the music loops from the first order";
    EXPECT_GE(xm.patternCount, 3u) << "a tune, not one phrase on repeat";
    ASSERT_GE(xm.songLength, 1u);
    for (unsigned pattern : xm.order)
        EXPECT_LT(pattern, xm.patternCount);
    for (const XmPatternData& pattern : xm.patterns) {
        EXPECT_EQ(pattern.headerLength, 9u);
        EXPECT_EQ(pattern.packing, 0u);
        EXPECT_TRUE(pattern.rows >= 1 && pattern.rows <= 256) << pattern.rows;
        EXPECT_TRUE(pattern.packedSizeMatches) << "packed size disagrees with the cells";
        for (const XmCell& cell : pattern.cells) {
            EXPECT_LE(cell[0], 97u) << "neither a note nor a release";
            EXPECT_LE(cell[1], xm.instrumentCount);
        }
    }
    std::size_t sampleCount = 0;
    for (const XmInstrumentData& instrument : xm.instruments)
        sampleCount += instrument.samples.size();
    EXPECT_GE(sampleCount, 1u);
}

// A loop must run from its last frame into its first as smoothly as anywhere inside it, or a
// held note buzzes at the loop rate.
TEST(SoundData, TitleModuleSamplesAreSoundAndSustainedOnesLoopSeamlessly) {
    const XmData& xm = titleTune();
    ASSERT_TRUE(xm.complete);
    for (const XmInstrumentData& instrument : xm.instruments) {
        SCOPED_TRACE(instrument.name);
        ASSERT_EQ(instrument.samples.size(), 1u);
        const XmSampleData& sample = instrument.samples.front();
        ASSERT_GE(sample.frames.size(), 2u);
        const int fullScale = (sample.type & 0x10) ? 32767 : 127;
        const int peak =
            std::abs(*std::max_element(sample.frames.begin(), sample.frames.end(),
                                       [](int a, int b) { return std::abs(a) < std::abs(b); }));
        EXPECT_GT(peak, fullScale / 4) << "a weak sample only adds noise";
        EXPECT_LT(peak, fullScale) << "clipped";
        if (instrument.sustained) {
            EXPECT_EQ(sample.type & 3, 1u) << "a held note needs a forward loop";
        }
        if ((sample.type & 3) == 0)
            continue;
        ASSERT_GT(sample.loopLength, 1u);
        ASSERT_LE(sample.loopStart + sample.loopLength, sample.length);
        int largestStep = 0;
        const std::size_t end = sample.loopStart + sample.loopLength;
        for (std::size_t i = sample.loopStart + 1; i < end; ++i)
            largestStep = std::max(largestStep, std::abs(sample.frames[i] - sample.frames[i - 1]));
        const int seamStep = std::abs(sample.frames[sample.loopStart] - sample.frames[end - 1]);
        EXPECT_LE(seamStep, largestStep) << "the loop has a seam";
        EXPECT_LT(largestStep, fullScale / 2) << "the wave jumps: wrongly stored differences?";
    }
}

TEST(SoundData, TitleModuleLoadsAsMusic) {
    MixerSession mixer;
    ASSERT_TRUE(mixer.opened()) << SDL_GetError();
    Mix_Music* music = Mix_LoadMUS(titleTunePath);
    ASSERT_NE(music, nullptr) << Mix_GetError();
    Mix_FreeMusic(music);
}

// ---- rendering through the mixer's disk driver ----

// The mixer's output as it hands it to the audio device: the compatibility library over SDL2
// converts it once more for the driver (its disk driver writes 44100 Hz), so the frames are
// taken before that, in the format the mixer reports.
struct Rendering {
    std::vector<double> mono; // from the first sound on
    int rate = 0;
};

struct MixFormat {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
};

// Runs on the mixer's thread; the bytes are read only once the device is closed.
void collectMix(void* into, Uint8* stream, int length) {
    auto& bytes = *static_cast<Bytes*>(into);
    bytes.insert(bytes.end(), stream, stream + length);
}

// Plays the module once through SDL's disk audio driver, which takes the mixed frames as fast
// as the mixer makes them, and collects what the mixer made.
MixFormat playOnceFast(const std::string& modulePath, Bytes& mixed) {
    setVariable("SDL_AUDIODRIVER", "disk");
    setVariable("SDL_DISKAUDIOFILE",
                (std::filesystem::current_path() / "render.raw").u8string().c_str());
    setVariable("SDL_DISKAUDIODELAY", "0");
    MixFormat spec;
    MixerSession mixer;
    char driver[32] = {};
    SDL_AudioDriverName(driver, sizeof driver);
    EXPECT_STREQ(driver, "disk") << "audio was already open with another driver";
    Mix_Music* music = mixer.opened() ? Mix_LoadMUS(modulePath.c_str()) : nullptr;
    EXPECT_NE(music, nullptr) << Mix_GetError();
    if (music != nullptr) {
        Mix_QuerySpec(&spec.rate, &spec.format, &spec.channels);
        Mix_SetPostMix(collectMix, &mixed);
        Mix_PlayMusic(music, 0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Mix_PlayingMusic() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(Mix_PlayingMusic()) << "the module never ended";
        Mix_HaltMusic();
        // The mixer keeps its post-mix hook across closing and opening the device.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_FreeMusic(music);
    }
    setVariable("SDL_AUDIODRIVER", "dummy");
    return spec;
}

// One sample on the 16-bit scale, whatever its width, signedness and byte order.
double sampleValue(const std::uint8_t* at, Uint16 format) {
    unsigned raw = at[0] << 8;
    if ((format & 0xFF) == 16)
        raw = (format & 0x1000) ? (at[0] << 8 | at[1]) : (at[1] << 8 | at[0]);
    if ((format & 0x8000) == 0)
        raw ^= 0x8000;
    return static_cast<std::int16_t>(raw);
}

// The module played once, as mono samples from its first sound on.
Rendering renderOnce(const std::string& modulePath) {
    Bytes mixed;
    const MixFormat spec = playOnceFast(modulePath, mixed);
    Rendering rendering;
    rendering.rate = spec.rate;
    const std::size_t sampleBytes = (spec.format & 0xFF) / 8;
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(spec.channels);
    if (frameBytes == 0)
        return rendering;
    bool sounding = false;
    for (std::size_t frame = 0; frame + frameBytes <= mixed.size(); frame += frameBytes) {
        double sum = 0;
        for (std::size_t at = frame; at < frame + frameBytes; at += sampleBytes) {
            const double sample = sampleValue(&mixed[at], spec.format);
            sounding = sounding || sample != 0;
            sum += sample;
        }
        if (sounding)
            rendering.mono.push_back(sum / spec.channels);
    }
    return rendering;
}

// Power of a stretch at one frequency (Goertzel).
double powerAt(const std::vector<double>& stretch, double hz, int rate) {
    const double coefficient = 2 * std::cos(twoPi * hz / rate);
    double previous = 0, beforePrevious = 0;
    for (double sample : stretch) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious -
           coefficient * previous * beforePrevious;
}

// The strongest frequency between 40 Hz and 4 kHz: a coarse scan, then a fine one around it.
// The Hann window keeps a strong partial from leaking over its neighbours.
double dominantHz(std::vector<double> stretch, int rate) {
    const double n = static_cast<double>(stretch.size());
    for (std::size_t i = 0; i < stretch.size(); ++i)
        stretch[i] *= 0.5 - 0.5 * std::cos(twoPi * static_cast<double>(i) / n);
    auto strongest = [&](double from, double to, double step) {
        double best = from, bestPower = -1;
        for (double hz = from; hz <= to; hz += step) {
            const double power = powerAt(stretch, hz, rate);
            if (power > bestPower) {
                bestPower = power;
                best = hz;
            }
        }
        return best;
    };
    const double coarse = strongest(40, 4000, 1.0);
    return strongest(coarse - 1.5, coarse + 1.5, 0.05);
}

// A module of the title tune's own instruments and header, whose only pattern holds one long
// note for each looped (pitched) instrument in turn.
struct PitchProbe {
    Bytes module;
    std::vector<unsigned> notes;     // XM note numbers, in playing order
    std::vector<std::string> voices; // instrument names, in playing order
    int rowsPerNote = 16;
    double secondsPerRow = 0;
};

// Where the module header ends: its size field (at 60) counts from itself.
constexpr std::size_t headerEnd = 60 + 276;

void setLittle(Bytes& bytes, std::size_t at, unsigned value) {
    bytes[at] = value & 0xFF;
    bytes[at + 1] = (value >> 8) & 0xFF;
}

PitchProbe makePitchProbe(const Bytes& original, const XmData& xm) {
    PitchProbe probe;
    probe.secondsPerRow = xm.speed * 2.5 / xm.bpm;
    // A different note for each instrument, across the range the tune uses (C-3 to A-4).
    const unsigned noteChoices[] = {46, 58, 37, 53, 42, 61, 49};
    std::vector<unsigned> instruments;
    for (std::size_t i = 0; i < xm.instruments.size(); ++i)
        if (!xm.instruments[i].samples.empty() && (xm.instruments[i].samples[0].type & 3) != 0) {
            instruments.push_back(static_cast<unsigned>(i + 1));
            probe.notes.push_back(noteChoices[probe.voices.size() % 7]);
            probe.voices.push_back(xm.instruments[i].name);
        }
    const unsigned rows = static_cast<unsigned>(probe.rowsPerNote * instruments.size());

    // The header with one order of one pattern; the instruments follow the new pattern as they
    // are, bytes and all.
    Bytes& out = probe.module;
    out.assign(original.begin(), original.begin() + headerEnd);
    setLittle(out, 64, 1); // song length
    setLittle(out, 66, 0); // restart position
    setLittle(out, 70, 1); // pattern count
    std::fill(out.begin() + 80, out.begin() + headerEnd, 0);
    Bytes packed;
    for (unsigned row = 0; row < rows; ++row)
        for (unsigned channel = 0; channel < xm.channels; ++channel) {
            const bool starts = channel == 0 && row % probe.rowsPerNote == 0;
            packed.push_back(starts ? 0x83 : 0x80); // note and instrument follow, or nothing
            if (starts) {
                packed.push_back(static_cast<std::uint8_t>(probe.notes[row / probe.rowsPerNote]));
                packed.push_back(static_cast<std::uint8_t>(instruments[row / probe.rowsPerNote]));
            }
        }
    // The pattern header: its own length (9), packing type 0, rows, packed size.
    for (unsigned value : {9u, 0u, 0u, 0u, 0u})
        out.push_back(static_cast<std::uint8_t>(value));
    out.resize(out.size() + 4);
    setLittle(out, out.size() - 4, rows);
    setLittle(out, out.size() - 2, static_cast<unsigned>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    out.insert(out.end(), original.begin() + static_cast<std::ptrdiff_t>(xm.instrumentsOffset),
               original.end());
    return probe;
}

double xmNoteHz(unsigned note) {
    return 440.0 * std::pow(2.0, (static_cast<double>(note) - 58.0) / 12.0);
}

// The renderings take the mixer's frames as fast as its own thread makes them.
class SoundDataRender : public testing::Test {
  protected:
    void SetUp() override {
        if (!audioThreadMissing().empty())
            GTEST_SKIP() << audioThreadMissing();
    }
};

// Catches wrongly stored samples (differences), wrong relative notes and fine tunes alike: each
// pitched instrument must sound the very note written for it.
TEST_F(SoundDataRender, PitchedInstrumentsPlayTheWrittenNotes) {
    const Bytes original = readBytes(titleTunePath);
    const XmData& xm = titleTune();
    ASSERT_TRUE(xm.complete);
    const PitchProbe probe = makePitchProbe(original, xm);
    ASSERT_FALSE(probe.voices.empty()) << "no pitched instrument to tune";
    std::ofstream("probe.xm", std::ios::binary)
        .write(reinterpret_cast<const char*>(probe.module.data()),
               static_cast<std::streamsize>(probe.module.size()));

    const Rendering rendering = renderOnce("probe.xm");
    const std::vector<double>& sound = rendering.mono;
    const auto framesPerNote =
        static_cast<std::size_t>(probe.rowsPerNote * probe.secondsPerRow * rendering.rate);
    const auto settle = static_cast<std::size_t>(0.15 * rendering.rate);
    constexpr std::size_t window = 8192;
    for (std::size_t i = 0; i < probe.voices.size(); ++i) {
        SCOPED_TRACE(probe.voices[i]);
        const std::size_t start = i * framesPerNote + settle;
        ASSERT_LE(start + window, sound.size()) << "the rendering is too short";
        const std::vector<double> stretch(sound.begin() + static_cast<std::ptrdiff_t>(start),
                                          sound.begin() +
                                              static_cast<std::ptrdiff_t>(start + window));
        const double expected = xmNoteHz(probe.notes[i]);
        const double heard = dominantHz(stretch, rendering.rate);
        // One percent is a sixth of a semitone.
        EXPECT_NEAR(heard / expected, 1.0, 0.01)
            << "expected " << expected << " Hz, heard " << heard;
    }
}

// The whole loop once: about half a minute, never clipping, and sounding in every stretch.
TEST_F(SoundDataRender, TitleTuneLastsAboutHalfAMinuteAndNeverClips) {
    const Rendering rendering = renderOnce(titleTunePath);
    const std::vector<double>& sound = rendering.mono;
    std::size_t end = sound.size();
    while (end > 0 && sound[end - 1] == 0)
        --end;
    const double seconds = static_cast<double>(end) / rendering.rate;
    EXPECT_GE(seconds, 24.0);
    EXPECT_LE(seconds, 45.0);
    double peak = 0;
    for (std::size_t i = 0; i < end; ++i)
        peak = std::max(peak, std::fabs(sound[i]));
    EXPECT_LT(peak, 32000.0) << "the mix clips";
    const auto second = static_cast<std::size_t>(rendering.rate);
    for (std::size_t from = 0; from + second <= end; from += second) {
        double energy = 0;
        for (std::size_t i = from; i < from + second; ++i)
            energy += sound[i] * sound[i];
        EXPECT_GT(std::sqrt(energy / second), 300.0) << "silent around second " << from / second;
    }
}

} // namespace
