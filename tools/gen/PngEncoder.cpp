/*
 * Turns a raster into a complete PNG in memory. The pixels are first laid out as unfiltered rows,
 * then compressed into a single data chunk between the header and the end chunk, an order the
 * format demands.
 */
#include "PngEncoder.h"

#include "Compression.h"

#include <zlib.h>

#include <string>

namespace art {
namespace {

// PNG stores numbers with the highest byte first: 32 becomes 0, 0, 0, 32.
void putBig(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const std::string& type,
              const std::vector<std::uint8_t>& body) {
    // The length counts the body alone, while the checksum covers type and body but not the
    // length, which is why typeStart is taken after it.
    putBig(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    putBig(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> encodePng(const Raster& picture) {
    std::vector<std::uint8_t> header;
    putBig(header, picture.width());
    putBig(header, picture.height());
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, deflate, no filter, no interlace

    std::vector<std::uint8_t> rows;
    // Each row needs three bytes a pixel plus its filter byte: 97 for a 32-pixel icon.
    rows.reserve(static_cast<std::size_t>(picture.height()) * (picture.width() * 3 + 1));
    for (int y = 0; y < picture.height(); ++y) {
        rows.push_back(0); // no filter on this row
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb colour = picture.at(x, y);
            rows.insert(rows.end(), {colour.r, colour.g, colour.b});
        }
    }

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", zlibBytes(rows));
    putChunk(out, "IEND", {});
    return out;
}

} // namespace art
