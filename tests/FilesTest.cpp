#include "files/AchievementLog.h"
#include "files/HighScore.h"
#include "files/PackedSprite.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::optional<std::string> readFile(const fs::path& path) {
    if (!fs::is_regular_file(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeGzip(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    gzclose(out);
}

// Bytes that vary enough not to shrink much under compression.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 7;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// --- High score -----------------------------------------------------------------------------

TEST(HighScoreTest, ReplacesTheStoredScoreOnlyWhenBeaten) {
    const struct {
        std::optional<std::string> stored;
        int score;
        std::optional<std::string> expected;
    } cases[] = {
        {std::nullopt, 0, std::nullopt},
        {std::nullopt, -3, std::nullopt},
        {std::nullopt, 35, "35"},
        {"120", 120, "120"},
        {"120", 121, "121"},
        {"  57abc", 57, "  57abc"},
        {"  57abc", 58, "58"},
        {"\n\t+42", 42, "\n\t+42"},
        {"x12", 1, "1"},
        {"-", 1, "1"},
        {"-40", -41, "-40"},
        {"-40", -39, "-39"},
        {"", 2, "2"},
        // Beyond 32 bits the stored number counts as the nearest 32-bit value.
        {"2147483648", INT_MAX, "2147483648"},
        {"99999999999999999999", INT_MAX, "99999999999999999999"},
        {"-99999999999999999999", INT_MIN + 1, std::to_string(INT_MIN + 1)},
    };
    for (const auto& c : cases) {
        fs::remove("highscore.vsk");
        if (c.stored)
            writeFile("highscore.vsk", *c.stored);
        saveHighScore(c.score);
        EXPECT_EQ(readFile("highscore.vsk"), c.expected)
            << "stored " << c.stored.value_or("(none)") << ", score " << c.score;
        EXPECT_FALSE(fs::exists(fs::symlink_status("highscore.vsk.tmp")));
    }
}

TEST(HighScoreTest, KeepsTheOldScoreWhenTheNewOneCannotBeWritten) {
    // A folder in the way makes the pending file impossible to open, even for root.
    writeFile("highscore.vsk", "120");
    fs::create_directory("highscore.vsk.tmp");
    saveHighScore(500);
    EXPECT_EQ(readFile("highscore.vsk"), "120");
    fs::remove("highscore.vsk.tmp");

    // A pending file on a full device opens but cannot take the number.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    fs::create_symlink("/dev/full", "highscore.vsk.tmp");
    saveHighScore(500);
    EXPECT_EQ(readFile("highscore.vsk"), "120");
    EXPECT_FALSE(fs::exists(fs::symlink_status("highscore.vsk.tmp")));
}

// --- Achievement log ------------------------------------------------------------------------

TEST(AchievementLogTest, AppendsOneMarkerPerAchievement) {
    std::string markers;
    for (int n = 1; n <= 7; ++n)
        markers += achievementMarker(n);
    EXPECT_EQ(markers, "ABCDEFG");

    appendAchievement(3);
    appendAchievement(1);
    EXPECT_EQ(readFile("ach.vsk"), "CA");
    appendAchievement(0);
    appendAchievement(8);
    appendAchievement(7);
    EXPECT_EQ(readFile("ach.vsk"), "CAG");
}

TEST(AchievementLogTest, WritesNothingWhenTheLogCannotBeOpened) {
    fs::create_directory("ach.vsk");
    appendAchievement(2);
    EXPECT_TRUE(fs::is_empty("ach.vsk"));
}

// --- Packed sprites -------------------------------------------------------------------------

TEST(PackedSpriteTest, NamesTheCopyAfterThePackedFile) {
    EXPECT_EQ(unpackedName("sprites\\credits.vsk"), "sprites\\credits.vsk.un");
}

TEST(PackedSpriteTest, MissingPackedFileLeavesAnEmptyCopy) {
    writeFile("sprites/credits.vsk.un", "left over from an earlier run");
    unpackSprite("sprites\\credits.vsk");
    EXPECT_EQ(readFile("sprites/credits.vsk.un"), "");
}

TEST(PackedSpriteTest, CopiesCompressedAndPlainContentExactly) {
    const struct {
        bool compressed;
        std::size_t size;
    } cases[] = {{true, 0}, {true, 128}, {true, 1000}, {true, 50000}, {false, 1000}, {false, 129}};
    for (const auto& c : cases) {
        const std::string content = noise(c.size);
        if (c.compressed)
            writeGzip("sprites/credits.vsk", content);
        else
            writeFile("sprites/credits.vsk", content);
        unpackSprite("sprites\\credits.vsk");
        EXPECT_EQ(readFile("sprites/credits.vsk.un"), content)
            << (c.compressed ? "gzip, " : "plain, ") << c.size << " bytes";
    }
}

TEST(PackedSpriteTest, PlainPictureLoadsFromTheCopy) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 5, 16, 0xF800, 0x07E0, 0x001F, 0);
    ASSERT_NE(picture, nullptr);
    fs::create_directory("sprites");
    ASSERT_EQ(SDL_SaveBMP(picture, "sprites/credits.vsk"), 0);
    SDL_FreeSurface(picture);

    unpackSprite("sprites\\credits.vsk");
    EXPECT_EQ(readFile("sprites/credits.vsk.un"), readFile("sprites/credits.vsk"));
    SDL_Surface* copy = SDL_LoadBMP("sprites/credits.vsk.un");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->w, 7);
    EXPECT_EQ(copy->h, 5);
    SDL_FreeSurface(copy);
}

TEST(PackedSpriteTest, DamagedStreamLeavesWhatCouldBeRead) {
    const std::string content = noise(20000);
    writeGzip("sprites/credits.vsk", content);
    fs::resize_file("sprites/credits.vsk", fs::file_size("sprites/credits.vsk") / 2);

    unpackSprite("sprites\\credits.vsk");
    const std::string copy = readFile("sprites/credits.vsk.un").value_or("(missing)");
    EXPECT_GT(copy.size(), 5000u);
    EXPECT_LT(copy.size(), content.size());
    EXPECT_EQ(copy, content.substr(0, copy.size()));
}

TEST(PackedSpriteTest, WorksForAPathOfAnyLength) {
    std::string packed = "sprites";
    for (int level = 0; level < 6; ++level)
        packed += "\\" + std::string(90, static_cast<char>('a' + level));
    packed += "\\" + std::string(200, 'p') + ".vsk";
    ASSERT_GT(packed.size(), 700u);
    std::string mapped = packed;
    std::replace(mapped.begin(), mapped.end(), '\\', '/');

    writeGzip(mapped, "picture");
    unpackSprite(packed);
    EXPECT_EQ(readFile(mapped + ".un"), "picture");
}

} // namespace
