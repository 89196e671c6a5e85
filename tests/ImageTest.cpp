#include "gfx/Image.h"

#include "TestSystem.h"
#include "gfx/BmpCheck.h"
#include "gfx/Pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ImageTest : public testing::Test {
  protected:
    // Every test works in a fresh folder, but the kept pictures outlive it.
    void SetUp() override {
        clearImageCache();
        clearRequiredImageFailure();
        std::filesystem::create_directory("pics");
    }
    void TearDown() override {
        clearImageCache();
        clearRequiredImageFailure();
    }

    // A 3 x 2 picture whose pixels tell apart where they came from (`shade`, 0..31, varies
    // them in steps the canvas's five bits of red keep apart).
    static void writePicture(const std::string& path, Uint8 shade) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                writePixel(s, x, y, SDL_MapRGB(s->format, shade * 8, 40 * x, 100 * y));
        ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(s);
    }

    // The picture's shade (the red of its first pixel), or -1 when it did not load. Pictures
    // come in the canvas's 5-6-5 format: the channels are read at the bits it keeps.
    static int shadeOf(SDL_Surface* image) {
        if (image == nullptr)
            return -1;
        Uint8 r, g, b;
        SDL_GetRGB(readPixel(image, 2, 1), image->format, &r, &g, &b);
        EXPECT_EQ(image->w, 3);
        EXPECT_EQ(image->h, 2);
        EXPECT_EQ(g >> 2, 80 >> 2);
        EXPECT_EQ(b >> 3, 100 >> 3);
        SDL_GetRGB(readPixel(image, 0, 0), image->format, &r, &g, &b);
        SDL_FreeSurface(image);
        return r >> 3;
    }
};

TEST_F(ImageTest, LaterLoadsComeFromMemoryUnderEitherSpelling) {
    writePicture("pics/ball.bmp", 7);
    EXPECT_EQ(shadeOf(loadImage("pics\\ball.bmp")), 7);

    std::filesystem::remove("pics/ball.bmp");
    EXPECT_EQ(shadeOf(loadImage("pics\\ball.bmp")), 7);
    EXPECT_EQ(shadeOf(loadImage("pics/ball.bmp")), 7);
    // Every load shares the kept picture, which lives on until its last holder frees it.
    SDL_Surface* first = loadImage("pics/ball.bmp");
    SDL_Surface* second = loadImage("pics/ball.bmp");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    SDL_FreeSurface(second);
    clearImageCache();
    EXPECT_EQ(shadeOf(first), 7);

    EXPECT_EQ(loadImage("pics\\ball.bmp"), nullptr);
}

// A picture arrives in the canvas's format, and with the green key it blits exactly as the
// file's own 24-bit pixels would: every shade of every channel, the key itself and black
// (colours that the canvas would turn into the key are kept out of pictures).
TEST_F(ImageTest, PicturesComeInTheCanvasFormatAndBlitAsTheFileWould) {
    SDL_Surface* file = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 4, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(file, nullptr);
    for (int x = 0; x < 256; ++x) {
        const auto v = static_cast<Uint8>(x);
        writePixel(file, x, 0, SDL_MapRGB(file->format, v, 255 - v, 64));
        writePixel(file, x, 1, SDL_MapRGB(file->format, 255 - v, v, 128));
        writePixel(file, x, 2, SDL_MapRGB(file->format, v, v, v));
        writePixel(file, x, 3, x % 3 == 0 ? SDL_MapRGB(file->format, 0, 255, 0) : 0);
    }
    ASSERT_EQ(SDL_SaveBMP(file, "pics/shades.bmp"), 0) << SDL_GetError();
    SDL_FreeSurface(file);

    SDL_Surface* loaded = loadImage("pics/shades.bmp");
    SDL_Surface* decoded = SDL_LoadBMP("pics/shades.bmp");
    SDL_Surface* model = createCanvas(1, 1);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(loaded->format->BitsPerPixel, 16);
    EXPECT_EQ(loaded->format->Rmask, model->format->Rmask);
    EXPECT_EQ(loaded->format->Gmask, model->format->Gmask);
    EXPECT_EQ(loaded->format->Bmask, model->format->Bmask);

    SDL_Surface* fromLoaded = createCanvas(256, 4);
    SDL_Surface* fromFile = createCanvas(256, 4);
    for (SDL_Surface* canvas : {fromLoaded, fromFile})
        SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 200, 30, 90));
    for (SDL_Surface* picture : {loaded, decoded})
        setGreenColorKey(picture);
    SDL_BlitSurface(loaded, nullptr, fromLoaded, nullptr);
    SDL_BlitSurface(decoded, nullptr, fromFile, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(readPixel(fromLoaded, x, y), readPixel(fromFile, x, y))
                << "at (" << x << ", " << y << ")";
    EXPECT_EQ(readPixel(fromLoaded, 0, 3), SDL_MapRGB(fromLoaded->format, 200, 30, 90))
        << "the key shows what lies beneath";
    for (SDL_Surface* surface : {loaded, decoded, model, fromLoaded, fromFile})
        SDL_FreeSurface(surface);
}

