#include "TestSystem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>

// Windows names pipes only under \\.\pipe\, never inside a folder.
bool makeFifo(const std::string&) {
    return false;
}

// Windows permissions are not the mode bits the tests change.
bool runningAsRoot() {
    return false;
}

std::string spelledName(const std::string& name) {
    std::string spelled = name;
    std::replace(spelled.begin(), spelled.end(), '/', '\\');
    return spelled;
}

namespace {

// The folder's full name under the prefix that has Windows take every part of it as written,
// where a "con" or "nul" would otherwise name a device.
std::filesystem::path verbatim(const std::filesystem::path& folder) {
    return L"\\\\?\\" + std::filesystem::absolute(folder).make_preferred().wstring();
}

// Removes one entry: a folder with all it holds, a file or a link by itself; through Win32 calls
// on verbatim names, which take paths longer than MAX_PATH where the C runtime's stop, and
// read-only entries too.
void removeVerbatim(const std::wstring& path, DWORD kind) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!(kind & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    WIN32_FIND_DATAW found;
    const HANDLE search = (kind & FILE_ATTRIBUTE_REPARSE_POINT)
                              ? INVALID_HANDLE_VALUE
                              : FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..")
                removeVerbatim(path + L"\\" + name, found.dwFileAttributes);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

} // namespace

void makeFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder.parent_path());
    CreateDirectoryW(verbatim(folder).c_str(), nullptr);
}

void removeFolder(const std::filesystem::path& folder) {
    removeVerbatim(verbatim(folder).wstring(), FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// The program and the DLLs it needs, without its data.
void copyProgram(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(fs::u8path(VESK_RUN_DIR)))
        if (entry.path().extension() == ".exe" || entry.path().extension() == ".dll")
            fs::copy_file(entry.path(), folder / entry.path().filename());
}

} // namespace

// The build's program has its data beside it in the run folder.
ProgramWithoutData programWithoutData(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    copyProgram(folder);
    return {folder / "vesk.exe", folder};
}

// As the installer lays it out: the program, its libraries and its data side by side under
// Program Files, in a folder of the test's own there. Its player's files go to Vesk in the
// application data folder, which APPDATA names beside the folder: "con appdata", since no
// application data lies inside a folder named con.
InstalledGame installGame(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    wchar_t programFiles[MAX_PATH] = L".";
    EXPECT_EQ(
        SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles),
        S_OK)
        << "no Program Files folder";
    const fs::path outside = fs::path(programFiles) / fs::current_path().filename();
    const fs::path installed = outside / folder.filename();
    makeFolder(installed);
    copyProgram(installed);
    copyGameData(installed);
    const fs::path appdata =
        folder.parent_path() / fs::u8path(folder.filename().u8string() + " appdata");
    return {installed / "vesk.exe",
            appdata / "Vesk/sprites-credits.vsk.un",
            {"APPDATA=" + appdata.u8string()},
            outside};
}
