#include "platform/WindowIconPixels.h"

#include "platform/WindowIcon.h"

namespace platform {
namespace {

// Drawn by the data generator (tools/gen) at build time, like every other picture of the game.
const unsigned char iconPixels[iconSize * iconSize * 3] = {
#include "WindowIconData.inc"
};

} // namespace

const unsigned char* windowIconPixels() {
    return iconPixels;
}

} // namespace platform
