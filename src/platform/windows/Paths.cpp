#include "platform/Paths.h"

#include "platform/Folders.h"
#include "platform/windows/Wide.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>

namespace platform {
namespace {

// The errno the C runtime gives for the system's own error codes, so that a failure reads the
// same as on every other system ("No such file or directory").
int errnoFor(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_FILENAME_EXCED_RANGE:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    default:
        return EINVAL;
    }
}

int failWith(int error) {
    return failOpen(error, std::strerror(error));
}

int failWithLastError() {
    return failWith(errnoFor(GetLastError()));
}

int notRegular() {
    return failOpen(EINVAL, "not a regular file");
}

// "CON", "NUL", "COM1" and their kin name a device in every folder. The system says so by
// making their full path "\\.\NUL", without the device being opened: a serial port or the
// console may never answer.
bool isDeviceName(const std::wstring& path) {
    return fullPath(path).compare(0, 4, L"\\\\.\\") == 0;
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Others may read, write, rename and delete the file while the game has it open, as on Linux.
HANDLE openHandle(const std::wstring& path, DWORD access, DWORD disposition) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// What the system opened under the name, if anything, is kept only when it is a file on a disk:
// a pipe or a character device is not.
int descriptorOver(HANDLE handle, int flags) {
    if (handle == INVALID_HANDLE_VALUE)
        return failWithLastError();
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return notRegular();
    }
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return failWith(EMFILE);
    }
    return fd;
}

// The game's files hold exactly the bytes it writes, as on Linux: no line-end translation.
std::FILE* streamOver(int fd, const char* mode) {
    std::string binary = mode;
    if (binary.find('b') == std::string::npos)
        binary += 'b';
    std::FILE* file = _fdopen(fd, binary.c_str());
    if (file == nullptr) {
        const int error = errno;
        _close(fd);
        failWith(error);
    }
    return file;
}

// Names that cannot be a file are turned away before anything is opened.
bool refusedAsIrregular(const std::wstring& path) {
    if (isDeviceName(path) || isFolder(path)) {
        notRegular();
        return true;
    }
    return false;
}

std::wstring temporaryFolder() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    folder.resize(length <= folder.size() ? length : 0);
    return folder;
}

std::wstring randomSuffix(std::mt19937& random) {
    static const wchar_t letters[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, std::size(letters) - 2);
    std::wstring suffix;
    for (int k = 0; k < 6; ++k)
        suffix += letters[pick(random)];
    return suffix;
}

} // namespace

std::string locateFile(const std::string& path) {
    return placeName(path);
}

// "w" truncates only once the name is known to hold a file, never what else stands there.
int openDescriptor(const std::string& path, const char* mode) {
    const std::wstring located = widen(locateFile(path));
    if (refusedAsIrregular(located))
        return -1;
    const bool both = std::strchr(mode, '+') != nullptr;
    const DWORD access = both             ? GENERIC_READ | GENERIC_WRITE
                         : mode[0] == 'r' ? GENERIC_READ
                                          : GENERIC_WRITE;
    const int readWrite = both ? _O_RDWR : mode[0] == 'r' ? _O_RDONLY : _O_WRONLY;
    const int fd =
        descriptorOver(openHandle(located, access, mode[0] == 'r' ? OPEN_EXISTING : OPEN_ALWAYS),
                       readWrite | (mode[0] == 'a' ? _O_APPEND : 0));
    if (fd >= 0 && mode[0] == 'w' && _chsize_s(fd, 0) != 0) {
        const int error = errno;
        _close(fd);
        return failWith(error);
    }
    return fd;
}

std::FILE* openFile(const std::string& path, const char* mode) {
    const int fd = openDescriptor(path, mode);
    return fd < 0 ? nullptr : streamOver(fd, mode);
}

std::FILE* createFile(const std::string& path) {
    const std::wstring located = widen(locateFile(path));
    if (isDeviceName(located)) {
        notRegular();
        return nullptr;
    }
    const int fd =
        descriptorOver(openHandle(located, GENERIC_WRITE, CREATE_NEW), _O_WRONLY | _O_APPEND);
    return fd < 0 ? nullptr : streamOver(fd, "ab");
}

// The read-only attribute is how a player makes a file read-only on purpose.
bool isWritable(const std::string& path) {
    const std::wstring located = widen(locateFile(path));
    const DWORD attributes = GetFileAttributesW(located.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !isDeviceName(located) &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// A name of the game's own that stays where it is (the game runs from its data folder) is
// handed to the system exactly as the game wrote it; a path made from the player's or the
// temporary folder may hold any character and goes through the wide call.
void deleteFile(const std::string& path) {
    const std::string located = locateFile(path);
    if (located == path && !std::filesystem::u8path(path).is_absolute())
        DeleteFileA(path.c_str());
    else
        DeleteFileW(widen(located).c_str());
}

// Windows has no owner or mode bits for the game to carry over; the read-only attribute, the
// one a player sets, has already kept the game away from the file.
bool takeOverOwnerAndMode(const std::string&, std::FILE*) {
    return true;
}

bool replaceFile(const std::string& from, const std::string& to) {
    return MoveFileExW(widen(locateFile(from)).c_str(), widen(locateFile(to)).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool flushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

std::optional<std::string> readWhole(int fd) {
    const __int64 size = _filelengthi64(fd);
    if (size < 0 || _lseeki64(fd, 0, SEEK_SET) != 0)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int got = _read(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

bool writeFromStart(int fd, const std::string& bytes) {
    return _lseeki64(fd, 0, SEEK_SET) == 0 &&
           _write(fd, bytes.data(), static_cast<unsigned>(bytes.size())) ==
               static_cast<int>(bytes.size());
}

bool cutFile(int fd, std::size_t length) {
    return _chsize_s(fd, static_cast<__int64>(length)) == 0;
}

bool flushToDisk(int fd) {
    return _commit(fd) == 0;
}

void closeDescriptor(int fd) {
    _close(fd);
}

// Made new, never an existing folder, so that nothing another user prepared is written into;
// the user's temporary folder is private to the user already.
std::string makeTemporaryFolder() {
    const std::wstring base = temporaryFolder();
    if (base.empty())
        return "";
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring folder = base + L"vesk-" + randomSuffix(random);
        if (CreateDirectoryW(folder.c_str(), nullptr))
            return narrow(folder);
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return "";
    }
    return "";
}

void deleteFolder(const std::string& path) {
    RemoveDirectoryW(widen(path).c_str());
}

} // namespace platform
