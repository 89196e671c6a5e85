#pragma once

#include <SDL_mixer.h>

#include <string>

// Effect slots, named after their files in "sound/".
namespace Sound {
enum Slot : int {
    bonus,
    newball,
    newround,
    releasedestroied,
    right,
    wrong,
    select,
    tiledestroied,
    ach,
    bonussel,
    gridsel,
    releasesel,
    bang
};
} // namespace Sound

// The game's only holder of audio: the mixer's device, thirteen effect slots, the title music
// and the sound switch. Without an audio device every slot stays empty and nothing plays.
class SoundBank {
  public:
    static constexpr int slotCount = 13;
    // The effect files, by slot.
    static const char* const effectFiles[slotCount];

    SoundBank();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    bool enabled = true;
    Mix_Chunk* effects[slotCount] = {};
    Mix_Music* music = nullptr;

    // Starts the slot's effect once on the first free mixing channel, if sound is on.
    void play(int slot);
    // Loads the module and loops it forever, if sound is on.
    void playMusic(const std::string& path);
    // Stops the music whatever the switch says; the music stays loaded.
    void haltMusic();
};
