// The real program, started as a player starts it: in a folder of its own holding a copy of the
// game's data, with the dummy drivers, ended the way a desktop or a terminal ends it.

#include "WorldFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// "nobody": permission bits count for it, while the tests themselves may run as root.
constexpr uid_t ordinaryUser = 65534;

const char* const creditsCopy = "sprites/credits.vsk.un";

struct Outcome {
    bool exited = false; // false: killed by a signal, or still running after the time allowed
    int code = -1;
    std::string errors;
};

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A private temporary folder for the program, so that what it leaves there can be seen.
fs::path programTemp() {
    return fs::current_path() / "tmp";
}

class Program {
  public:
    // Starts the program in the current folder. Its standard error goes to "stderr.txt".
    explicit Program(bool asOrdinaryUser = false, const std::string& program = VESK_PROGRAM,
                     const std::string& dataHome = "") {
        fs::create_directory(programTemp());
        fs::permissions(programTemp(), fs::perms::all | fs::perms::sticky_bit);
        std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                                "TMPDIR=" + programTemp().string()};
        if (!dataHome.empty())
            environment.push_back("XDG_DATA_HOME=" + dataHome);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_ = fork();
        if (pid_ == 0)
            becomeProgram(program.c_str(), errors, envp.data(), asOrdinaryUser);
        close(errors);
    }

    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits until the game has built its world (the credits copy exists, where `copy` says or
    // in the temporary folder) and a little more, so that the main loop runs.
    bool waitUntilUp(const fs::path& copy = creditsCopy) {
        for (auto waited = 0ms; waited < 10s; waited += 20ms) {
            if (fs::exists(copy) || !fs::is_empty(programTemp())) {
                std::this_thread::sleep_for(300ms);
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    void signal(int number) { kill(pid_, number); }

    Outcome finish() {
        Outcome outcome;
        int status = 0;
        for (auto waited = 0ms; waited < 10s; waited += 10ms) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                outcome.exited = WIFEXITED(status);
                outcome.code = outcome.exited ? WEXITSTATUS(status) : -1;
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        outcome.errors = fileText("stderr.txt");
        return outcome;
    }

  private:
    [[noreturn]] static void becomeProgram(const char* program, int errors, char** envp,
                                           bool asOrdinaryUser) {
        dup2(errors, STDERR_FILENO);
        if (asOrdinaryUser && getuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(ordinaryUser) != 0 || setuid(ordinaryUser) != 0))
            _exit(126);
        execle(program, program, static_cast<char*>(nullptr), envp);
        _exit(127);
    }

    pid_t pid_ = -1;
};

// Every ".un" file anywhere under the folder.
std::vector<std::string> unpackedCopies(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".un")
            found.push_back(entry.path().string());
    return found;
}

Outcome runUntilSignal(int number, bool asOrdinaryUser = false) {
    Program program(asOrdinaryUser);
    if (!program.waitUntilUp())
        return program.finish();
    program.signal(number);
    return program.finish();
}

TEST(ProgramTest, EndsLikeAClosedWindowOnSigtermAndSigint) {
    copyGameData();
    for (int number : {SIGTERM, SIGINT}) {
        const Outcome outcome = runUntilSignal(number);
        EXPECT_TRUE(outcome.exited) << strsignal(number);
        EXPECT_EQ(outcome.code, 0) << strsignal(number);
        EXPECT_EQ(outcome.errors, "") << strsignal(number);
        EXPECT_EQ(unpackedCopies("."), std::vector<std::string>{}) << strsignal(number);
        EXPECT_TRUE(fs::is_empty(programTemp())) << strsignal(number);
    }
}

// A folder the player cannot write to (a shared installation, a read-only disk) still runs
// the game: the unpacked copy goes to a private temporary folder, removed at the end.
TEST(ProgramTest, RunsFromAFolderItCannotWriteTo) {
    copyGameData();
    // The player may enter and read everything, and write nothing.
    for (const auto& entry : fs::recursive_directory_iterator("."))
        fs::permissions(entry.path(), entry.is_directory() ? fs::perms(0755) : fs::perms(0644));
    fs::permissions(".", fs::perms(0755));
    if (getuid() != 0)
        fs::permissions("sprites", fs::perms(0555));

    const Outcome outcome = runUntilSignal(SIGTERM, true);
    fs::permissions("sprites", fs::perms(0755));
    EXPECT_EQ(outcome.code, 0) << outcome.errors;
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(unpackedCopies("."), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(programTemp()));
}

// What lies under the folder, with each entry's size, time and mode.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto size = entry.is_regular_file() ? entry.file_size() : 0;
        entries[entry.path().string()] =
            std::to_string(size) + " " +
            std::to_string(entry.last_write_time().time_since_epoch().count()) + " " +
            std::to_string(static_cast<int>(entry.status().permissions()));
    }
    return entries;
}

