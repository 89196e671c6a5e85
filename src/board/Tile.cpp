#include "board/Tile.h"

#include "gfx/Image.h"
#include "gfx/Pixels.h"

namespace {

// Entry k is the picture of kind k: the seven colours, then the dead tile.
const char* const tileImagePaths[Tile::imageCount] = {
    "sprites\\squares\\1.bmp", "sprites\\squares\\2.bmp",   "sprites\\squares\\3.bmp",
    "sprites\\squares\\4.bmp", "sprites\\squares\\5.bmp",   "sprites\\squares\\6.bmp",
    "sprites\\squares\\7.bmp", "sprites\\squares\\dead.bmp"};

} // namespace

bool isColourTile(std::int32_t kind) {
    return kind != HOLE && kind != DEAD;
}

Tile::Tile() {
    for (int k = 0; k < imageCount; ++k)
        images[k] = loadRequiredImage(tileImagePaths[k]);
    // A missing picture stays null: the shell reports it and stops before the first frame.
    for (SDL_Surface* image : images)
        if (image != nullptr)
            setGreenColorKey(image);
}

Tile::~Tile() {
    for (SDL_Surface* image : images)
        SDL_FreeSurface(image);
}

void Tile::setSlot(std::int32_t i) {
    slot = i;
    x = cellPositions_[i].x;
    y = cellPositions_[i].y;
}
