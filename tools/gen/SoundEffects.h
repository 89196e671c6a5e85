#pragma once

#include <string>
#include <vector>

#include "SoundSynth.h"

struct SoundEffect {
    std::string name; // the file name in "sound" without ".wav"
    synth::Signal samples;
};

// The thirteen effects of the game, in the order of the sound bank's slots.
std::vector<SoundEffect> makeSoundEffects();
