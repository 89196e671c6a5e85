#include "platform/FolderLock.h"

#include "platform/Folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

// flock on the folder itself, opened read-only: no file is added to the player's folder, and a
// folder that takes no new files (where the score is written in place) is locked all the same.
// Every copy opens the folder on its own, and flock keeps such opens apart even within one
// process. The lock goes with the descriptor: closed, or the process ended by a crash, it is
// free again. A file system that cannot lock a folder this way refuses (NFS turns flock into a
// write lock, which a folder opened for reading cannot take), and the game goes on without.
namespace platform {
namespace {

constexpr int none = -1;

int openFolder() {
    const std::string& player = gameFolders().player;
    return open(player.empty() ? "." : player.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A signal the game handles (a quit request) only interrupts the wait; the save goes on.
bool lockExclusively(int fd) {
    while (flock(fd, LOCK_EX) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

} // namespace

FolderLock::FolderLock() : held_(none) {
    const int fd = openFolder();
    if (fd < 0)
        return;
    if (lockExclusively(fd))
        held_ = fd;
    else
        close(fd);
}

FolderLock::~FolderLock() {
    if (held_ != none)
        close(static_cast<int>(held_));
}

} // namespace platform
