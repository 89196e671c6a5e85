// What the page tells the game of its places: the data package unpacked at /vesk
// (cmake/Web.cmake), the player's files in /save, which the page keeps in IndexedDB
// (src/platform/web/pre.js), and the unpacked copies in memory only, where the page stores
// nothing. A page has no environment or program file of its own that could move them.

#include "platform/Folders.h"
#include "platform/Paths.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* packageFolder = "/vesk";
constexpr const char* storedFolder = "/save";

// The page's own places, but for its data package: laid out in the test's folder, since the
// tests see the machine's file system, where /vesk holds no package.
platform::FolderSearch searchWithThePackageHere() {
    fs::create_directories("vesk/sprites");
    platform::Places places = platform::placesOfThisRun();
    places.installedData = (fs::current_path() / "vesk").u8string();
    return platform::findFolders(places);
}

TEST(PagePlaces, DataComesFromThePackageAndOnlyThePlayersFilesAreStored) {
    // What a desktop would take the player's folder from.
    const ScopedVariable dataHome("XDG_DATA_HOME", "/elsewhere");
    const ScopedVariable home("HOME", "/home/elsewhere");
    const platform::Places places = platform::placesOfThisRun();
    EXPECT_EQ(places.installedData, packageFolder);
    EXPECT_EQ(places.executable, "") << "a page has no program file to look beside";

    const platform::FolderSearch search = searchWithThePackageHere();
    ASSERT_EQ(search.failure, "");
    platform::useFolders(search.folders);
    const std::string package = (fs::current_path() / "vesk").u8string();
    enum Place { inPackage, stored, inMemory };
    const struct {
        const char* name;
        Place place;
    } cases[] = {
        {"sprites\\squares\\1.bmp", inPackage},
        {"sound\\bang.wav", inPackage},
        {"highscore.vsk", stored},
        {"ach.vsk", stored},
        {"sprites\\credits.vsk.un", inMemory},
        {"sprites\\ach\\detail\\7.vsk.un", inMemory},
    };
    for (const auto& c : cases) {
        const std::string placed = platform::locateFile(c.name);
        EXPECT_TRUE(fs::path(placed).is_absolute()) << c.name << ": " << placed;
        EXPECT_EQ(platform::liesInside(placed, package), c.place == inPackage)
            << c.name << ": " << placed;
        EXPECT_EQ(platform::liesInside(placed, storedFolder), c.place == stored)
            << c.name << ": " << placed;
    }
    platform::useFolders({});
}

} // namespace
