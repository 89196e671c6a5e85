#include "DesktopIcons.h"

#include "FileOutput.h"
#include "PngEncoder.h"
#include "ScreenArt.h"

#include <cstdio>
#include <cstdlib>

namespace art {
namespace {

struct IconSize {
    int side;
    bool fromSmall;
    int factor;
};

// Every size is one of the two drawings enlarged by a whole factor, so the pixel art stays
// sharp; 48 is the only one that the 32-pixel drawing cannot reach.
constexpr IconSize iconSizes[] = {{16, true, 1},  {32, false, 1},  {48, true, 3},
                                  {64, false, 2}, {128, false, 4}, {256, false, 8}};

// A web page's icons: the tab's, and the two sides an installed web app needs.
struct WebIcon {
    const char* file;
    int factor;
};

constexpr WebIcon webIcons[] = {{"favicon.png", 1}, {"icon-192.png", 6}, {"icon-512.png", 16}};

} // namespace

Raster desktopIcon(int side) {
    for (const IconSize& size : iconSizes) {
        if (size.side == side)
            return Raster::scaled(size.fromSmall ? drawSmallIcon() : drawIcon(), size.factor);
    }
    std::fprintf(stderr, "vesk_gen: no %d pixel icon is drawn\n", side);
    std::exit(1);
}

void writeDesktopIcons(const std::string& themeDir, const std::string& name) {
    for (const IconSize& size : iconSizes) {
        const std::string side = std::to_string(size.side);
        writeFileBytes(themeDir + "/" + side + "x" + side + "/apps/" + name + ".png",
                       encodePng(desktopIcon(size.side)));
    }
}

void writeWebIcons(const std::string& dir) {
    for (const WebIcon& icon : webIcons)
        writeFileBytes(dir + "/" + icon.file, encodePng(Raster::scaled(drawIcon(), icon.factor)));
}

} // namespace art
