/*
 * Decides whether a file's bytes may go to SDL's BMP reader, answering with the reason for a
 * refusal or an empty string. The header checks come first and need only the start of the file.
 * The whole-file check repeats them, then measures the pixel rows and, for palette pictures, the
 * colour table and the indexes. Each step relies on bounds proved by the one before, so their
 * order matters.
 */
#include "gfx/BmpCheck.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t fileHeaderSize = 14;
constexpr std::uint32_t oldHeaderSize = 12; // width and height in 16 bits, no compression
constexpr std::uint32_t classicHeaderSize = 40;
constexpr std::uint32_t uncompressed = 0;
constexpr std::uint32_t bitFields = 3;

// What the headers say, in the units SDL reads them in.
struct BmpHeader {
    std::uint32_t pixelsAt = 0;
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative for rows stored top-down
    unsigned bitsPerPixel = 0;
    // The old header lacks this field and the two below; their defaults then mean uncompressed, no
    // stated size and a full palette.
    std::uint32_t compression = uncompressed;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
};

// The file's bytes, read as little-endian fields.
class FileView {
  public:
    FileView(const Uint8* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    const Uint8* at(std::uint64_t position) const { return bytes_ + position; }
    // Like at(), the readers check no bounds: holds() must have covered the bytes first.
    std::uint32_t u16(std::size_t at) const { return bytes_[at] | bytes_[at + 1] << 8; }
    // u16 returns an unsigned value, so shifting the upper half cannot overflow a signed int.
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
    std::int32_t s32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    // Whether `length` bytes from `at` lie within the file, without overflowing on the way.
    bool holds(std::uint64_t at, std::uint64_t length) const {
        return at <= size_ && length <= size_ - at;
    }

  private:
    const Uint8* bytes_;
    std::size_t size_;
};

// Only the headers SDL knows how to read: the old one and the Windows ones from version 3 on.
bool knownHeaderSize(std::uint32_t size) {
    for (std::uint32_t known : {oldHeaderSize, classicHeaderSize, 52u, 56u, 108u, 124u})
        if (size == known)
            return true;
    return false;
}

// Call only once the header size is known to be supported and its bytes present: the furthest
// field ends at byte 50, within the 14 + 40 of the shortest Windows layout.
BmpHeader readHeader(const FileView& file) {
    BmpHeader header;
    header.pixelsAt = file.u32(10);
    header.headerSize = file.u32(14);
    if (header.headerSize == oldHeaderSize) {
        header.width = file.u16(18);
        header.height = file.u16(20);
        header.bitsPerPixel = file.u16(24);
        return header;
    }
    header.width = file.s32(18);
    header.height = file.s32(22);
    header.bitsPerPixel = file.u16(28);
    header.compression = file.u32(30);
    header.imageSize = file.u32(34);
    header.coloursUsed = file.u32(46);
    return header;
}

std::string depthProblem(const BmpHeader& header) {
    switch (header.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (header.compression != uncompressed)
            return "compressed BMP pictures are not supported";
        return "";
    case 16:
    case 32:
        if (header.compression != uncompressed && header.compression != bitFields)
            return "compressed BMP pictures are not supported";
        return "";
    default:
        return "BMP depth of " + std::to_string(header.bitsPerPixel) + " bits is not supported";
    }
}

std::uint64_t rowBytes(const BmpHeader& header) {
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes. The width must already be known to be positive.
    return (static_cast<std::uint64_t>(header.width) * header.bitsPerPixel + 31) / 32 * 4;
}

// The colour index of pixel x of a palette picture's row.
unsigned colourIndex(const Uint8* row, std::int64_t x, unsigned bitsPerPixel) {
    const std::int64_t bit = x * bitsPerPixel;
    const unsigned byte = row[bit / 8];
    // The leftmost pixel sits in the highest bits: at 4 bits, pixel 0 shifts by 4 and pixel 1 by
    // 0.
    return byte >> (8 - bitsPerPixel - bit % 8) & ((1u << bitsPerPixel) - 1);
}

// SDL's blitters look each index up in a table as long as the palette: an index beyond it
// reads past the table.
std::string paletteProblem(const BmpHeader& header, const FileView& file) {
    const std::uint32_t fullPalette = 1u << header.bitsPerPixel;
    // Zero stands for the full palette, 16 colours at 4 bits.
    const std::uint32_t colours = header.coloursUsed == 0 ? fullPalette : header.coloursUsed;
    if (colours > fullPalette)
        return "palette of " + std::to_string(colours) + " colours is too large";
    const unsigned entrySize = header.headerSize == oldHeaderSize ? 3 : 4;
    if (!file.holds(fileHeaderSize + header.headerSize, std::uint64_t{colours} * entrySize))
        return "palette runs past the end of the file";
    // With a full palette no index can fall outside, so the pixel scan is skipped.
    if (colours == fullPalette)
        return "";
    for (std::int64_t y = 0; y < std::abs(header.height); ++y) {
        // Rows are taken in file order, since top-down or bottom-up makes no difference to the
        // indexes. bmpProblem has already proved that they lie within the file.
        const Uint8* row = file.at(header.pixelsAt + y * rowBytes(header));
        for (std::int64_t x = 0; x < header.width; ++x) {
            const unsigned index = colourIndex(row, x, header.bitsPerPixel);
            if (index >= colours)
                return "pixel of colour " + std::to_string(index) + " beyond a palette of " +
                       std::to_string(colours);
        }
    }
    return "";
}

} // namespace

std::string bmpHeaderProblem(const Uint8* bytes, std::size_t size) {
    const FileView file(bytes, size);
    // 18 bytes cover the signature and the header's own size field, read next.
    if (!file.holds(0, fileHeaderSize + 4) || file.at(0)[0] != 'B' || file.at(0)[1] != 'M')
        return "not a BMP picture";
    const std::uint32_t headerSize = file.u32(fileHeaderSize);
    if (!knownHeaderSize(headerSize))
        return "BMP header of " + std::to_string(headerSize) + " bytes is not supported";
    if (!file.holds(fileHeaderSize, headerSize))
        return "BMP header runs past the end of the file";
    const BmpHeader header = readHeader(file);
    // Held in 64 bits, even the lowest 32-bit height can be negated without overflow.
    const std::int64_t height = std::abs(header.height);
    // These limits also keep later products small: at most 4096 bytes a row times 1024 rows.
    if (header.width < 1 || header.width > largestBmpSide || height < 1 || height > largestBmpSide)
        return "picture size " + std::to_string(header.width) + " x " +
               std::to_string(header.height) + " is out of range";
    return depthProblem(header);
}

std::string bmpProblem(const Uint8* bytes, std::size_t size) {
    const std::string headerProblem = bmpHeaderProblem(bytes, size);
    if (!headerProblem.empty())
        return headerProblem;
    if (size > largestBmpFile)
        return "file is longer than the " + std::to_string(largestBmpFile) +
               " bytes any picture of up to " + std::to_string(largestBmpSide) + " x " +
               std::to_string(largestBmpSide) + " pixels may take";
    const FileView file(bytes, size);
    const BmpHeader header = readHeader(file);
    // The size the header states is checked apart from the computed one, as the two may differ; a
    // stated 0 adds no demand.
    if (!file.holds(header.pixelsAt, rowBytes(header) * std::abs(header.height)) ||
        !file.holds(header.pixelsAt, header.imageSize))
        return "pixel data runs past the end of the file";
    // Must follow the pixel check, because the palette scan reads the rows.
    if (header.bitsPerPixel <= 8)
        return paletteProblem(header, file);
    return "";
}
