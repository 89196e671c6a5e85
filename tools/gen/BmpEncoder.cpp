#include "BmpEncoder.h"

namespace art {
namespace {

constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

std::vector<std::uint8_t> encodeBmp(const Raster& picture) {
    const std::uint32_t width = picture.width();
    const std::uint32_t height = picture.height();
    const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = rowBytes * height;
    const std::uint32_t offset = fileHeaderSize + infoHeaderSize;

    std::vector<std::uint8_t> out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    putLittle(out, offset + pixelBytes, 4);
    putLittle(out, 0, 4); // reserved
    putLittle(out, offset, 4);

    putLittle(out, infoHeaderSize, 4);
    putLittle(out, width, 4);
    putLittle(out, height, 4); // positive: bottom-up rows
    putLittle(out, 1, 2);      // planes
    putLittle(out, 24, 2);     // bits per pixel
    putLittle(out, 0, 4);      // BI_RGB
    putLittle(out, pixelBytes, 4);
    putLittle(out, 2835, 4); // 72 dots per inch, both ways
    putLittle(out, 2835, 4);
    putLittle(out, 0, 4); // no palette
    putLittle(out, 0, 4);

    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb colour = picture.at(x, y);
            out.push_back(colour.b);
            out.push_back(colour.g);
            out.push_back(colour.r);
        }
        for (std::uint32_t pad = width * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

} // namespace art
