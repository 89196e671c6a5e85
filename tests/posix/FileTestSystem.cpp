/*
 * Runs a test's work in a forked child under a time limit, and plants the special files that only
 * such a system can make. A work function that hangs, say on a FIFO nobody writes to, costs one
 * child and not the whole test run. Each planted kind pairs a label and the expected file type
 * with a function that makes it and returns whether that worked.
 */
#include "FileTestSupport.h"

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Groups go first: after setuid the process no longer has the right to change them.
bool becomeOrdinaryUser() {
    return setgroups(0, nullptr) == 0 && setgid(ordinaryUser) == 0 && setuid(ordinaryUser) == 0;
}

} // namespace

const bool permissionBits = true;

bool finishesWithoutBlocking(const std::function<bool()>& work, bool asOrdinaryUser) {
    const pid_t child = fork();
    if (child == 0) {
        if (asOrdinaryUser && !becomeOrdinaryUser())
            _exit(126);
        // _exit skips the parent's exit handlers and buffered output, which fork copied.
        _exit(work() ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        // A child ended by a signal counts as a failure too.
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

std::vector<PlantedKind> systemPlantedKinds() {
    return {
        {"a symbolic link", fs::file_type::symlink,
         [](const fs::path& name) {
             // A link's relative target is looked up from the link's own folder, so it is made
             // absolute.
             fs::create_symlink(fs::absolute("victim"), name);
             return true;
         }},
        {"a hard link", fs::file_type::regular,
         [](const fs::path& name) {
             fs::create_hard_link("victim", name);
             return true;
         }},
        {"a FIFO", fs::file_type::fifo,
         [](const fs::path& name) { return mkfifo(name.c_str(), 0666) == 0; }},
        {"a device", fs::file_type::character,
         [](const fs::path& name) {
             return mknod(name.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; // the null device
         }},
    };
}

std::vector<PlantedKind> systemIrregularKinds() {
    return {
        {"a FIFO", fs::file_type::fifo,
         [](const fs::path& name) { return mkfifo(name.c_str(), 0666) == 0; }},
        {"a link to a device", fs::file_type::symlink,
         [](const fs::path& name) {
             fs::create_symlink("/dev/zero", name);
             return true;
         }},
    };
}
