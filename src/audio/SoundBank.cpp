#include "audio/SoundBank.h"

#include "platform/Paths.h"

const char* const SoundBank::effectFiles[slotCount] = {
    "sound/bonus.wav", "sound/newball.wav",  "sound/newround.wav", "sound/releasedestroied.wav",
    "sound/right.wav", "sound/wrong.wav",    "sound/select.wav",   "sound/tiledestroied.wav",
    "sound/ach.wav",   "sound/bonussel.wav", "sound/gridsel.wav",  "sound/releasesel.wav",
    "sound/bang.wav"};

namespace {

// Without a device the mixer has nothing to play on; the game then runs silent.
bool deviceOpen() {
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

} // namespace

SoundBank::SoundBank() {
    // A machine without a sound card still plays the game, so a failure here is no error.
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128);
    if (!deviceOpen())
        return;
    for (int slot = 0; slot < slotCount; ++slot) {
        SDL_RWops* stream = platform::openStream(effectFiles[slot], "rb");
        if (stream != nullptr)
            effects[slot] = Mix_LoadWAV_RW(stream, 1);
    }
}

SoundBank::~SoundBank() {
    if (music != nullptr)
        Mix_FreeMusic(music);
    for (Mix_Chunk* effect : effects)
        if (effect != nullptr)
            Mix_FreeChunk(effect);
    Mix_CloseAudio();
}

void SoundBank::play(int slot) {
    if (!enabled || slot < 0 || slot >= slotCount || effects[slot] == nullptr)
        return;
    // With every channel busy the mixer drops the request, which is what we want.
    Mix_PlayChannelTimed(-1, effects[slot], 0, -1);
}

void SoundBank::playMusic(const std::string& path) {
    if (!enabled || !deviceOpen())
        return;
    if (music != nullptr)
        Mix_FreeMusic(music);
    music = Mix_LoadMUS(platform::mapPath(path).c_str());
    if (music != nullptr)
        Mix_PlayMusic(music, -1);
}

void SoundBank::haltMusic() {
    Mix_HaltMusic();
}
