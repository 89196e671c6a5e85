#include "audio/SoundBank.h"
#include "FileTestSupport.h"
#include "TestSystem.h"
#include "audio/SoundCheck.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

const std::pair<int, const char*> slotFiles[] = {
    {Sound::bonus, "sound/bonus.wav"},
    {Sound::newball, "sound/newball.wav"},
    {Sound::newround, "sound/newround.wav"},
    {Sound::releasedestroied, "sound/releasedestroied.wav"},
    {Sound::right, "sound/right.wav"},
    {Sound::wrong, "sound/wrong.wav"},
    {Sound::select, "sound/select.wav"},
    {Sound::tiledestroied, "sound/tiledestroied.wav"},
    {Sound::ach, "sound/ach.wav"},
    {Sound::bonussel, "sound/bonussel.wav"},
    {Sound::gridsel, "sound/gridsel.wav"},
    {Sound::releasesel, "sound/releasesel.wav"},
    {Sound::bang, "sound/bang.wav"},
};

class ByteWriter {
  public:
    void text(const std::string& s, std::size_t width) {
        std::string padded = s;
        padded.resize(width, '\0');
        bytes += padded;
    }
    void u8(unsigned v) { bytes += static_cast<char>(v & 0xFF); }
    void u16(unsigned v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void save(const fs::path& path) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string bytes;
};

// A PCM WAV in the plain layout (the "fmt " chunk at 12, the sound data at 44): a quiet square
// wave of the given length.
std::string wavBytes(unsigned milliseconds, unsigned channels = 2, unsigned bits = 16) {
    const std::uint32_t frames = 22050u * milliseconds / 1000u;
    const unsigned frameBytes = channels * bits / 8;
    const std::uint32_t dataSize = frames * frameBytes;
    ByteWriter wav;
    wav.text("RIFF", 4);
    wav.u32(36 + dataSize);
    wav.text("WAVE", 4);
    wav.text("fmt ", 4);
    wav.u32(16);
    wav.u16(1);
    wav.u16(channels);
    wav.u32(22050);
    wav.u32(22050 * frameBytes);
    wav.u16(frameBytes);
    wav.u16(bits);
    wav.text("data", 4);
    wav.u32(dataSize);
    for (std::uint32_t frame = 0; frame < frames * channels; ++frame) {
        const unsigned sample = (frame / 50) % 2 ? 0x0400 : 0xFC00;
        if (bits == 16)
            wav.u16(sample);
        else
            wav.u8(sample >> 8 ^ 0x80);
    }
    return wav.bytes;
}

// The bytes behind a file stream, as the game opens its sounds: SDL2 (under the compatibility
// library) refuses an empty memory stream, and an empty file must reach the checks too.
SDL_RWops* fileStream(const std::string& bytes) {
    std::ofstream("stream.bin", std::ios::binary | std::ios::trunc) << bytes;
    return SDL_RWFromFile("stream.bin", "rb");
}

void writeWav(const fs::path& path, unsigned milliseconds) {
    ByteWriter wav;
    wav.bytes = wavBytes(milliseconds);
    wav.save(path);
}

// About the smallest module the player accepts: two channels, one pattern of empty rows and one
// instrument with a short silent sample. It plays silence, 16 rows at the usual speed (about two
// seconds) unless told otherwise.
void writeModule(const fs::path& path, unsigned rows = 16, unsigned speed = 6, unsigned bpm = 125) {
    ByteWriter xm;
    xm.text("Extended Module: ", 17);
    xm.text("test", 20);
    xm.u8(0x1A);
    xm.text("test", 20);
    xm.u16(0x0104);
    xm.u32(276);   // header size from here on
    xm.u16(1);     // song length
    xm.u16(0);     // restart position
    xm.u16(2);     // channels
    xm.u16(1);     // patterns
    xm.u16(1);     // instruments
    xm.u16(1);     // linear frequencies
    xm.u16(speed); // ticks per row
    xm.u16(bpm);   // beats per minute
    xm.text("", 256);

    xm.u32(9); // pattern header size
    xm.u8(0);  // packing
    xm.u16(rows);
    xm.u16(rows * 2); // packed data: every row's two channels, empty notes
    for (unsigned note = 0; note < rows * 2; ++note)
        xm.u8(0x80);

    xm.u32(263); // instrument header size
    xm.text("silence", 22);
    xm.u8(0);  // type
    xm.u16(1); // samples
    xm.u32(40);
    xm.text("", 96 + 48 + 48 + 14); // note map, envelopes and their settings: all off
    xm.u16(0);                      // fade-out
    xm.text("", 22);
    const unsigned sampleLength = 16;
    xm.u32(sampleLength);
    xm.u32(0); // loop start
    xm.u32(0); // loop length
    xm.u8(64); // volume
    xm.u8(0);  // fine tune
    xm.u8(0);  // 8-bit, no loop
    xm.u8(128);
    xm.u8(0); // relative note
    xm.u8(0);
    xm.text("silence", 22);
    xm.text("", sampleLength);
    xm.save(path);
}

class SoundBankTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    // Every effect file, each slot a little longer than the one before.
    static void writeEffects(int missingSlot = -1) {
        for (const auto& [slot, file] : slotFiles) {
            if (slot != missingSlot)
                writeWav(file, 100 + 10 * slot);
        }
    }
};

