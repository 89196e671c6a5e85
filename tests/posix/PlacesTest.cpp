// What a run on a POSIX system tells the game of its places: the environment, and the account
// behind it.

#include "platform/Folders.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A script that sets HOME to a relative path still gets the player's files kept in the player's
// home, as the account names it.
TEST(FolderSearch, ARelativeHomeFallsBackToTheAccountsHome) {
    const passwd* user = getpwuid(getuid());
    if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/')
        GTEST_SKIP() << "this user's account names no home folder";
    const ScopedVariable dataHome("XDG_DATA_HOME", nullptr);
    const ScopedVariable home("HOME", "relative/home");
    EXPECT_EQ(platform::playerFolderFor(platform::placesOfThisRun()),
              (fs::path(user->pw_dir) / ".local/share/vesk").string());
}

} // namespace
