// Every test runs in a fresh temporary folder of its own, so nothing a test writes (high
// scores, achievement logs, unpacked pictures) ever touches a player's files, and ends with the
// run's globals back at their start values, so the suite passes in one process as it does one
// test at a time.
#include "app/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class TemporaryFolderPerTest : public testing::EmptyTestEventListener {
  public:
    void OnTestStart(const testing::TestInfo&) override {
        home_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vesk-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
        std::filesystem::current_path(folder_);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        // Also for the tests that change a global without the world fixture (the generator,
        // the start-up that fails on a missing picture).
        resetRunState();
        std::filesystem::current_path(home_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

  private:
    std::filesystem::path home_;
    std::filesystem::path folder_;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::UnitTest::GetInstance()->listeners().Append(new TemporaryFolderPerTest);
    return RUN_ALL_TESTS();
}
