#pragma once

#include "PictureSet.h"

#include <string>
#include <vector>

namespace art {

// For looking at the art outside the game: writes `outDir`/contact.png (every picture at 2×,
// named underneath, keyed pixels as a grey checkerboard) and `outDir`/board.png (a field
// composed the way the game draws it, with tiles of every kind, dead tiles, holes and balls).
void writeContactSheet(const std::string& outDir, const std::vector<Picture>& pictures);

} // namespace art