TEST_F(SoundBankTest, LoadsEachSlotFromItsFileAndClosesTheDevice) {
    writeEffects();
    {
        SoundBank bank;
        EXPECT_TRUE(bank.enabled);
        EXPECT_EQ(bank.music, nullptr);
        for (int slot = 0; slot < SoundBank::slotCount; ++slot) {
            ASSERT_NE(bank.effects[slot], nullptr) << "slot " << slot;
            if (slot > 0) {
                EXPECT_GT(bank.effects[slot]->alen, bank.effects[slot - 1]->alen)
                    << "slot " << slot;
            }
        }
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
        EXPECT_EQ(frequency, 22050);
        EXPECT_EQ(format, AUDIO_S16LSB);
        EXPECT_EQ(channels, 2);
    }
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
}

TEST_F(SoundBankTest, MissingFileLeavesItsSlotSilent) {
    writeEffects(Sound::tiledestroied);
    SoundBank bank;
    EXPECT_EQ(bank.effects[Sound::tiledestroied], nullptr);
    EXPECT_NE(bank.effects[Sound::wrong], nullptr);

    bank.play(Sound::tiledestroied);
    bank.play(-1);
    bank.play(SoundBank::slotCount);
    EXPECT_EQ(Mix_Playing(-1), 0);
    bank.play(Sound::wrong);
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SoundBankTest, NinthEffectAtOnceIsDropped) {
    writeWav("sound/bang.wav", 5000);
    SoundBank bank;
    for (int request = 0; request < 9; ++request)
        bank.play(Sound::bang);
    EXPECT_EQ(Mix_Playing(-1), 8);
}

