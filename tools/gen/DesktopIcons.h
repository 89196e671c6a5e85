#pragma once

#include "Raster.h"

#include <string>

namespace art {

// The menu icon at `side` pixels: one of the two drawings (the 32-pixel window icon and a
// 16-pixel one of its own) enlarged by a whole factor. `side` is one of the sizes
// writeDesktopIcons writes; any other ends the generator with a message.
Raster desktopIcon(int side);

// The icon a desktop menu shows, as PNGs in the layout of an icon theme:
// `themeDir`/<N>x<N>/apps/`name`.png for N = 16, 32, 48, 64, 128 and 256.
void writeDesktopIcons(const std::string& themeDir, const std::string& name);

// The browser page's icons, the 32-pixel drawing enlarged by whole factors: `dir`/favicon.png
// (32), `dir`/icon-192.png and `dir`/icon-512.png.
void writeWebIcons(const std::string& dir);

} // namespace art