TEST_F(ImageTest, KeptFilesBelongToTheFolderTheyWereReadIn) {
    writePicture("pics/ball.bmp", 3);
    std::filesystem::create_directories("other/pics");
    writePicture("other/pics/ball.bmp", 4);
    EXPECT_EQ(shadeOf(loadImage("pics\\ball.bmp")), 3);
    std::filesystem::current_path("other");
    const int shadeThere = shadeOf(loadImage("pics\\ball.bmp"));
    std::filesystem::current_path("..");
    EXPECT_EQ(shadeThere, 4);
}

// A file that failed is not read again, however slow it was to refuse: a later load fails at
// once with the same reason, even once the file has been put right, until the kept pictures
// are cleared.
TEST_F(ImageTest, FilesThatFailedAreRefusedAgainUnread) {
    for (const char* name : {"late", "broken"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("pics/") + name + ".bmp";
        if (std::string(name) == "broken")
            std::ofstream(path) << "not a picture";
        EXPECT_EQ(loadImage(path), nullptr);
        const std::string reason = SDL_GetError();
        writePicture(path, 9);
        SDL_ClearError();
        EXPECT_EQ(loadImage(path), nullptr);
        EXPECT_EQ(SDL_GetError(), reason);
        clearImageCache();
        EXPECT_EQ(shadeOf(loadImage(path)), 9);
    }
}

TEST_F(ImageTest, RequiredPicturesRememberTheFirstFailure) {
    writePicture("pics/there.bmp", 5);
    EXPECT_EQ(shadeOf(loadRequiredImage("pics\\there.bmp")), 5);
    EXPECT_EQ(requiredImageFailure(), "");

    EXPECT_EQ(loadRequiredImage("pics\\gone.bmp"), nullptr);
    const std::string failure = requiredImageFailure();
    const std::string prefix = "Couldn't load " + spelledName("pics/gone.bmp") + ": ";
    ASSERT_EQ(failure.substr(0, prefix.size()), prefix);
    EXPECT_GT(failure.size(), prefix.size()); // SDL's reason follows

    EXPECT_EQ(loadRequiredImage("pics\\also-gone.bmp"), nullptr);
    EXPECT_EQ(loadImage("pics\\plain-gone.bmp"), nullptr);
    EXPECT_EQ(requiredImageFailure(), failure);

    clearRequiredImageFailure();
    EXPECT_EQ(requiredImageFailure(), "");
    EXPECT_EQ(loadRequiredImage("pics\\also-gone.bmp"), nullptr);
    const std::string also = "Couldn't load " + spelledName("pics/also-gone.bmp") + ": ";
    EXPECT_EQ(requiredImageFailure().substr(0, also.size()), also);
}

// The fields of a small BMP file, each of which a row of the table below may damage.
struct BmpFields {
    std::uint32_t headerSize = 40; // 12: the old header, with 16-bit sides and 3-byte colours
    std::int32_t width = 3;
    std::int32_t height = 2;
    unsigned bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t paletteEntries = 0;
    Uint8 colourIndex = 1;  // every pixel of a palette picture
    int pixelsAtDelta = 0;  // moves the pixel data offset away from where the data starts
    int rows = -1;          // pixel rows written, when not as many as the picture has
    int cut = 0;            // bytes missing at the end
    std::size_t length = 0; // zeros added after the pixels up to this length
};

class BmpBytes {
  public:
    void u8(unsigned v) { bytes.push_back(static_cast<char>(v & 0xFF)); }
    void u16(unsigned v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    std::string bytes;
};

// Palette entry i, in colours that the canvas's 5-6-5 pixels keep apart from their neighbours'.
SDL_Color paletteColour(std::uint32_t i) {
    return SDL_Color{static_cast<Uint8>(i * 37), static_cast<Uint8>(i * 91 + 20),
                     static_cast<Uint8>(i * 53 + 100), 0};
}

void writeHeaders(const BmpFields& f, BmpBytes& bmp) {
    const bool old = f.headerSize == 12;
    // Apart from the old one, the fields follow the 40-byte layout, whatever size the header
    // claims.
    const std::uint32_t pixelsAt =
        14 + (old ? 12 + f.paletteEntries * 3 : 40 + f.paletteEntries * 4) + f.pixelsAtDelta;
    bmp.bytes = "BM";
    bmp.u32(0); // the file's size, once known
    bmp.u32(0);
    bmp.u32(pixelsAt);
    bmp.u32(f.headerSize);
    if (old) {
        bmp.u16(static_cast<unsigned>(f.width));
        bmp.u16(static_cast<unsigned>(f.height));
    } else {
        bmp.u32(static_cast<std::uint32_t>(f.width));
        bmp.u32(static_cast<std::uint32_t>(f.height));
    }
    bmp.u16(1);
    bmp.u16(f.bitsPerPixel);
    if (!old) {
        bmp.u32(f.compression);
        bmp.u32(f.imageSize);
        bmp.u32(2835);
        bmp.u32(2835);
        bmp.u32(f.coloursUsed);
        bmp.u32(0);
    }
    for (std::uint32_t i = 0; i < f.paletteEntries; ++i) {
        const SDL_Color c = paletteColour(i);
        bmp.u8(c.b);
        bmp.u8(c.g);
        bmp.u8(c.r);
        if (!old)
            bmp.u8(0);
    }
}

// Sides that get their own pixels; absurd ones get those of a 3 x 2 picture.
int writtenSide(std::int64_t side, int otherwise) {
    return side >= 1 && side <= 2048 ? static_cast<int>(side) : otherwise;
}

// The byte at position i of pixel row y (in the file's order) of a picture that is not a
// palette picture: a grey ramp.
Uint8 rampByte(int y, int i) {
    return static_cast<Uint8>(40 * y + i);
}

// Rows of the given picture's pixels, padded to four bytes: palette pictures all of one
// colour index, others a grey ramp.
std::string bmpFile(const BmpFields& f) {
    BmpBytes bmp;
    writeHeaders(f, bmp);
    const int width = writtenSide(f.width, 3);
    const int height = f.rows >= 0 ? f.rows : writtenSide(std::abs(std::int64_t{f.height}), 2);
    const int bits = f.bitsPerPixel >= 1 && f.bitsPerPixel <= 32 ? f.bitsPerPixel : 24;
    const int rowBytes = (width * bits + 31) / 32 * 4;
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < rowBytes; ++i) {
            const bool palette = bits <= 8;
            const Uint8 packed = static_cast<Uint8>(bits == 8   ? f.colourIndex
                                                    : bits == 4 ? f.colourIndex * 0x11
                                                                : 0xFF * (f.colourIndex & 1));
            bmp.u8(palette ? packed : rampByte(y, i));
        }
    }
    bmp.bytes.resize(bmp.bytes.size() - f.cut);
    if (f.length > bmp.bytes.size())
        bmp.bytes.resize(f.length, '\0');
    const std::uint32_t size = static_cast<std::uint32_t>(bmp.bytes.size());
    for (int i = 0; i < 4; ++i)
        bmp.bytes[2 + i] = static_cast<char>(size >> 8 * i);
    return bmp.bytes;
}

