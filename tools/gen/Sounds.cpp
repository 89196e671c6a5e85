#include "Sounds.h"

#include <filesystem>

#include "SoundEffects.h"
#include "SoundSynth.h"
#include "WavWriter.h"
#include "XmTitleTune.h"
#include "XmWriter.h"

void writeSounds(const std::string& runDir) {
    const std::filesystem::path folder = std::filesystem::path(runDir) / "sound";
    std::filesystem::create_directories(folder);
    for (const SoundEffect& effect : makeSoundEffects())
        soundbytes::writeFile((folder / (effect.name + ".wav")).string(),
                              encodeWav(synth::toPcm16(effect.samples), synth::sampleRate));
    soundbytes::writeFile((folder / "intro.xm").string(), encodeXm(makeTitleTune()));
}
