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
    explicit Program(bool asOrdinaryUser = false) {
        fs::create_directory(programTemp());
        fs::permissions(programTemp(), fs::perms::all | fs::perms::sticky_bit);
        std::vector<std::string> environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                                "TMPDIR=" + programTemp().string()};
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_ = fork();
        if (pid_ == 0)
            becomeProgram(errors, envp.data(), asOrdinaryUser);
        close(errors);
    }

    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits until the game has built its world (the credits copy exists, beside the packed
    // file or in the temporary folder) and a little more, so that the main loop runs.
    bool waitUntilUp() {
        for (auto waited = 0ms; waited < 10s; waited += 20ms) {
            if (fs::exists(creditsCopy) || !fs::is_empty(programTemp())) {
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
    [[noreturn]] static void becomeProgram(int errors, char** envp, bool asOrdinaryUser) {
        dup2(errors, STDERR_FILENO);
        if (asOrdinaryUser && getuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(ordinaryUser) != 0 || setuid(ordinaryUser) != 0))
            _exit(126);
        execle(VESK_PROGRAM, VESK_PROGRAM, static_cast<char*>(nullptr), envp);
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