TEST_F(SoundBankTest, SwitchSilencesNewSoundsButHaltAlwaysWorks) {
    writeEffects();
    writeModule("sound/intro.xm");
    SoundBank bank;

    bank.enabled = false;
    bank.play(Sound::bonus);
    bank.playMusic("sound/intro.xm");
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(bank.music, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    bank.enabled = true;
    bank.playMusic("sound\\intro.xm");
    ASSERT_NE(bank.music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // The music and the effects are separate: the game-over bang still plays over the tune.
    bank.play(Sound::bang);
    EXPECT_EQ(Mix_Playing(-1), 1);

    // Switching off leaves what already plays alone; halting stops the tune but keeps it loaded.
    bank.enabled = false;
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    bank.haltMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_NE(bank.music, nullptr);
}

TEST_F(SoundBankTest, LoadingMusicAgainReplacesTheOldTune) {
    writeModule("sound/intro.xm");
    SoundBank bank;
    bank.playMusic("sound/intro.xm");
    ASSERT_NE(bank.music, nullptr) << Mix_GetError();
    bank.playMusic("sound/absent.xm");
    EXPECT_EQ(bank.music, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// The tune starts over at its end for as long as it plays: a module of a few milliseconds is
// still playing long after it would have ended had it been played once.
TEST_F(SoundBankTest, TheTitleTuneLoopsForever) {
    if (!audioThreadMissing().empty())
        GTEST_SKIP() << audioThreadMissing();
    writeModule("sound/intro.xm", 1, 1, 255);
    SoundBank bank;
    // How long the module lasts when played once, as the mixer's thread plays it in real time.
    Mix_Music* once = Mix_LoadMUS("sound/intro.xm");
    ASSERT_NE(once, nullptr) << Mix_GetError();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Mix_PlayMusic(once, 1), 0) << Mix_GetError();
    while (Mix_PlayingMusic() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        SDL_Delay(1);
    ASSERT_EQ(Mix_PlayingMusic(), 0) << "the test module never ends";
    const auto lasted = std::chrono::steady_clock::now() - start;
    Mix_FreeMusic(once);

    bank.playMusic("sound/intro.xm");
    ASSERT_NE(bank.music, nullptr);
    const auto wait =
        std::max<std::chrono::steady_clock::duration>(5 * lasted, std::chrono::milliseconds(300));
    SDL_Delay(static_cast<Uint32>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

// Each row damages one thing of a sound WAV; the check refuses exactly what the mixer must not
// be given, and everything it lets through loads.
TEST_F(SoundBankTest, WavChecksRefuseDamagedHeaders) {
    const auto put32 = [](std::string& wav, std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            wav[at + i] = static_cast<char>(value >> 8 * i);
    };
    const auto put16 = [](std::string& wav, std::size_t at, unsigned value) {
        wav[at] = static_cast<char>(value);
        wav[at + 1] = static_cast<char>(value >> 8);
    };
    // The plain layout's fields: RIFF length 4, "fmt " length 16, format tag 20, channels 22,
    // rate 24, block size 32, bits 34, data length 40.
    struct Case {
        const char* damage;
        std::string wav;
        bool usable;
    };
    const auto damaged = [](std::string wav, auto damage) {
        damage(wav);
        return wav;
    };
    const std::string sound = wavBytes(50);
    const Case cases[] = {
        {"none", sound, true},
        {"8-bit mono", wavBytes(50, 1, 8), true},
        {"RIFF length wrong", damaged(sound, [&](std::string& w) { put32(w, 4, 0); }), true},
        {"rate 4000", damaged(sound, [&](std::string& w) { put32(w, 24, 4000); }), true},
        {"rate 192000", damaged(sound, [&](std::string& w) { put32(w, 24, 192000); }), true},
        {"a list before the format",
         damaged(sound, [&](std::string& w) { w.insert(12, std::string("LIST\4\0\0\0INFO", 12)); }),
         true},
        {"not RIFF", damaged(sound, [&](std::string& w) { w[3] = 'X'; }), false},
        {"not WAVE", damaged(sound, [&](std::string& w) { w[11] = 'X'; }), false},
        {"0 channels", damaged(sound, [&](std::string& w) { put16(w, 22, 0); }), false},
        {"256 channels", damaged(sound, [&](std::string& w) { put16(w, 22, 256); }), false},
        {"3 channels", damaged(sound, [&](std::string& w) { put16(w, 22, 3), put16(w, 32, 6); }),
         false},
        {"rate 0", damaged(sound, [&](std::string& w) { put32(w, 24, 0); }), false},
        {"rate 1", damaged(sound, [&](std::string& w) { put32(w, 24, 1); }), false},
        {"rate 3999", damaged(sound, [&](std::string& w) { put32(w, 24, 3999); }), false},
        {"rate 192001", damaged(sound, [&](std::string& w) { put32(w, 24, 192001); }), false},
        {"rate 0x20005622", damaged(sound, [&](std::string& w) { put32(w, 24, 0x20005622); }),
         false},
        {"0 bits", damaged(sound, [&](std::string& w) { put16(w, 34, 0); }), false},
        {"12 bits", damaged(sound, [&](std::string& w) { put16(w, 34, 12); }), false},
        {"24 bits", damaged(sound, [&](std::string& w) { put16(w, 34, 24), put16(w, 32, 6); }),
         false},
        {"compressed", damaged(sound, [&](std::string& w) { put16(w, 20, 2); }), false},
        {"floating point", damaged(sound, [&](std::string& w) { put16(w, 20, 3); }), false},
        {"block size wrong", damaged(sound, [&](std::string& w) { put16(w, 32, 3); }), false},
        {"format chunk too short", damaged(sound, [&](std::string& w) { put32(w, 16, 14); }),
         false},
        {"format chunk past the end",
         damaged(sound, [&](std::string& w) { put32(w, 16, 0xFFFFFFF0); }), false},
        {"data past the end", damaged(sound, [&](std::string& w) { put32(w, 40, 0x7FFFFFFF); }),
         false},
        {"no data", sound.substr(0, 36), false},
        {"cut in the format", sound.substr(0, 20), false},
        {"empty", "", false},
        {"a list past the end",
         damaged(
             sound,
             [&](std::string& w) { w.insert(12, std::string("LIST\xF0\xFF\xFF\xFFINFO", 12)); }),
         false},
    };
    SoundBank bank;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        SDL_RWops* stream = fileStream(c.wav);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(wavUsable(stream), c.usable);
        EXPECT_EQ(SDL_RWtell(stream), 0);
        if (c.usable) {
            Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
            EXPECT_NE(chunk, nullptr) << Mix_GetError();
            Mix_FreeChunk(chunk);
        }
        SDL_RWclose(stream);
    }
}

// Only an XM module reaches the module player, which would otherwise try any file under the
// tune's name as one format after another.
TEST_F(SoundBankTest, MusicChecksLetOnlyXmModulesThrough) {
    writeModule("sound/intro.xm");
    std::ifstream file("sound/intro.xm", std::ios::binary);
    const std::string module((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    const auto damaged = [&](std::size_t at, char value) {
        std::string bytes = module;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* damage;
        std::string bytes;
        bool usable;
    };
    const Case cases[] = {
        {"none", module, true},
        {"the signature's first letter", damaged(0, 'e'), false},
        {"the signature's last space", damaged(16, '_'), false},
        {"no end-of-text marker after the name", damaged(37, ' '), false},
        {"cut before the marker", module.substr(0, 37), false},
        {"empty", "", false},
        {"a WAV under the tune's name", wavBytes(50), false},
    };
    SoundBank bank;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        SDL_RWops* stream = fileStream(c.bytes);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(xmUsable(stream), c.usable);
        EXPECT_EQ(SDL_RWtell(stream), 0);
        if (c.usable) {
            Mix_Music* music = Mix_LoadMUS_RW(stream);
            EXPECT_NE(music, nullptr) << Mix_GetError();
            Mix_FreeMusic(music);
        }
        SDL_RWclose(stream);
    }
}

TEST(SoundBankWithoutDeviceTest, RunsSilentlyWithoutAnAudioDevice) {
    writeWav("sound/bonus.wav", 100);
    writeModule("sound/intro.xm");
    const std::string driver = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
    setVariable("SDL_AUDIODRIVER", "no-such-driver");
    SDL_Init(0);
    {
        SoundBank bank;
        ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "an audio device opened";
        for (Mix_Chunk* effect : bank.effects)
            EXPECT_EQ(effect, nullptr);
        bank.play(Sound::bonus);
        bank.playMusic("sound/intro.xm");
        EXPECT_EQ(bank.music, nullptr);
        bank.haltMusic();
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    SDL_Quit();
    setVariable("SDL_AUDIODRIVER", driver.c_str());
}

} // namespace
