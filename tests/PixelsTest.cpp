/*
 * Checks readPixel, writePixel, packRect and setGreenColorKey against small SDL surfaces whose
 * bytes the tests can inspect directly. The pixel tests lay a surface over a buffer they own,
 * write through one side (the function or the raw bytes) and check the result through the other,
 * so matching errors in reading and writing cannot cancel out. Padding, guard rows and fill values
 * make a stray access visible as a changed byte or a nonzero read. The last two tests cover the
 * narrowing of rectangle fields and a colour-keyed blit between two surfaces that SDL allocates
 * itself.
 */
#include "gfx/Pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A surface of the given pixel size over a zeroed buffer whose rows are `padding` bytes wider
// than the pixels need, so that row addressing through the pitch shows.
struct PaddedSurface {
    // SDL uses this storage in place and does not copy or free it, so the vector must keep its
    // size while the surface exists.
    std::vector<Uint8> bytes;
    SDL_Surface* surface;

    // With 3 bytes per pixel, width 5, height 4 and padding 6, the pitch is 21 and the buffer
    // holds 84 bytes.
    PaddedSurface(int bytesPerPixel, int width, int height, int padding)
        : bytes(static_cast<std::size_t>((width * bytesPerPixel + padding) * height)) {
        const Uint32 masks[5][3] = {{0, 0, 0},
                                    {0xE0, 0x1C, 0x03},
                                    {0xF800, 0x07E0, 0x001F},
                                    {0xFF0000, 0x00FF00, 0x0000FF},
                                    {0xFF0000, 0x00FF00, 0x0000FF}};
        // The pixel size is the row index, so it must be 1 to 4; row 0 of the table only fills the
        // unused index.
        const auto* m = masks[bytesPerPixel];
        surface = SDL_CreateRGBSurfaceFrom(bytes.data(), width, height, bytesPerPixel * 8,
                                           width * bytesPerPixel + padding, m[0], m[1], m[2], 0);
    }
    ~PaddedSurface() { SDL_FreeSurface(surface); }
};

TEST(PixelsTest, ReadsAndWritesEveryPixelSizeAtItsAddress) {
    struct Case {
        int bytesPerPixel;
        std::uint32_t written; // handed to writePixel
        std::uint32_t kept;    // what the pixel size can hold of it
    };
    // Bits above the pixel size must be dropped: 0xFF030201 in 3 bytes leaves 0x030201, which is 3
    // * 65536 + 2 * 256 + 1 = 197121.
    const Case cases[] = {{1, 0x123456AB, 0xAB},
                          {2, 0x1234BEEF, 0xBEEF},
                          {3, 0xFF030201, 197121},
                          {4, 0xDEADBEEF, 0xDEADBEEF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytesPerPixel);
        PaddedSurface s(c.bytesPerPixel, 5, 4, 6);
        ASSERT_NE(s.surface, nullptr);
        writePixel(s.surface, 2, 3, c.written);
        EXPECT_EQ(readPixel(s.surface, 2, 3), c.kept);

        // Exactly the pixel's own bytes changed, at row 3 counted through the pitch.
        const std::size_t at = 3 * s.surface->pitch + 2 * c.bytesPerPixel;
        for (std::size_t i = 0; i < s.bytes.size(); ++i) {
            if (i < at || i >= at + c.bytesPerPixel) {
                ASSERT_EQ(s.bytes[i], 0) << "byte " << i;
            }
        }
        // Starting from zero matters because memcpy fills only the pixel's bytes and the rest must
        // compare as 0.
        std::uint32_t inMemory = 0;
        std::memcpy(&inMemory, &s.bytes[at], c.bytesPerPixel);
        EXPECT_EQ(inMemory, c.kept); // machine order for 2 and 4 bytes (little-endian host)
        // The neighbours to the left and above must still read as zero, so a read that takes in
        // too many bytes or the wrong row fails here.
        EXPECT_EQ(readPixel(s.surface, 1, 3), 0u);
        EXPECT_EQ(readPixel(s.surface, 2, 2), 0u);
    }
}

TEST(PixelsTest, ThreeBytePixelsAreLeastSignificantByteFirst) {
    PaddedSurface s(3, 2, 2, 2);
    // The pitch is 2 * 3 + 2 = 8, so pixel (1, 1) starts at byte 8 + 3 = 11.
    const std::size_t at = s.surface->pitch + 3;
    s.bytes[at] = 1;
    s.bytes[at + 1] = 2;
    s.bytes[at + 2] = 3;
    EXPECT_EQ(readPixel(s.surface, 1, 1), 197121u);

    writePixel(s.surface, 0, 0, 197121);
    EXPECT_EQ(s.bytes[0], 1);
    EXPECT_EQ(s.bytes[1], 2);
    EXPECT_EQ(s.bytes[2], 3);
}

