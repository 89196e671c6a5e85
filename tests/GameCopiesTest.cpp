// Two copies of the game at once, on the player's files they share: round after round both do
// the same thing at the same moment, as two games that end or start together, and each checks
// that nothing of either was lost or seen half-written.

#include "files/AchievementLog.h"
#include "files/HighScore.h"
#include "files/PackedSprite.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include "FileTestSupport.h"
#include "GameCopies.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int copiesAtOnce = 2;

// Enough rounds that copies without the lock lose something many times over.
constexpr int rounds = 200;

// Counts the rounds in which a copy found something lost, and tells the first few on stderr.
class Losses {
  public:
    void check(bool kept, int round, const std::string& what) {
        if (kept)
            return;
        if (++count_ <= 5)
            std::fprintf(stderr, "round %d: %s\n", round, what.c_str());
    }
    bool none() const {
        if (count_ > 0)
            std::fprintf(stderr, "lost in %d of %d rounds\n", count_, rounds);
        return count_ == 0;
    }

  private:
    int count_ = 0;
};

// The whole file as the game reads it, which lets others rename over it while it is open.
std::string readAsTheGameDoes(const std::string& name) {
    std::string bytes;
    std::FILE* file = platform::openFile(name, "rb");
    if (file == nullptr)
        return bytes;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

// Each round both games play in a new player's folder, the same for both, where each reaches an
// achievement and saves its score at the same moment as the other: the log must then hold both
// markers, and the score file the better score.
bool endGames(int copy, int copies) {
    Losses losses;
    for (int round = 0; round < rounds; ++round) {
        const std::string folder = "round-" + std::to_string(round);
        fs::create_directories(folder);
        platform::useFolders({"", folder, ""});
        waitForEveryCopy(2 * round);
        appendAchievement(copy + 1);
        saveHighScore(copy + 1);
        waitForEveryCopy(2 * round + 1);
        std::string log = readAsTheGameDoes("ach.vsk");
        std::sort(log.begin(), log.end());
        losses.check(log == std::string("ABCDEFG").substr(0, copies), round,
                     "the log holds \"" + log + "\"");
        const std::string score = readAsTheGameDoes("highscore.vsk");
        losses.check(score == std::to_string(copies), round,
                     "the score file holds \"" + score + "\"");
    }
    return losses.none();
}
const KnownCopyTask endingGames("ending games", endGames);

// The credits picture as the game's start unpacks and loads it, against the picture itself.
bool unpackCredits(int, int) {
    const std::string picture = readAsTheGameDoes("credits.bmp");
    Losses losses;
    waitForEveryCopy(0);
    for (int round = 0; round < rounds; ++round) {
        const UnpackedSprite unpacked = unpackSprite("sprites\\credits.vsk");
        losses.check(unpacked.failure.empty() && readAsTheGameDoes(unpacked.copyPath) == picture,
                     round,
                     "\"" + unpacked.copyPath + "\" is not the whole picture. " + unpacked.failure);
    }
    deleteRelocatedCopies();
    return losses.none();
}
const KnownCopyTask unpackingCredits("unpacking the credits", unpackCredits);

// The unpacked bytes of a gzip file, read with zlib alone.
std::string gunzipped(const fs::path& packed) {
    std::string bytes;
    gzFile in = gzopen(packed.string().c_str(), "rb");
    char chunk[4096];
    for (int got; (got = gzread(in, chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, static_cast<std::size_t>(got));
    gzclose(in);
    return bytes;
}

// Processes of their own, as copies of the game are: the folder lock keeps processes apart.
class GameCopiesTest : public ProgramStartTest {};

TEST_F(GameCopiesTest, TwoGamesEndingTogetherKeepTheBetterScoreAndBothMarkers) {
    EXPECT_TRUE(runCopies(endingGames, copiesAtOnce));
    for (int round = 0; round < rounds; ++round)
        ASSERT_FALSE(fs::exists(fs::path("round-" + std::to_string(round)) / "highscore.vsk.tmp"))
            << round;
}

// Each game must load a whole picture, never the other's copy while it is being written.
TEST_F(GameCopiesTest, TwoGamesStartingTogetherEachLoadTheWholeCredits) {
    fs::create_directory("sprites");
    fs::copy_file(fs::u8path(VESK_RUN_DIR) / "sprites/credits.vsk", "sprites/credits.vsk");
    const std::string picture = gunzipped("sprites/credits.vsk");
    ASSERT_FALSE(picture.empty());
    writeFile("credits.bmp", picture);
    EXPECT_TRUE(runCopies(unpackingCredits, copiesAtOnce));
    EXPECT_EQ(readFile("sprites/credits.vsk.un"), picture);
    // Each copy's own name went to the usual one or was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator("sprites"), {}), 2);
    EXPECT_TRUE(fs::is_empty(ProgramRun::temporaryFolder()));
}

} // namespace
