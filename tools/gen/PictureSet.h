#pragma once

#include "Raster.h"

#include <string>
#include <vector>

namespace art {

struct Picture {
    // Relative to the run folder, with forward slashes.
    std::string path;
    Raster raster;
    // The game gives it the green colour key.
    bool keyed = false;
    // Written as a gzip stream of the BMP (the game unpacks it before loading).
    bool packed = false;
};

// Every picture of the game, in a fixed order.
std::vector<Picture> drawAllPictures();

// Writes every picture under `runDir`: BMPs, and the packed ones gzipped.
void writePictures(const std::string& runDir, const std::vector<Picture>& pictures);

// The window icon as a C array initialiser: 32 × 32 red, green, blue bytes, rows from the top.
void writeIconInclude(const std::string& path);

} // namespace art