TEST(PixelsTest, OtherPixelSizesReadZeroAndAreNeverWritten) {
    std::array<Uint8, 64> memory;
    // A nonzero fill tells untouched bytes apart from written ones, and a real read apart from the
    // expected 0.
    memory.fill(0xAA);
    for (Uint8 size : {Uint8{0}, Uint8{5}, Uint8{8}}) {
        SDL_PixelFormat format{};
        format.BytesPerPixel = size;
        SDL_Surface surface{};
        surface.format = &format;
        surface.pixels = memory.data();
        // Pixel (1, 1) would start at byte 16 + size, at most 24, which lies inside the 64 bytes.
        surface.pitch = 16;
        EXPECT_EQ(readPixel(&surface, 1, 1), 0u) << int(size);
        writePixel(&surface, 1, 1, 0x12345678);
        for (Uint8 b : memory)
            ASSERT_EQ(b, 0xAA) << int(size);
    }
}

// Off the surface nothing is read or written: not the row padding, not the next or previous
// row, not the memory around the pixels, where unchecked addresses would land.
TEST(PixelsTest, PixelsOffTheSurfaceReadAsZeroAndAreNeverWritten) {
    const int width = 5, height = 4, padding = 6;
    for (int bytesPerPixel = 1; bytesPerPixel <= 4; ++bytesPerPixel) {
        SCOPED_TRACE(bytesPerPixel);
        const int pitch = width * bytesPerPixel + padding;
        // One whole guard row above and below the surface's own rows.
        std::vector<Uint8> memory(static_cast<std::size_t>(pitch * (height + 2)), 0xAA);
        // The surface starts one pitch into the buffer, so rows -1 and height fall in the guard
        // rows.
        SDL_Surface* surface = SDL_CreateRGBSurfaceFrom(memory.data() + pitch, width, height,
                                                        bytesPerPixel * 8, pitch, 0, 0, 0, 0);
        ASSERT_NE(surface, nullptr);
        const std::vector<Uint8> before = memory;
        // Unchecked, {width, 0} would land in row 0's padding, and {-width, 1} would land 6 bytes
        // into row 0, since a pitch less five pixels leaves just the padding.
        const int offSurface[][2] = {
            {-1, 0},     {0, -1},      {width, 0},      {width, height - 1},
            {0, height}, {-1, height}, {width - 1, -1}, {-width, 1}};
        for (const auto& at : offSurface) {
            EXPECT_EQ(readPixel(surface, at[0], at[1]), 0u) << at[0] << "," << at[1];
            writePixel(surface, at[0], at[1], 0x12345678);
            ASSERT_TRUE(memory == before) << "written at " << at[0] << "," << at[1];
        }
        // The last valid pixel still reads its 0xAA bytes, which shows that the zeros above come
        // from the bounds and not from a surface that always reads as 0.
        EXPECT_NE(readPixel(surface, width - 1, height - 1), 0u);
        SDL_FreeSurface(surface);
    }
}

TEST(PixelsTest, PackRectKeepsTheLow16BitsOfEachField) {
    struct Case {
        int x, y, w, h;
        Sint16 px, py;
        Uint16 pw, ph;
    };
    // Fields wrap modulo 65536, with x and y then taken as signed: 70000 - 65536 = 4464, 32768
    // becomes -32768, and a width of 65536 becomes 0.
    const Case cases[] = {{-1, 2, 3, 4, -1, 2, 3, 4},
                          {20, 88, 59, 59, 20, 88, 59, 59},
                          {70000, -70000, 65537, -1, 4464, -4464, 1, 65535},
                          {32768, 65535, 0, 65536, -32768, -1, 0, 0}};
    for (const Case& c : cases) {
        const SDL_Rect r = packRect(c.x, c.y, c.w, c.h);
        EXPECT_EQ(r.x, c.px);
        EXPECT_EQ(r.y, c.py);
        EXPECT_EQ(r.w, c.pw);
        EXPECT_EQ(r.h, c.ph);
    }
}

TEST(PixelsTest, GreenColorKeyKeepsPureGreenOutOfBlits) {
    // Both surfaces are created with the same depth and masks, so a pixel value from one can be
    // compared directly with one from the other.
    SDL_Surface* sprite = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 16, 0, 0, 0, 0);
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 1, 16, 0, 0, 0, 0);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(target, nullptr);
    const Uint32 green = SDL_MapRGB(sprite->format, 0, 255, 0);
    const Uint32 red = SDL_MapRGB(sprite->format, 255, 0, 0);
    const Uint32 blue = SDL_MapRGB(target->format, 0, 0, 255);
    writePixel(sprite, 0, 0, green);
    writePixel(sprite, 1, 0, red);
    // Blue differs from both sprite colours, so a skipped pixel and a copied one can be told apart
    // after the blit.
    writePixel(target, 0, 0, blue);
    writePixel(target, 1, 0, blue);

    setGreenColorKey(sprite);
    EXPECT_TRUE(sprite->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(sprite->format->colorkey, green);

    // SDL does any RLE encoding when it prepares a blit, not when the key is set, so the flag
    // check below has to come after this call.
    ASSERT_EQ(SDL_BlitSurface(sprite, nullptr, target, nullptr), 0);
    EXPECT_FALSE(sprite->flags & SDL_RLEACCEL); // its pixels stay reachable without locking
    EXPECT_EQ(readPixel(target, 0, 0), blue);
    EXPECT_EQ(readPixel(target, 1, 0), red);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(target);
}

} // namespace
