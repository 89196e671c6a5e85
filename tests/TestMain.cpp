// Every test runs in a fresh temporary folder of its own, so nothing a test writes (high
// scores, achievement logs, unpacked pictures) ever touches a player's files, and ends with the
// run's globals back at their start values, so the suite passes in one process as it does one
// test at a time.
#include "FileTestSupport.h"
#include "GameCopies.h"
#include "TestSystem.h"
#include "app/World.h"

#include <SDL.h> // where SDL supplies the program's entry (Windows), main becomes SDL_main
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder under a new random name, private to the user: making it fails when the name is
// taken, so no folder is ever shared with another run.
fs::path freshTemporaryFolder() {
    std::random_device seed;
    std::mt19937 draw(seed());
    std::uniform_int_distribution<unsigned> letter(0, 35);
    for (;;) {
        std::string name = "vesk-test-";
        for (int i = 0; i < 6; ++i)
            name += "0123456789abcdefghijklmnopqrstuvwxyz"[letter(draw)];
        const fs::path folder = fs::temp_directory_path() / name;
        if (fs::create_directory(folder)) {
            fs::permissions(folder, fs::perms::owner_all);
            return folder;
        }
    }
}

void setDefault(const char* name, const char* value) {
    if (std::getenv(name) == nullptr)
        setVariable(name, value);
}

class TemporaryFolderPerTest : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override {
        home_ = fs::current_path();
        folder_ = freshTemporaryFolder();
        fs::current_path(folder_);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // Also for the tests that change a global without the world fixture (the generator,
        // the start-up that fails on a missing picture).
        resetRunState();
        fs::current_path(home_);
        removeFolder(folder_);
    }

  private:
    fs::path home_;
    fs::path folder_;
};

} // namespace

int main(int argc, char** argv) {
    // A copy of the game started by a test (GameCopies.h) runs its task and nothing else.
    if (const std::optional<int> copyExit = runCopyTaskIfAsked(argc, argv))
        return *copyExit;
    testing::InitGoogleTest(&argc, argv);
    setDefault("SDL_VIDEODRIVER", "dummy");
    setDefault("SDL_AUDIODRIVER", VESK_TEST_AUDIO_DRIVER);
    testing::UnitTest::GetInstance()->listeners().Append(new TemporaryFolderPerTest);
    return RUN_ALL_TESTS();
}
