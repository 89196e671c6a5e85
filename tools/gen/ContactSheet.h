#pragma once

#include "PictureSet.h"

#include <string>
#include <vector>

namespace art {

// For looking at the art outside the game, as the game will see it: reads every picture of
// `pictures` back from `runDir` and writes `outDir`/contact.png (every picture at 2×, named
// underneath, keyed pixels as a grey checkerboard, plus the window icon and the small menu icon)
// and `outDir`/board.png (a field composed the way the game draws it: tiles of every kind, dead
// tiles, holes, balls). Returns false, with a message, when a picture cannot be read back.
bool writeContactSheet(const std::string& outDir, const std::string& runDir,
                       std::vector<Picture> pictures);

} // namespace art