// An installation made by hand: the program in prefix/bin, its data in prefix/share/vesk, none
// of it writable.
fs::path installReadOnly(const fs::path& prefix) {
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/vesk");
    fs::copy_file(VESK_PROGRAM, prefix / "bin/vesk");
    for (const char* folder : {"sprites", "sound"})
        fs::copy(fs::path(VESK_RUN_DIR) / folder, prefix / "share/vesk" / folder,
                 fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        fs::permissions(entry.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    return prefix / "bin/vesk";
}

// Installed and started from another folder, the game reads its data where it was installed and
// writes nothing there: the player's files and the unpacked copies go to the player's folder,
// made at the first start, and a high score kept there outlives the next run.
TEST(ProgramTest, RunsInstalledWithThePlayersFilesInThePlayersFolder) {
    const fs::path prefix = fs::current_path() / "prefix";
    const fs::path program = installReadOnly(prefix);
    const std::map<std::string, std::string> installed = snapshot(prefix);
    const fs::path dataHome = fs::current_path() / "data home";
    fs::create_directory(dataHome);
    fs::permissions(dataHome, fs::perms::all);
    fs::permissions(".", fs::perms(0755));
    const fs::path player = dataHome / "vesk";

    const auto runOnce = [&](const char* run) {
        Program game(true, program.string(), dataHome.string());
        ASSERT_TRUE(game.waitUntilUp(player / "sprites-credits.vsk.un")) << run;
        EXPECT_TRUE(fs::exists(player / "sprites-credits.vsk.un")) << run;
        game.signal(SIGTERM);
        const Outcome outcome = game.finish();
        EXPECT_EQ(outcome.code, 0) << run << ": " << outcome.errors;
        EXPECT_EQ(outcome.errors, "") << run;
        EXPECT_EQ(fs::status(player).permissions(), fs::perms::owner_all) << run;
        EXPECT_EQ(unpackedCopies(dataHome), std::vector<std::string>{}) << run;
        EXPECT_TRUE(fs::is_empty(programTemp())) << run;
        EXPECT_EQ(snapshot(prefix), installed) << run;
        EXPECT_FALSE(fs::exists("sprites") || fs::exists("highscore.vsk")) << run;
    };
    runOnce("first run");
    std::ofstream(player / "highscore.vsk") << "120";
    runOnce("second run");
    EXPECT_EQ(fileText(player / "highscore.vsk"), "120");
    // So that a test run by an ordinary user can still clear its folder.
    for (const auto& entry : fs::recursive_directory_iterator(prefix))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

void writeGzip(const fs::path& path, const std::string& bytes) {
    gzFile out = gzopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    gzclose(out);
}

// A picture the game cannot do without ends it before the window opens with one line that
// names the file at fault, and leaves nothing unpacked behind.
TEST(ProgramTest, AFailedStartNamesTheFileAndLeavesNoCopy) {
    const std::string credits = "sprites/credits.vsk";
    const struct {
        const char* what;
        void (*spoil)();
        std::string named;
    } cases[] = {
        {"a plain picture missing", [] { fs::remove("sprites/menu1.bmp"); }, "sprites/menu1.bmp"},
        {"packed picture missing", [] { fs::remove("sprites/credits.vsk"); }, credits},
        {"packed picture not a picture",
         [] { std::ofstream("sprites/credits.vsk") << "not a picture"; }, credits},
        {"packed picture cut short",
         [] { fs::resize_file("sprites/credits.vsk", fs::file_size("sprites/credits.vsk") / 2); },
         credits},
        {"packed picture far too big",
         [] { writeGzip("sprites/credits.vsk", std::string(64 << 20, 'B')); }, credits},
    };
    for (const auto& c : cases) {
        fs::remove_all("sprites");
        fs::remove_all("sound");
        copyGameData();
        c.spoil();
        Program program;
        const Outcome outcome = program.finish();
        EXPECT_EQ(outcome.code, 3) << c.what;
        EXPECT_EQ(outcome.errors.rfind("Couldn't load " + c.named + ": ", 0), 0u)
            << c.what << ": " << outcome.errors;
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << c.what;
        EXPECT_EQ(unpackedCopies("."), std::vector<std::string>{}) << c.what;
        EXPECT_TRUE(fs::is_empty(programTemp())) << c.what;
    }
}

} // namespace
