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
#include <sys/sysmacros.h>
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
#include <iostream>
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
// and says whether it ended normally with `work` returning true. A child that blocks is killed
// after a minute, far longer than any of them takes on a busy machine.
template <typename Work> bool finishesInChild(Work work, bool asOrdinaryUser = false) {
    const pid_t child = fork();
    if (child == 0) {
        if (asOrdinaryUser &&
            (setgroups(0, nullptr) != 0 || setgid(ordinaryUser) != 0 || setuid(ordinaryUser) != 0))
            _exit(126);
        _exit(work() ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return false;
        if (std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
}

fs::perms modeOf(const fs::path& path) {
    return fs::status(path).permissions();
}

fs::file_type typeOf(const fs::path& path) {
    return fs::symlink_status(path).type();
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

// A disk that takes no more fails the save with EFBIG (here a file-size limit, with SIGXFSZ
// ignored as the game does): the old score stays, and nothing half-written is left beside it.
TEST(HighScoreTest, KeepsTheOldScoreWhenTheNewOneCannotBeWritten) {
    const struct {
        const char* what;
        bool pendingBlocked;
        rlim_t limit;
    } cases[] = {
        {"through the pending file, which opens but takes nothing", false, 0},
        // A folder under the pending name leaves only the score file itself, which runs out of
        // room half-way through the number: the old text comes back.
        {"in place", true, 3},
    };
    for (const auto& c : cases) {
        fs::remove_all("highscore.vsk.tmp");
        if (c.pendingBlocked)
            fs::create_directory("highscore.vsk.tmp");
        writeFile("highscore.vsk", "120");
        EXPECT_TRUE(finishesInChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{c.limit, c.limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return false;
            saveHighScore(1000);
            return true;
        })) << c.what;
        EXPECT_EQ(readFile("highscore.vsk"), "120") << c.what;
        EXPECT_EQ(typeOf("highscore.vsk.tmp"),
                  c.pendingBlocked ? fs::file_type::directory : fs::file_type::not_found)
            << c.what;
    }
}

// Permission bits do not stop root, so most of these run as an ordinary user ("nobody") in a
// child process, with the score file owned by root; the others run as the tester itself.
TEST(HighScoreTest, LeavesAScoreFileItMayNotReadOrWriteAlone) {
    const struct {
        const char* what;
        bool asOrdinaryUser;
        fs::perms folder;
        fs::perms file;
        gid_t group;
        std::string stored;
        int score;
        std::string expected;
    } cases[] = {
        {"unreadable", true, fs::perms(0777), fs::perms::none, 0, "5000", 50, "5000"},
        {"read-only", true, fs::perms(0777), fs::perms(0444), 0, "5000", 6000, "5000"},
        // Made read-only on purpose: even root leaves it be.
        {"read-only, its own", false, fs::perms(0777), fs::perms(0444), 0, "5000", 6000, "5000"},
        {"another player's", true, fs::perms(0777), fs::perms(0644), 0, "120", 500, "120"},
        // Writable through its group: the new score goes in, the owner stays.
        {"another player's, shared", true, fs::perms(0777), fs::perms(0664), ordinaryUser, "120",
         500, "500"},
        // Nothing can be made beside it, but the file itself takes the new score: the whole text
        // is the number, however long the old one was.
        {"in a folder it may not write to", true, fs::perms(0755), fs::perms(0666), 0, "120", 500,
         "500"},
        {"in a folder it may not write to, over a longer text", true, fs::perms(0755),
         fs::perms(0666), 0, "  57abc", 58, "58"},
    };
    const bool root = getuid() == 0;
    if (!root)
        std::cout << "Rows played by another user need root; only the others run.\n";
    for (const auto& c : cases) {
        if (c.asOrdinaryUser && !root)
            continue;
        fs::permissions(".", fs::perms(0777));
        fs::remove("highscore.vsk");
        writeFile("highscore.vsk", c.stored);
        fs::permissions("highscore.vsk", c.file);
        if (c.asOrdinaryUser) {
            ASSERT_EQ(chown("highscore.vsk", 0, c.group), 0);
        }
        fs::permissions(".", c.folder);
        const struct stat before = [] {
            struct stat st {};
            stat("highscore.vsk", &st);
            return st;
        }();

        EXPECT_TRUE(finishesInChild(
            [&] {
                saveHighScore(c.score);
                return true;
            },
            c.asOrdinaryUser))
            << c.what;
        fs::permissions(".", fs::perms(0700));
        EXPECT_EQ(readFile("highscore.vsk"), c.expected) << c.what;
        struct stat after {};
        stat("highscore.vsk", &after);
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
        EXPECT_EQ(typeOf("highscore.vsk.tmp"), fs::file_type::not_found) << c.what;
    }
}

// Whatever stands under a name the game is about to create (a file left by a crash or an
// earlier run, or something planted there) is never written through or reused, and the save or
// the unpacking still ends well: a folder that cannot be taken away sends the score in place
// and the copy to a private folder.
TEST(PlantedFilesTest, NothingUnderANameTheGameCreatesIsWrittenThrough) {
    const struct {
        const char* what;
        fs::file_type type;
        bool (*plant)(const fs::path& name);
    } kinds[] = {
        {"a file left behind", fs::file_type::regular,
         [](const fs::path& name) {
             writeFile(name, "stale");
             return true;
         }},
        {"a symbolic link", fs::file_type::symlink,
         [](const fs::path& name) {
             fs::create_symlink(fs::absolute("victim"), name);
             return true;
         }},
        {"a hard link", fs::file_type::regular,
         [](const fs::path& name) {
             fs::create_hard_link("victim", name);
             return true;
         }},
        {"a folder", fs::file_type::directory,
         [](const fs::path& name) {
             writeFile(name / "kept", "kept");
             return true;
         }},
        {"a FIFO", fs::file_type::fifo,
         [](const fs::path& name) { return mkfifo(name.c_str(), 0666) == 0; }},
        {"a device", fs::file_type::character,
         [](const fs::path& name) {
             return mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; // the null device
         }},
    };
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
        for (const auto& kind : kinds) {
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
            EXPECT_TRUE(finishesInChild([&] { return platform::createFile(name.name) == nullptr; }))
                << row;
            EXPECT_EQ(typeOf(name.name), kind.type) << row;
            EXPECT_EQ(readFile(name.name), planted) << row;
            EXPECT_EQ(readFile("victim"), "precious") << row;
        }
    }
}

// What is not a regular file under one of the game's names is neither read nor replaced, never
// holds the game up, and is named for what it is.
TEST(SpecialFilesTest, OnlyRegularFilesAreOpened) {
    const struct {
        const char* what;
        fs::file_type type;
        void (*plant)(const char* name);
    } kinds[] = {
        {"a FIFO", fs::file_type::fifo, [](const char* name) { ASSERT_EQ(mkfifo(name, 0666), 0); }},
        {"a link to a device", fs::file_type::symlink,
         [](const char* name) { fs::create_symlink("/dev/zero", name); }},
        {"a folder", fs::file_type::directory,
         [](const char* name) { fs::create_directory(name); }},
    };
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
    for (const auto& kind : kinds) {
        for (const auto& name : names) {
            const std::string row = std::string(kind.what) + " at " + name.name;
            kind.plant(name.name);
            EXPECT_TRUE(finishesInChild(name.touch)) << row;
            EXPECT_EQ(typeOf(name.name), kind.type) << row;
            fs::remove(name.name);
        }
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
