// The whole game over damaged or unexpected data files: nothing crashes, a picture the game
// cannot run without is named, and every other file that cannot be used is simply left out.
#include "WorldFixture.h"

#include "TestSystem.h"
#include "bonus/BonusTray.h"
#include "gfx/Pixels.h"
#include "gfx/Tints.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<char>;

Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Overwrites a little-endian field of the file in place.
void damageField(const std::string& path, std::size_t at, std::uint32_t value, int width) {
    Bytes bytes = readFile(path);
    ASSERT_LE(at + width, bytes.size()) << path;
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>(value >> 8 * i);
    writeFile(path, bytes);
}

// Field positions in the generated files, which all have the plain headers: a 40-byte
// Windows BMP header, and a WAV whose "fmt " chunk comes first.
constexpr std::size_t bmpHeight = 22;
constexpr std::size_t wavChannels = 22;
constexpr std::size_t wavRate = 24;

class BadDataTest : public WorldTest {
  protected:
    void TearDown() override {
        WorldTest::TearDown();
        clearImageCache();
        clearRequiredImageFailure();
    }

    // A new world over the data files as they are now.
    void rebuildWorld() {
        world.reset();
        clearImageCache();
        clearRequiredImageFailure();
        world = std::make_unique<World>();
    }

    // The game itself on screen, overlay closed and the pointer away from the tray.
    static void playing() {
        overlay().titleMode = false;
        overlay().openOverlay(false);
        warpPointer(200, 300);
    }
};

// A bonus picture taller than the room below the tray: the selected slot's tint covers the
// picture's rectangle, which reaches past the bottom of the canvas.
TEST_F(BadDataTest, ATallBonusPictureIsTintedOnlyWhereItLiesOnTheCanvas) {
    SDL_Surface* tall = SDL_CreateRGBSurface(SDL_SWSURFACE, 56, 64, 24, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(tall, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 56; ++x)
            writePixel(tall, x, y, SDL_MapRGB(tall->format, 100 + 2 * y, 200 - x, 60 + y));
    ASSERT_EQ(SDL_SaveBMP(tall, "sprites/bonuses/1.bmp"), 0) << SDL_GetError();
    SDL_FreeSurface(tall);
    rebuildWorld();
    ASSERT_EQ(requiredImageFailure(), "");
    BonusTray& tray = game().tray;
    ASSERT_EQ(tray.images[0]->h, 64);

    playing();
    tray.slots[0] = 1;
    tray.selected = 0;
    game().composeFrame();

    // The picture as the tray shows it, tinted whole on a surface of its own size.
    SDL_Surface* expected = SDL_CreateRGBSurface(SDL_SWSURFACE, 56, 64, 16, 0, 0, 0, 0);
    ASSERT_NE(expected, nullptr);
    SDL_BlitSurface(tray.images[0], nullptr, expected, nullptr);
    tintBrightRectPerPixel(expected, packRect(0, 0, 56, 64), 20, -20, -65);
    SDL_Surface* canvas = game().canvas;
    for (int y = 0; 497 + y < canvas->h; ++y)
        for (int x = 0; x < 56; ++x)
            ASSERT_EQ(readPixel(canvas, 9 + x, 497 + y), readPixel(expected, x, y))
                << x << "," << y;
    SDL_FreeSurface(expected);
}

// One byte changed in each of two effects: the channel count gone, the sample rate absurd.
TEST_F(BadDataTest, ADamagedEffectLeavesOnlyItsOwnSlotSilent) {
    damageField("sound/tiledestroied.wav", wavChannels, 0, 2);
    damageField("sound/bonus.wav", wavRate, 0x20005622, 4);
    rebuildWorld();
    SDL_PauseAudio(1);
    for (int slot = 0; slot < SoundBank::slotCount; ++slot) {
        const bool damaged = slot == Sound::tiledestroied || slot == Sound::bonus;
        EXPECT_EQ(sound().effects[slot] == nullptr, damaged) << SoundBank::effectFiles[slot];
    }
    sound().play(Sound::tiledestroied);
    sound().play(Sound::bonus);
    EXPECT_EQ(Mix_Playing(-1), 0);
    sound().play(Sound::wrong);
    EXPECT_EQ(timesPlaying(Sound::wrong), 1);
}

TEST_F(BadDataTest, ARequiredPictureWithAnAbsurdHeaderIsNamed) {
    damageField("sprites/bonuses/4.bmp", bmpHeight, 0x80000000, 4);
    rebuildWorld();
    const std::string failure = requiredImageFailure();
    const std::string prefix = "Couldn't load " + spelledName("sprites/bonuses/4.bmp") + ": ";
    ASSERT_EQ(failure.substr(0, prefix.size()), prefix);
    EXPECT_NE(failure.find("out of range"), std::string::npos) << failure;
    EXPECT_EQ(game().tray.images[3], nullptr);
}

// A good picture followed by 4 GiB of nothing (a sparse file, no disk space taken): refused
// after reading no more than the longest picture may take, and named. A length kept in 32 bits
// would see the picture alone.
TEST_F(BadDataTest, ARequiredPictureInAHugeFileIsNamed) {
    const std::uintmax_t picture = std::filesystem::file_size("sprites/settings.bmp");
    const std::uintmax_t huge = picture + (std::uintmax_t{1} << 32);
    std::filesystem::resize_file("sprites/settings.bmp", huge);
    // Emscripten's file calls keep only the low 32 bits of a size.
    if (std::filesystem::file_size("sprites/settings.bmp") != huge)
        GTEST_SKIP() << "no file of 4 GiB can be made here";
    rebuildWorld();
    const std::string failure = requiredImageFailure();
    const std::string prefix = "Couldn't load " + spelledName("sprites/settings.bmp") + ": ";
    ASSERT_EQ(failure.substr(0, prefix.size()), prefix);
    EXPECT_NE(failure.find("longer than"), std::string::npos) << failure;
    EXPECT_EQ(overlay().settingsImage, nullptr);
}

TEST_F(BadDataTest, AnOptionalPictureWithAnAbsurdHeaderIsLeftOut) {
    damageField("sprites/backdrop.bmp", bmpHeight, 0x80000000, 4);
    rebuildWorld();
    EXPECT_EQ(requiredImageFailure(), "");
    EXPECT_EQ(game().backdropImage, nullptr);
    EXPECT_NE(game().backImage, nullptr);
    playing();
    game().composeFrame();
}

// Something that is not a file under a picture's name is reported for what it is.
TEST_F(BadDataTest, APictureThatIsNotARegularFileIsNamedSo) {
    const struct {
        const char* file;
        bool (*plant)(const char* file);
        std::string (*failure)();
    } cases[] = {
        {"sprites/bonuses/4.bmp", [](const char* file) { return makeFifo(file); },
         [] { return requiredImageFailure(); }},
        {"sprites/credits.vsk",
         [](const char* file) { return std::filesystem::create_directory(file); },
         [] { return overlay().creditsFailure; }},
    };
    std::string unplanted;
    for (const auto& c : cases) {
        const std::string kept = std::string(c.file) + ".kept";
        std::filesystem::rename(c.file, kept);
        if (c.plant(c.file)) {
            rebuildWorld();
            EXPECT_EQ(c.failure(), "Couldn't load " + spelledName(c.file) + ": not a regular file");
            std::filesystem::remove(c.file);
        } else {
            unplanted += std::string(" ") + c.file;
        }
        std::filesystem::rename(kept, c.file);
    }
    if (!unplanted.empty())
        GTEST_SKIP() << "no named pipe in this file system for" << unplanted;
}

} // namespace
