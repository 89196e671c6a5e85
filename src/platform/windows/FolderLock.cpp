#include "platform/FolderLock.h"

#include "platform/Folders.h"
#include "platform/windows/Wide.h"

#include <windows.h>

#include <cstdint>
#include <string>

// A mutex named after the folder. LockFileEx locks bytes of a file, and a folder's handle takes
// no such lock: it would need a lock file of its own in the player's folder, left there for good
// and impossible to make in a folder that takes no new files (where the score is written in
// place). A named mutex needs no file, works on every file system, and is given back by the
// system when a copy dies holding it. Its name comes from the folder's final path (links,
// short names and letter case resolved), so every spelling of one folder names one mutex. It
// is the session's ("Local\"): the copies of one player, who share the player's folder.
namespace platform {
namespace {

// The folder's one true name, upper-cased as Windows compares names; "" when the system cannot
// open or name it, and so holds no file of the game's there either.
std::wstring finalFolderName() {
    const std::string& player = gameFolders().player;
    const HANDLE folder = CreateFileW(widen(player.empty() ? "." : player).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return L"";
    std::wstring name(GetFinalPathNameByHandleW(folder, nullptr, 0, FILE_NAME_NORMALIZED), L'\0');
    name.resize(GetFinalPathNameByHandleW(folder, name.data(), static_cast<DWORD>(name.size()),
                                          FILE_NAME_NORMALIZED));
    CloseHandle(folder);
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

// A name holds no backslash and is at most MAX_PATH long, which a path may exceed: the path is
// hashed (64-bit FNV-1a).
std::wstring mutexName(const std::wstring& folder) {
    std::uint64_t hash = 14695981039346656037u;
    for (const wchar_t unit : folder) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= 1099511628211u;
    }
    std::wstring name = L"Local\\vesk-folder-";
    for (int shift = 60; shift >= 0; shift -= 4)
        name += L"0123456789abcdef"[(hash >> shift) & 15];
    return name;
}

// A mutex abandoned by a copy that died during a save is taken as well: the files are as a
// crash leaves them, which the game copes with.
HANDLE takeMutex(const std::wstring& name) {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr)
        return nullptr;
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        return mutex;
    CloseHandle(mutex);
    return nullptr;
}

} // namespace

FolderLock::FolderLock() : held_(0) {
    const std::wstring folder = finalFolderName();
    if (!folder.empty())
        held_ = reinterpret_cast<std::intptr_t>(takeMutex(mutexName(folder)));
}

// A mutex is given back by the thread that took it: the lock never leaves the thread it was
// made on.
FolderLock::~FolderLock() {
    if (held_ == 0)
        return;
    const HANDLE mutex = reinterpret_cast<HANDLE>(held_);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

} // namespace platform