// The colour of the picture's top-left pixel on screen, for palette and 24-bit pictures.
bool topLeftColour(const BmpFields& f, SDL_Color& colour) {
    if (f.bitsPerPixel <= 8) {
        colour = paletteColour(f.colourIndex & ((1u << f.bitsPerPixel) - 1));
        return true;
    }
    if (f.bitsPerPixel != 24)
        return false;
    const int topRow = f.height > 0 ? f.height - 1 : 0; // rows stored bottom-up or top-down
    colour = SDL_Color{rampByte(topRow, 2), rampByte(topRow, 1), rampByte(topRow, 0), 0};
    return true;
}

// Every damaged header is refused before SDL reads it, with a reason; every sound variant
// loads with its size and colours and can be drawn.
TEST_F(ImageTest, PicturesWithAbsurdHeadersDoNotLoad) {
    struct Case {
        const char* damage;
        BmpFields fields;
        const char* reason; // a part of SDL's error, or null for a picture that loads
    };
    auto with = [](auto change) {
        BmpFields f;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"sound", BmpFields{}, nullptr},
        {"top-down rows", with([](BmpFields& f) { f.height = -2; }), nullptr},
        {"16 bits", with([](BmpFields& f) { f.bitsPerPixel = 16; }), nullptr},
        {"32 bits", with([](BmpFields& f) { f.bitsPerPixel = 32; }), nullptr},
        {"full palette", with([](BmpFields& f) {
             f.bitsPerPixel = 8;
             f.paletteEntries = 256;
             f.colourIndex = 255;
         }),
         nullptr},
        {"short palette, used within", with([](BmpFields& f) {
             f.bitsPerPixel = 8;
             f.coloursUsed = f.paletteEntries = 4;
             f.colourIndex = 3;
         }),
         nullptr},
        {"four bits", with([](BmpFields& f) {
             f.bitsPerPixel = 4;
             f.coloursUsed = f.paletteEntries = 16;
             f.colourIndex = 15;
         }),
         nullptr},
        {"one bit", with([](BmpFields& f) {
             f.bitsPerPixel = 1;
             f.paletteEntries = 2;
         }),
         nullptr},
        {"image size given", with([](BmpFields& f) { f.imageSize = 24; }), nullptr},
        {"height 0x80000000", with([](BmpFields& f) { f.height = INT32_MIN; }), "out of range"},
        {"height 0", with([](BmpFields& f) { f.height = 0; }), "out of range"},
        {"width 0", with([](BmpFields& f) { f.width = 0; }), "out of range"},
        {"negative width", with([](BmpFields& f) { f.width = -3; }), "out of range"},
        {"enormous width", with([](BmpFields& f) { f.width = 0x10000; }), "out of range"},
        {"enormous height", with([](BmpFields& f) { f.height = -0x7FFFFFFF; }), "out of range"},
        {"widest allowed", with([](BmpFields& f) {
             f.width = largestBmpSide;
             f.height = 1;
         }),
         nullptr},
        {"wider than allowed", with([](BmpFields& f) {
             f.width = largestBmpSide + 1;
             f.height = 1;
         }),
         "out of range"},
        {"tallest allowed, top-down", with([](BmpFields& f) {
             f.width = 1;
             f.height = -largestBmpSide;
         }),
         nullptr},
        {"taller than allowed", with([](BmpFields& f) {
             f.width = 1;
             f.height = largestBmpSide + 1;
         }),
         "out of range"},
        {"as long as a file may be", with([](BmpFields& f) { f.length = largestBmpFile; }),
         nullptr},
        {"a byte longer", with([](BmpFields& f) { f.length = largestBmpFile + 1; }), "longer than"},
        {"tall beyond the file", with([](BmpFields& f) {
             f.height = largestBmpSide;
             f.rows = 2;
         }),
         "past the end"},
        {"0 bits", with([](BmpFields& f) { f.bitsPerPixel = 0; }), "depth"},
        {"2 bits", with([](BmpFields& f) { f.bitsPerPixel = 2; }), "depth"},
        {"15 bits", with([](BmpFields& f) { f.bitsPerPixel = 15; }), "depth"},
        {"64 bits", with([](BmpFields& f) { f.bitsPerPixel = 64; }), "depth"},
        {"run-length encoded", with([](BmpFields& f) { f.compression = 1; }), "compressed"},
        {"masks on 24 bits", with([](BmpFields& f) { f.compression = 3; }), "compressed"},
        {"pixels past the end", with([](BmpFields& f) { f.pixelsAtDelta = 1000; }), "past the end"},
        {"pixel offset wraps", with([](BmpFields& f) { f.pixelsAtDelta = -100; }), "past the end"},
        {"image size past the end", with([](BmpFields& f) { f.imageSize = 0xFFFFFFF0; }),
         "past the end"},
        {"last row cut short", with([](BmpFields& f) { f.cut = 1; }), "past the end"},
        {"palette of 257", with([](BmpFields& f) {
             f.bitsPerPixel = 8;
             f.coloursUsed = 257;
             f.paletteEntries = 256;
         }),
         "palette"},
        {"palette of 0x7FFFFFFF", with([](BmpFields& f) {
             f.bitsPerPixel = 4;
             f.coloursUsed = 0x7FFFFFFF;
             f.paletteEntries = 16;
         }),
         "palette"},
        {"palette past the end", with([](BmpFields& f) {
             f.bitsPerPixel = 8;
             f.coloursUsed = 200;
             f.paletteEntries = 0;
             f.pixelsAtDelta = 0;
             f.colourIndex = 0;
         }),
         "palette"},
        {"pixel beyond its palette", with([](BmpFields& f) {
             f.bitsPerPixel = 8;
             f.coloursUsed = f.paletteEntries = 4;
             f.colourIndex = 200;
         }),
         "beyond a palette"},
        {"pixel naming the first colour past its palette", with([](BmpFields& f) {
             f.bitsPerPixel = 8;
             f.coloursUsed = f.paletteEntries = 4;
             f.colourIndex = 4;
         }),
         "beyond a palette"},
        {"old header", with([](BmpFields& f) { f.headerSize = 12; }), nullptr},
        {"old header, full palette", with([](BmpFields& f) {
             f.headerSize = 12;
             f.bitsPerPixel = 8;
             f.paletteEntries = 256;
             f.colourIndex = 201;
         }),
         nullptr},
        {"old header, four bits", with([](BmpFields& f) {
             f.headerSize = 12;
             f.bitsPerPixel = 4;
             f.paletteEntries = 16;
             f.colourIndex = 9;
         }),
         nullptr},
        {"old header, height 0xFFFF", with([](BmpFields& f) {
             f.headerSize = 12;
             f.height = 0xFFFF;
         }),
         "out of range"},
        {"old header, last row cut short", with([](BmpFields& f) {
             f.headerSize = 12;
             f.cut = 1;
         }),
         "past the end"},
        {"old header, palette cut short", with([](BmpFields& f) {
             f.headerSize = 12;
             f.bitsPerPixel = 8;
             f.paletteEntries = 200;
         }),
         "palette"},
        {"header of 0 bytes", with([](BmpFields& f) { f.headerSize = 0; }), "header"},
        {"header of 0xFFFFFFFF bytes", with([](BmpFields& f) { f.headerSize = 0xFFFFFFFF; }),
         "header"},
    };
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 16, 0, 0, 0, 0);
    ASSERT_NE(target, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        std::ofstream("pics/test.bmp", std::ios::binary) << bmpFile(c.fields);
        SDL_Surface* image = loadImage("pics\\test.bmp");
        if (c.reason == nullptr) {
            ASSERT_NE(image, nullptr) << SDL_GetError();
            EXPECT_EQ(image->w, c.fields.width);
            EXPECT_EQ(image->h, std::abs(c.fields.height));
            SDL_Color expected;
            if (topLeftColour(c.fields, expected)) {
                Uint8 r, g, b;
                SDL_GetRGB(readPixel(image, 0, 0), image->format, &r, &g, &b);
                EXPECT_EQ(r >> 3, expected.r >> 3);
                EXPECT_EQ(g >> 2, expected.g >> 2);
                EXPECT_EQ(b >> 3, expected.b >> 3);
            }
            EXPECT_EQ(SDL_BlitSurface(image, nullptr, target, nullptr), 0);
            SDL_FreeSurface(image);
        } else {
            EXPECT_EQ(image, nullptr);
            SDL_FreeSurface(image);
            EXPECT_NE(std::string(SDL_GetError()).find(c.reason), std::string::npos)
                << SDL_GetError();
        }
        clearImageCache();
    }
    SDL_FreeSurface(target);
}

} // namespace
