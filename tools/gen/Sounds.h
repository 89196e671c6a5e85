#pragma once

#include <string>

// Synthesises the thirteen effects and the title module into `runDir`/sound.
void writeSounds(const std::string& runDir);
