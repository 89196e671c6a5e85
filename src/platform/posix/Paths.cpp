#include "platform/Paths.h"

#include "platform/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The open(2) flags that std::fopen uses for `mode`.
int openFlags(const char* mode) {
    const bool both = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'w':
        return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
        return (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
        return both ? O_RDWR : O_RDONLY;
    }
}

int failWith(int error) {
    return failOpen(error, std::strerror(error));
}

// Keeps `fd` only when it is a regular file; reading or writing then blocks as usual.
int keepRegular(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        const int error = errno;
        close(fd);
        return failWith(error);
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        return failOpen(EINVAL, "not a regular file");
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A stream that owns `fd`, or nullptr with `fd` closed.
std::FILE* streamOver(int fd, const char* mode) {
    std::FILE* file = fdopen(fd, mode);
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        failWith(error);
    }
    return file;
}

} // namespace

std::string locateFile(const std::string& path) {
    std::string mapped = path;
    std::replace(mapped.begin(), mapped.end(), '\\', '/');
    return placeName(mapped);
}

// Opened without blocking: a FIFO with no writer (or no reader) would otherwise hang the game
// before the check below could turn it away.
int openDescriptor(const std::string& path, const char* mode) {
    const int fd = open(locateFile(path).c_str(), openFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0666);
    return fd < 0 ? failWith(errno) : keepRegular(fd);
}

std::FILE* openFile(const std::string& path, const char* mode) {
    const int fd = openDescriptor(path, mode);
    return fd < 0 ? nullptr : streamOver(fd, mode);
}

std::FILE* createFile(const std::string& path) {
    const int fd = open(locateFile(path).c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        failWith(errno);
        return nullptr;
    }
    return streamOver(fd, "a");
}

bool isWritable(const std::string& path) {
    const std::string located = locateFile(path);
    struct stat status {};
    return stat(located.c_str(), &status) == 0 && (status.st_mode & 0222) != 0 &&
           access(located.c_str(), W_OK) == 0;
}

void deleteFile(const std::string& path) {
    unlink(locateFile(path).c_str());
}

// Owned by another user, the file can only be taken over by root; a player who owns it, as is
// usual, needs no change of owner.
bool takeOverOwnerAndMode(const std::string& original, std::FILE* replacement) {
    struct stat status {};
    if (stat(locateFile(original).c_str(), &status) != 0)
        return errno == ENOENT;
    const int fd = fileno(replacement);
    return fchmod(fd, status.st_mode & 07777) == 0 &&
           (fchown(fd, status.st_uid, status.st_gid) == 0 ||
            (status.st_uid == geteuid() && status.st_gid == getegid()));
}

bool replaceFile(const std::string& from, const std::string& to) {
    return std::rename(locateFile(from).c_str(), locateFile(to).c_str()) == 0;
}

bool flushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

std::optional<std::string> readWhole(int fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        return std::nullopt;
    return bytes;
}

bool writeFromStart(int fd, const std::string& bytes) {
    return pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
}

bool cutFile(int fd, std::size_t length) {
    return ftruncate(fd, static_cast<off_t>(length)) == 0;
}

bool flushToDisk(int fd) {
    return fsync(fd) == 0;
}

void closeDescriptor(int fd) {
    close(fd);
}

std::string makeTemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vesk-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void deleteFolder(const std::string& path) {
    rmdir(path.c_str());
}

} // namespace platform
