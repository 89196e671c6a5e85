#include "audio/SoundBank.h"

#include "audio/SoundCheck.h"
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

// The effect in the file, or null when it cannot be opened or is no sound the mixer can take.
Mix_Chunk* loadEffect(const char* path) {
    SDL_RWops* stream = platform::openStream(path, "rb");
    if (stream == nullptr)
        return nullptr;
    if (!wavUsable(stream)) {
        SDL_RWclose(stream);
        return nullptr;
    }
    return Mix_LoadWAV_RW(stream, 1);
}

// The module in the file, or null. The module player reads the whole module while loading and
// keeps nothing of the stream.
Mix_Music* loadMusic(const std::string& path) {
    SDL_RWops* stream = platform::openStream(path, "rb");
    if (stream == nullptr)
        return nullptr;
    Mix_Music* music = xmUsable(stream) ? Mix_LoadMUS_RW(stream) : nullptr;
    SDL_RWclose(stream);
    return music;
}

} // namespace

SoundBank::SoundBank() {
    // A machine without a sound card still plays the game, so a failure here is no error.
    Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 128);
    if (!deviceOpen())
        return;
    for (int slot = 0; slot < slotCount; ++slot)
        effects[slot] = loadEffect(effectFiles[slot]);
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
    music = loadMusic(path);
    if (music != nullptr)
        Mix_PlayMusic(music, -1);
}

void SoundBank::haltMusic() {
    Mix_HaltMusic();
}
