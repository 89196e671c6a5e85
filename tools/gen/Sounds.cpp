/*
 * Renders each sound effect to a mono WAV file named after it, then encodes the title tune as a
 * single XM module in the same folder.
 */
#include "Sounds.h"

#include "FileOutput.h"
#include "SoundEffects.h"
#include "SoundSynth.h"
#include "WavWriter.h"
#include "XmTitleTune.h"
#include "XmWriter.h"

void writeSounds(const std::string& runDir) {
    const std::string folder = runDir + "/sound/";
    for (const SoundEffect& effect : makeSoundEffects())
        art::writeFileBytes(folder + effect.name + ".wav",
                            encodeWav(synth::toPcm16(effect.samples), synth::sampleRate));
    art::writeFileBytes(folder + "intro.xm", encodeXm(makeTitleTune()));
}
