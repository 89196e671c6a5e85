/*
 * Turns a Raster into the bytes of a BMP file and back. encodeBmp appends the two headers and the
 * pixel rows in file order through putLittle; decodeBmp picks the header fields it needs with
 * getLittle at fixed offsets, so a change to the order or size of the header writes has to be
 * matched there. The round trip keeps every pixel except those whose colour clearOfKey moves on
 * the way out.
 */
#include "BmpEncoder.h"

#include "Colour.h"

namespace art {
namespace {

constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;

// Starts at the highest byte, so each shift makes room for the next lower one: the bytes 13 0B 00
// 00 give 0x0B13, or 2835. The caller must already know that `in` reaches to at + bytes.
std::uint32_t getLittle(const std::vector<std::uint8_t>& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | in[at + i];
    return value;
}

} // namespace

void putLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> encodeBmp(const Raster& picture) {
    const std::uint32_t width = picture.width();
    const std::uint32_t height = picture.height();
    // Rounds up to a multiple of four: 17 pixels take 51 bytes, so the row is 52 long and ends in
    // one padding byte.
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
            const Rgb colour = clearOfKey(picture.at(x, y));
            out.push_back(colour.b);
            out.push_back(colour.g);
            out.push_back(colour.r);
        }
        for (std::uint32_t pad = width * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

bool decodeBmp(const std::vector<std::uint8_t>& bytes, Raster& picture) {
    if (bytes.size() < fileHeaderSize + infoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint32_t offset = getLittle(bytes, 10, 4);
    const int width = static_cast<std::int32_t>(getLittle(bytes, 18, 4));
    const int rawHeight = static_cast<std::int32_t>(getLittle(bytes, 22, 4));
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (getLittle(bytes, 28, 2) != 24 || getLittle(bytes, 30, 4) != 0 || width <= 0 || height == 0)
        return false;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // Both rejections come before the assignment below, so a refused file leaves `picture` as it
    // was.
    if (bytes.size() < offset + rowBytes * height)
        return false;
    picture = Raster(width, height);
    for (int row = 0; row < height; ++row) {
        // With a positive height the first stored row is the bottom one: row 0 of a 17-row picture
        // goes to y 16.
        const int y = rawHeight > 0 ? height - 1 - row : row;
        const std::size_t start = offset + rowBytes * row;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = start + 3 * static_cast<std::size_t>(x);
            picture.set(x, y, {bytes[at + 2], bytes[at + 1], bytes[at]});
        }
    }
    return true;
}

} // namespace art
