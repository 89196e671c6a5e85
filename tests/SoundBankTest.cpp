#include "audio/SoundBank.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A 16-bit stereo PCM WAV at the mixer's rate: a quiet square wave of the given length.
void writeWav(const fs::path& path, unsigned milliseconds) {
    const std::uint32_t frames = 22050u * milliseconds / 1000u;
    const std::uint32_t dataSize = frames * 4;
    ByteWriter wav;
    wav.text("RIFF", 4);
    wav.u32(36 + dataSize);
    wav.text("WAVE", 4);
    wav.text("fmt ", 4);
    wav.u32(16);
    wav.u16(1);
    wav.u16(2);
    wav.u32(22050);
    wav.u32(22050 * 4);
    wav.u16(4);
    wav.u16(16);
    wav.text("data", 4);
    wav.u32(dataSize);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const unsigned sample = (frame / 50) % 2 ? 0x0400 : 0xFC00;
        wav.u16(sample);
        wav.u16(sample);
    }
    wav.save(path);
}

// About the smallest module the player accepts: two channels, one pattern of empty rows and one
// instrument with a short silent sample. It plays silence, looping forever like the title tune.
void writeModule(const fs::path& path) {
    ByteWriter xm;
    xm.text("Extended Module: ", 17);
    xm.text("test", 20);
    xm.u8(0x1A);
    xm.text("test", 20);
    xm.u16(0x0104);
    xm.u32(276); // header size from here on
    xm.u16(1);   // song length
    xm.u16(0);   // restart position
    xm.u16(2);   // channels
    xm.u16(1);   // patterns
    xm.u16(1);   // instruments
    xm.u16(1);   // linear frequencies
    xm.u16(6);   // tempo
    xm.u16(125); // beats per minute
    xm.text("", 256);

    xm.u32(9);  // pattern header size
    xm.u8(0);   // packing
    xm.u16(16); // rows
    xm.u16(32); // packed data: 16 rows × 2 channels of empty notes
    for (int note = 0; note < 32; ++note)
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

TEST(SoundBankWithoutDeviceTest, RunsSilentlyWithoutAnAudioDevice) {
    writeWav("sound/bonus.wav", 100);
    writeModule("sound/intro.xm");
    const std::string driver = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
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
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

} // namespace
