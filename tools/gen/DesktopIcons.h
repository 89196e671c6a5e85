#pragma once

#include <string>

namespace art {

// The icon a desktop menu shows, as PNGs in the layout of an icon theme:
// `themeDir`/<N>x<N>/apps/`name`.png for N = 16, 32, 48, 64, 128 and 256.
void writeDesktopIcons(const std::string& themeDir, const std::string& name);

} // namespace art
