#include "files/AchievementLog.h"
#include "files/HighScore.h"
#include "files/PackedSprite.h"

#include "platform/Paths.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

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

// "nobody": permission bits count for it, while the tests themselves may run as root.
constexpr uid_t ordinaryUser = 65534;

// Runs `work` in a child process, as the ordinary user if asked (the tests then run as root),
// and says whether it ended normally within two seconds; a child that blocks is killed.
template <typename Work> bool finishesInChild(Work work, bool asOrdinaryUser = false) {
    const pid_t child = fork();
    if (child == 0) {
        if (asOrdinaryUser &&
            (setgroups(0, nullptr) != 0 || setgid(ordinaryUser) != 0 || setuid(ordinaryUser) != 0))
            _exit(126);
        work();
        _exit(0);
    }
    int status = 0;
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

fs::perms modeOf(const fs::path& path) {
    return fs::status(path).permissions();
}

// Files may grow to `bytes` and no further while it lives, as on a nearly full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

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
    writeFile("highscore.vsk", "120");
    {
        FileSizeLimit full(0); // the pending file opens but cannot take the number
        saveHighScore(500);
    }
    EXPECT_EQ(readFile("highscore.vsk"), "120");
    EXPECT_FALSE(fs::exists(fs::symlink_status("highscore.vsk.tmp")));

    // No pending file can be made beside it, and the score written in place runs out of room
    // half-way: the old text comes back.
    fs::create_directory("highscore.vsk.tmp");
    {
        FileSizeLimit full(3);
        saveHighScore(1000);
    }
    EXPECT_EQ(readFile("highscore.vsk"), "120");
}

// Permission bits do not stop root, so these run as an ordinary user ("nobody") in a child
// process, with the score file owned by root.
TEST(HighScoreTest, LeavesAScoreFileItMayNotReadOrWriteAlone) {
    const struct {
        const char* what;
        fs::perms folder;
        fs::perms file;
        gid_t group;
        std::string stored;
        int score;
        std::string expected;
    } cases[] = {
        {"unreadable", fs::perms(0777), fs::perms::none, 0, "5000", 50, "5000"},
        {"read-only", fs::perms(0777), fs::perms(0444), 0, "5000", 6000, "5000"},
        {"another player's", fs::perms(0777), fs::perms(0644), 0, "120", 500, "120"},
        // Writable through its group: the new score goes in, the owner stays.
        {"another player's, shared", fs::perms(0777), fs::perms(0664), ordinaryUser, "120", 500,
         "500"},
        // Nothing can be made beside it, but the file itself takes the new score.
        {"in a folder it may not write to", fs::perms(0755), fs::perms(0666), 0, "120", 500, "500"},
    };
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to play another user";
    for (const auto& c : cases) {
        fs::permissions(".", fs::perms(0777));
        fs::remove("highscore.vsk");
        writeFile("highscore.vsk", c.stored);
        fs::permissions("highscore.vsk", c.file);
        ASSERT_EQ(chown("highscore.vsk", 0, c.group), 0);
        fs::permissions(".", c.folder);
        const struct stat before = [] {
            struct stat st {};
            stat("highscore.vsk", &st);
            return st;
        }();

        EXPECT_TRUE(finishesInChild([&] { saveHighScore(c.score); }, true)) << c.what;
        fs::permissions(".", fs::perms(0700));
        EXPECT_EQ(readFile("highscore.vsk"), c.expected) << c.what;
        struct stat after {};
        stat("highscore.vsk", &after);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status("highscore.vsk.tmp"))) << c.what;
    }
}

TEST(HighScoreTest, AReadOnlyScoreIsLeftAloneEvenForRoot) {
    writeFile("highscore.vsk", "5000");
    fs::permissions("highscore.vsk", fs::perms(0444));
    saveHighScore(6000);
    EXPECT_EQ(readFile("highscore.vsk"), "5000");
    EXPECT_EQ(modeOf("highscore.vsk"), fs::perms(0444));
}

TEST(HighScoreTest, APlantedLinkAtThePendingNameIsNeverFollowed) {
    writeFile("victim", "precious");
    writeFile("highscore.vsk", "120");
    fs::create_symlink("victim", "highscore.vsk.tmp");
    saveHighScore(500);
    EXPECT_EQ(readFile("victim"), "precious");
    EXPECT_EQ(readFile("highscore.vsk"), "500");

    fs::remove("highscore.vsk");
    saveHighScore(700); // no score file yet: it is made without following anything either
    EXPECT_EQ(readFile("victim"), "precious");
    EXPECT_EQ(readFile("highscore.vsk"), "700");
}

// A FIFO where a file of the game should be must not hang the game, and is not a file it may
// read or replace.
TEST(SpecialFilesTest, AFifoInPlaceOfAFileNeverBlocksTheGame) {
    const struct {
        const char* name;
        void (*touch)();
    } cases[] = {
        {"highscore.vsk", [] { saveHighScore(50); }},
        {"ach.vsk", [] { appendAchievement(1); }},
        {"picture.bmp",
         [] {
             if (platform::openStream("picture.bmp", "rb") != nullptr)
                 _exit(1);
         }},
        {"credits.vsk",
         [] {
             if (!unpackSprite("credits.vsk").failure.empty())
                 return;
             _exit(1);
         }},
        {"log.txt",
         [] {
             if (platform::openFile("log.txt", "w") != nullptr)
                 _exit(1);
         }},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(mkfifo(c.name, 0666), 0);
        EXPECT_TRUE(finishesInChild(c.touch)) << c.name;
        EXPECT_EQ(fs::status(c.name).type(), fs::file_type::fifo) << c.name;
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
    const std::optional<std::string> savedTmpdir =
        std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
    setenv("TMPDIR", (fs::current_path() / "temporary").c_str(), 1);
    const UnpackedSprite unpacked = unpackSprite("sprites\\credits.vsk");
    if (savedTmpdir)
        setenv("TMPDIR", savedTmpdir->c_str(), 1);
    else
        unsetenv("TMPDIR");

    EXPECT_EQ(unpacked.failure, "");
    const fs::path copy = unpacked.copyPath;
    EXPECT_EQ(copy.parent_path().parent_path(), fs::current_path() / "temporary");
    EXPECT_EQ(copy.filename(), "credits.vsk.un");
    EXPECT_EQ(readFile(copy), "picture");
    EXPECT_EQ(modeOf(copy.parent_path()), fs::perms::owner_all);
    deleteRelocatedCopies();
    EXPECT_TRUE(fs::is_empty("temporary"));
    EXPECT_TRUE(fs::is_directory("sprites/credits.vsk.un")); // not the game's to remove
}

TEST(PackedSpriteTest, APlantedLinkAtTheCopysNameIsNeverFollowed) {
    writeFile("victim", "precious");
    writeGzip("sprites/credits.vsk", "picture");
    fs::create_symlink("../victim", "sprites/credits.vsk.un");
    EXPECT_EQ(unpackSprite("sprites\\credits.vsk").failure, "");
    EXPECT_EQ(readFile("victim"), "precious");
    EXPECT_FALSE(fs::is_symlink("sprites/credits.vsk.un"));
    EXPECT_EQ(readFile("sprites/credits.vsk.un"), "picture");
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
