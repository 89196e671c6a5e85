#include "files/AchievementLog.h"
#include "files/HighScore.h"
#include "files/PackedSprite.h"

#include "platform/Folders.h"
#include "platform/Paths.h"

#include "FileTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Written here first and then moved, since zlib takes only names in the system's narrow form.
void writeGzip(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    gzFile out = gzopen("packing.gz", "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    gzclose(out);
    fs::rename("packing.gz", path);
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

fs::perms modeOf(const fs::path& path) {
    return fs::status(path).permissions();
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

// Whatever stands under a name the game is about to create (a file left by a crash or an
// earlier run, or something planted there) is never written through or reused, and the save or
// the unpacking still ends well: a folder that cannot be taken away sends the score in place
// and the copy to a private folder.
TEST(PlantedFilesTest, NothingUnderANameTheGameCreatesIsWrittenThrough) {
    const struct {
        const char* name;
        // Runs the game's own operation and says whether it ended as it should.
        bool (*useName)();
        // The file the name holds afterwards unless a folder stood there; nothing when null.
        const char* left;
    } names[] = {
        {"highscore.vsk.tmp",
         [] {
             writeFile("highscore.vsk", "  57abc");
             saveHighScore(58);
             return readFile("highscore.vsk") == "58";
         },
         nullptr},
        {"sprites/credits.vsk.un",
         [] {
             writeGzip("sprites/credits.vsk", "picture");
             const UnpackedSprite unpacked = unpackSprite("sprites\\credits.vsk");
             const bool copied = unpacked.failure.empty() &&
                                 readFile(platform::locateFile(unpacked.copyPath)) == "picture";
             deleteRelocatedCopies();
             return copied;
         },
         "picture"},
    };
    fs::create_directory("sprites");
    for (const auto& name : names) {
        for (const PlantedKind& kind : plantedKinds()) {
            const std::string row = std::string(kind.what) + " at " + name.name;
            fs::remove_all(name.name);
            writeFile("victim", "precious");
            if (!kind.plant(name.name)) {
                std::cout << "Skipped " << row << ": it cannot be made here.\n";
                continue;
            }
            EXPECT_TRUE(name.useName()) << row;
            EXPECT_EQ(readFile("victim"), "precious") << row;
            if (kind.type == fs::file_type::directory) {
                EXPECT_EQ(readFile(fs::path(name.name) / "kept"), "kept") << row;
            } else if (name.left == nullptr) {
                EXPECT_EQ(typeOf(name.name), fs::file_type::not_found) << row;
            } else {
                EXPECT_EQ(typeOf(name.name), fs::file_type::regular) << row;
                EXPECT_EQ(readFile(name.name), name.left) << row;
            }

            // Creating the file where the thing stands fails, and touches neither it nor what it
            // leads to; a FIFO must not hold the game up either.
            fs::remove_all(name.name);
            ASSERT_TRUE(kind.plant(name.name)) << row;
            const std::optional<std::string> planted = readFile(name.name);
            EXPECT_TRUE(finishesWithoutBlocking([&] {
                return platform::createFile(name.name) == nullptr;
            })) << row;
            EXPECT_EQ(typeOf(name.name), kind.type) << row;
            EXPECT_EQ(readFile(name.name), planted) << row;
            EXPECT_EQ(readFile("victim"), "precious") << row;
        }
    }
}

// Two copies of the game may both find no log: one makes it, the other adds its marker to the
// log just made, and the first marker must then go after it, not over it.
TEST(CreateFileTest, WritesAfterWhatAnotherWriterAddedMeanwhile) {
    std::FILE* made = platform::createFile("ach.vsk");
    ASSERT_NE(made, nullptr);
    std::ofstream(fs::path("ach.vsk"), std::ios::binary | std::ios::app) << 'B';
    EXPECT_NE(std::fputc('A', made), EOF);
    EXPECT_EQ(std::fclose(made), 0);
    EXPECT_EQ(readFile("ach.vsk"), "BA");
}

// What is not a regular file under one of the game's names is neither read nor replaced, never
// holds the game up, and is named for what it is.
TEST(SpecialFilesTest, OnlyRegularFilesAreOpened) {
    const struct {
        const char* name;
        bool (*touch)();
    } names[] = {
        {"highscore.vsk",
         [] {
             saveHighScore(50);
             return true;
         }},
        {"ach.vsk",
         [] {
             appendAchievement(1);
             return true;
         }},
        {"picture.bmp",
         [] {
             return platform::openStream("picture.bmp", "rb") == nullptr &&
                    std::string(SDL_GetError()) == "not a regular file";
         }},
        {"credits.vsk",
         [] {
             return unpackSprite("credits.vsk").failure == "not a regular file" &&
                    !fs::exists("credits.vsk.un");
         }},
        {"log.txt", [] { return platform::openFile("log.txt", "w") == nullptr; }},
    };
    for (const PlantedKind& kind : irregularKinds()) {
        for (const auto& name : names) {
            const std::string row = std::string(kind.what) + " at " + name.name;
            ASSERT_TRUE(kind.plant(name.name)) << row;
            EXPECT_TRUE(finishesWithoutBlocking(name.touch)) << row;
            EXPECT_EQ(typeOf(name.name), kind.type) << row;
            fs::remove(name.name);
        }
    }
}

// The game keeps its paths in UTF-8 and the system may take them in another form: a player whose
// folders carry such names keeps a score, an achievement log and the unpacked pictures.
TEST(NamedFoldersTest, TheScoreAndAPackedPictureWorkInAFolderOfAnyName) {
    for (const char* name : {"Vesk", "J\xC3\xB6rg", "\xE5\xB1\xB1\xE7\x94\xB0 \xC3\xB6"}) {
        const fs::path root = fs::current_path() / fs::u8path(name);
        SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 7, 5, 24, 0, 0, 0, 0);
        ASSERT_NE(picture, nullptr);
        fs::create_directories("packed");
        ASSERT_EQ(SDL_SaveBMP(picture, "packed/credits.bmp"), 0);
        SDL_FreeSurface(picture);
        writeGzip(root / "data/sprites/credits.vsk", *readFile("packed/credits.bmp"));
        fs::create_directories(root / "player");
        platform::useFolders({(root / "data").u8string(), (root / "player").u8string(), ""});

        saveHighScore(35);
        saveHighScore(40); // over the file the first made
        appendAchievement(2);
        const UnpackedSprite unpacked = unpackSprite("sprites\\credits.vsk");
        SDL_RWops* copy = platform::openStream(unpacked.copyPath, "rb");
        SDL_Surface* loaded = copy != nullptr ? SDL_LoadBMP_RW(copy, 1) : nullptr;
        platform::useFolders({});

        EXPECT_EQ(readFile(root / "player/highscore.vsk"), "40") << name;
        EXPECT_EQ(readFile(root / "player/ach.vsk"), "B") << name;
        EXPECT_EQ(unpacked.failure, "") << name;
        ASSERT_NE(loaded, nullptr) << name << ": " << SDL_GetError();
        EXPECT_EQ(loaded->w, 7) << name;
        SDL_FreeSurface(loaded);
    }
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

TEST(PackedSpriteTest, AMissingPackedFileIsAFailureAndMakesNoCopy) {
    fs::create_directory("sprites");
    const UnpackedSprite unpacked = unpackSprite("sprites\\credits.vsk");
    EXPECT_EQ(unpacked.failure, "No such file or directory");
    EXPECT_EQ(unpacked.copyPath, "");
    EXPECT_FALSE(fs::exists("sprites/credits.vsk.un"));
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
        const UnpackedSprite unpacked = unpackSprite("sprites\\credits.vsk");
        EXPECT_EQ(unpacked.failure, "");
        EXPECT_EQ(unpacked.copyPath, "sprites\\credits.vsk.un");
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

// A picture far larger than any the game draws stops unpacking at the limit.
TEST(PackedSpriteTest, ADamagedOrOversizedPackedFileIsAFailureAndLeavesNoCopy) {
    constexpr std::size_t limit = 4u << 20;
    const struct {
        const char* what;
        std::string content;
        void (*damage)(const fs::path&);
        std::string failure;
    } cases[] = {
        {"cut short", noise(20000),
         [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); },
         "unexpected end of file"},
        {"a checksum that does not match", noise(20000),
         [](const fs::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(fs::file_size(p)) - 8);
             f.put('\x5a');
         },
         "incorrect data check"},
        {"one byte over the limit", std::string(limit + 1, 'B'), [](const fs::path&) {},
         "unpacks to more than 4194304 bytes"},
    };
    for (const auto& c : cases) {
        writeGzip("sprites/credits.vsk", c.content);
        c.damage("sprites/credits.vsk");
        const UnpackedSprite unpacked = unpackSprite("sprites\\credits.vsk");
        EXPECT_EQ(unpacked.failure, c.failure) << c.what;
        EXPECT_EQ(unpacked.copyPath, "") << c.what;
        EXPECT_FALSE(fs::exists("sprites/credits.vsk.un")) << c.what;
    }

    writeGzip("sprites/credits.vsk", std::string(limit, 'B'));
    EXPECT_EQ(unpackSprite("sprites\\credits.vsk").failure, "");
    EXPECT_EQ(fs::file_size("sprites/credits.vsk.un"), limit);
}

// The copy goes to a private temporary folder when its own place cannot take it (here a folder
// stands in the way, as a read-only or full disk would), and the folder goes at the end.
TEST(PackedSpriteTest, CopyGoesToAPrivateTemporaryFolderWhenItCannotGoBeside) {
    writeGzip("sprites/credits.vsk", "picture");
    fs::create_directory("sprites/credits.vsk.un");
    fs::create_directory("temporary");
    const UnpackedSprite unpacked = [] {
        const ScopedVariable temporary(temporaryFolderVariable,
                                       (fs::current_path() / "temporary").u8string().c_str());
        return unpackSprite("sprites\\credits.vsk");
    }();

    EXPECT_EQ(unpacked.failure, "");
    const fs::path copy = unpacked.copyPath;
    EXPECT_EQ(copy.parent_path().parent_path(), fs::current_path() / "temporary");
    EXPECT_EQ(copy.filename(), "credits.vsk.un");
    EXPECT_EQ(readFile(copy), "picture");
    if (permissionBits) {
        EXPECT_EQ(modeOf(copy.parent_path()), fs::perms::owner_all);
    }
    deleteRelocatedCopies();
    EXPECT_TRUE(fs::is_empty("temporary"));
    EXPECT_TRUE(fs::is_directory("sprites/credits.vsk.un")); // not the game's to remove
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
    EXPECT_EQ(unpackSprite(packed).copyPath, packed + ".un");
    EXPECT_EQ(readFile(mapped + ".un"), "picture");
}

} // namespace
