// The player's files' rows that only a POSIX system has: a file-size limit, and other users
// whose permission bits count.

#include "files/AchievementLog.h"
#include "files/HighScore.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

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
        EXPECT_TRUE(finishesWithoutBlocking([&] {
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

// A full disk (here a file-size limit of nothing) loses the marker but no log: none is left
// where there was none, and an existing one keeps what it had.
TEST(AchievementLogTest, AMarkerTheDiskRefusesLeavesTheLogAsItWas) {
    for (const bool existing : {false, true}) {
        fs::remove("ach.vsk");
        if (existing)
            writeFile("ach.vsk", "CA");
        EXPECT_TRUE(finishesWithoutBlocking([] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{0, 0};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return false;
            appendAchievement(2);
            return true;
        }));
        if (existing)
            EXPECT_EQ(readFile("ach.vsk"), "CA");
        else
            EXPECT_EQ(typeOf("ach.vsk"), fs::file_type::not_found);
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
        // A folder it cannot open cannot be locked against other copies of the game, which
        // stops no save.
        {"in a folder it may not read", true, fs::perms(0333), fs::perms(0666), 0, "120", 500,
         "500"},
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

        EXPECT_TRUE(finishesWithoutBlocking(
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

} // namespace
