#include "WindowsIcons.h"

#include "BmpEncoder.h"
#include "DesktopIcons.h"
#include "FileOutput.h"
#include "InstallerArt.h"
#include "PngEncoder.h"
#include "ScreenArt.h"

namespace art {
namespace {

constexpr std::uint32_t dirHeaderSize = 6;
constexpr std::uint32_t dirEntrySize = 16;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr int pngSide = 256;

// A DIB as icons store it: the header counts the colour rows and the mask rows as one picture of
// twice the height; the colours bottom-up at 24 bits, then a one-bit mask, all clear (opaque).
std::vector<std::uint8_t> encodeIconDib(const Raster& picture) {
    const std::uint32_t side = picture.width();
    const std::uint32_t colourRowBytes = (side * 3 + 3) / 4 * 4;
    const std::uint32_t maskRowBytes = (side + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    putLittle(out, infoHeaderSize, 4);
    putLittle(out, side, 4);
    putLittle(out, side * 2, 4);
    putLittle(out, 1, 2);  // planes
    putLittle(out, 24, 2); // bits per pixel
    putLittle(out, 0, 4);  // BI_RGB
    putLittle(out, (colourRowBytes + maskRowBytes) * side, 4);
    for (int unused = 0; unused < 4; ++unused)
        putLittle(out, 0, 4); // resolution and palette
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb colour = picture.at(x, y);
            out.insert(out.end(), {colour.b, colour.g, colour.r});
        }
        out.resize(out.size() + colourRowBytes - side * 3, 0);
    }
    out.resize(out.size() + maskRowBytes * side, 0);
    return out;
}

} // namespace

std::vector<std::uint8_t> encodeIco(const std::vector<Raster>& pictures) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const Raster& picture : pictures)
        images.push_back(picture.width() == pngSide ? encodePng(picture) : encodeIconDib(picture));

    std::vector<std::uint8_t> out;
    putLittle(out, 0, 2); // reserved
    putLittle(out, 1, 2); // an icon, not a cursor
    putLittle(out, static_cast<std::uint32_t>(pictures.size()), 2);
    std::uint32_t offset = dirHeaderSize + dirEntrySize * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The entry's side is one byte: 256 is written as 0.
        const std::uint32_t side = pictures[i].width() == pngSide ? 0 : pictures[i].width();
        const auto size = static_cast<std::uint32_t>(images[i].size());
        putLittle(out, side, 1);
        putLittle(out, side, 1);
        putLittle(out, 0, 2); // no palette, reserved
        putLittle(out, 1, 2); // planes
        putLittle(out, 24, 2);
        putLittle(out, size, 4);
        putLittle(out, offset, 4);
        offset += size;
    }
    for (const std::vector<std::uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

void writeWindowsPictures(const std::string& dir) {
    writeFileBytes(dir + "/vesk.ico", encodeIco({desktopIcon(16), desktopIcon(32), desktopIcon(48),
                                                 desktopIcon(pngSide)}));
    writeFileBytes(dir + "/vesk-window.ico", encodeIco({drawIcon()}));
    writeFileBytes(dir + "/installer-side.bmp", encodeBmp(drawInstallerSide()));
}

} // namespace art
