#include "gfx/Image.h"

#include "gfx/Pixels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ImageTest : public testing::Test {
  protected:
    // Every test works in a fresh folder, but the kept file bytes outlive it.
    void SetUp() override {
        clearImageCache();
        clearRequiredImageFailure();
        std::filesystem::create_directory("pics");
    }
    void TearDown() override {
        clearImageCache();
        clearRequiredImageFailure();
    }

    // A 3 x 2 picture whose pixels tell apart where they came from (`shade` varies them).
    static void writePicture(const std::string& path, Uint8 shade) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 24, 0xFF0000, 0xFF00, 0xFF, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                writePixel(s, x, y, SDL_MapRGB(s->format, shade, 40 * x, 100 * y));
        ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(s);
    }

    // The picture's shade (the red of its first pixel), or -1 when it did not load.
    static int shadeOf(SDL_Surface* image) {
        if (image == nullptr)
            return -1;
        Uint8 r, g, b;
        SDL_GetRGB(readPixel(image, 2, 1), image->format, &r, &g, &b);
        EXPECT_EQ(image->w, 3);
        EXPECT_EQ(image->h, 2);
        EXPECT_EQ(g, 80);
        EXPECT_EQ(b, 100);
        SDL_GetRGB(readPixel(image, 0, 0), image->format, &r, &g, &b);
        SDL_FreeSurface(image);
        return r;
    }
};

TEST_F(ImageTest, LaterLoadsComeFromMemoryUnderEitherSpelling) {
    writePicture("pics/ball.bmp", 7);
    EXPECT_EQ(shadeOf(loadImage("pics\\ball.bmp")), 7);

    std::filesystem::remove("pics/ball.bmp");
    EXPECT_EQ(shadeOf(loadImage("pics\\ball.bmp")), 7);
    EXPECT_EQ(shadeOf(loadImage("pics/ball.bmp")), 7);
    // Each load is a surface of its own.
    SDL_Surface* first = loadImage("pics/ball.bmp");
    SDL_Surface* second = loadImage("pics/ball.bmp");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->pixels, second->pixels);
    SDL_FreeSurface(first);
    SDL_FreeSurface(second);

    clearImageCache();
    EXPECT_EQ(loadImage("pics\\ball.bmp"), nullptr);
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

TEST_F(ImageTest, FilesThatFailAreTriedAgainNextTime) {
    EXPECT_EQ(loadImage("pics\\late.bmp"), nullptr);
    writePicture("pics/late.bmp", 9);
    EXPECT_EQ(shadeOf(loadImage("pics\\late.bmp")), 9);

    std::ofstream("pics/broken.bmp") << "not a picture";
    EXPECT_EQ(loadImage("pics\\broken.bmp"), nullptr);
    writePicture("pics/broken.bmp", 11);
    EXPECT_EQ(shadeOf(loadImage("pics\\broken.bmp")), 11);
}

TEST_F(ImageTest, RequiredPicturesRememberTheFirstFailure) {
    writePicture("pics/there.bmp", 5);
    EXPECT_EQ(shadeOf(loadRequiredImage("pics\\there.bmp")), 5);
    EXPECT_EQ(requiredImageFailure(), "");

    EXPECT_EQ(loadRequiredImage("pics\\gone.bmp"), nullptr);
    const std::string failure = requiredImageFailure();
    const std::string prefix = "Couldn't load pics/gone.bmp: ";
    ASSERT_EQ(failure.substr(0, prefix.size()), prefix);
    EXPECT_GT(failure.size(), prefix.size()); // SDL's reason follows

    EXPECT_EQ(loadRequiredImage("pics\\also-gone.bmp"), nullptr);
    EXPECT_EQ(loadImage("pics\\plain-gone.bmp"), nullptr);
    EXPECT_EQ(requiredImageFailure(), failure);

    clearRequiredImageFailure();
    EXPECT_EQ(requiredImageFailure(), "");
    EXPECT_EQ(loadRequiredImage("pics\\also-gone.bmp"), nullptr);
    EXPECT_EQ(requiredImageFailure().substr(0, 30), "Couldn't load pics/also-gone.b");
}

} // namespace
