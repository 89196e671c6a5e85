#pragma once

#include <SDL.h>

// The mixer believes the headers of the files it is given: a WAV that claims no channels or an
// absurd sample rate sends its format conversion past its own tables. Every sound file passes
// these checks before the mixer sees it. Each leaves the stream at its start.

// A plain PCM WAV of 8 or 16 bits, mono or stereo, at 4000 to 192000 Hz, whose chunks up to
// the sound data lie within the file.
bool wavUsable(SDL_RWops* stream);

// An XM module by its signature. The module player checks the rest of a module itself (damaged
// headers, patterns, instruments and samples are refused or played safely); without this
// check any file under the title tune's name would be tried as one module format after another.
bool xmUsable(SDL_RWops* stream);
