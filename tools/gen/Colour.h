#pragma once

#include "Raster.h"

namespace art {

// Colour arithmetic for shading. Every result is made "open" for the balls: a ball treats a
// pixel as a wall only when the game's 16-bit canvas (5-6-5) makes it black, and the cursor
// highlight (+20 red, -20 green, -65 blue, modulo 256) must never turn a colour black either.
// So every channel stays at 8 or more and the few colours the highlight would blacken are
// nudged off. Pure black, the only wall colour, is always written on purpose, never computed.

// `colour` moved off every value that the canvas would show as black, before or after the
// cursor highlight.
Rgb open(Rgb colour);

// The blend from `a` (t = 0) to `b` (t = 1), made open.
Rgb mix(Rgb a, Rgb b, double t);

// Every channel multiplied by `factor` (darker below 1, lighter above), made open.
Rgb scaled(Rgb colour, double factor);

// Makes every pixel of `picture` (but the key) safe from the wrap of the game's tints: dark
// pixels are left dark (all channels at 50 or less, which the tints skip), bright ones keep
// red at 222 or less, green at 20 or more and blue at 65 or more, as the 16-bit canvas reads
// them. For pictures drawn under the hover, selection and cursor tints.
void keepClearOfTintWraps(Raster& picture);

// `colour` as drawn, unless the game's 16-bit canvas (5-6-5) would turn it into the key: red and
// blue under 8 with green at 252 or more would vanish from a keyed sprite. Such a colour gets
// red 24, off the key on the canvas and outside the near greens the pictures keep away from
// (a green that close to the key shows as a fringe). The key itself passes unchanged.
Rgb clearOfKey(Rgb colour);

} // namespace art
