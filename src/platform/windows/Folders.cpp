#include "platform/Folders.h"

#include "platform/windows/Wide.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdlib>

namespace platform {
namespace {

std::string environment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value != nullptr ? narrow(value) : "";
}

// One of the user's or the machine's known folders: the variable that names it, as the player
// may set it, or else where the system keeps it.
std::string knownFolder(int id, const wchar_t* variable) {
    const std::string named = environment(variable);
    wchar_t folder[MAX_PATH];
    if (!named.empty() ||
        SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return named;
    return narrow(folder);
}

std::string programFile() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(program.size());
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), size);
        if (length == 0)
            return "";
        if (length < size)
            return narrow(program.substr(0, length));
        program.resize(program.size() * 2);
    }
}

// The folder as the system would open it: absolute, one kind of separator, no "." or "..",
// and no separator at its end. Resolved with a separator at its end, since Windows takes a
// path that ends in a device's name (C:\Games\con) for the device.
std::wstring fullFolder(const std::string& folder) {
    const std::wstring wide = widen(folder);
    std::wstring full = fullPath(wide + L"\\");
    if (full.empty())
        return wide;
    while (!full.empty() && full.back() == L'\\')
        full.pop_back();
    return full;
}

} // namespace

// The game keeps its pictures and sounds beside vesk.exe, so its own folder is the only place to
// look. Installed there, in Program Files, it keeps the player's files in the application data
// folder, since the Program Files folders are every user's and never written; unzipped anywhere
// else by the player, it keeps them beside vesk.exe, however it was started.
Places placesOfThisRun() {
    Places places;
    places.executable = programFile();
    places.dataBesideProgram = ".";
    places.unpackedBesideProgram = true;
    places.missingDataAdvice =
        "Extract the whole zip (the folder Vesk) and start vesk.exe there, or install the game "
        "again";
    places.dataHome = knownFolder(CSIDL_APPDATA, L"APPDATA");
    places.sharedFolders = {knownFolder(CSIDL_PROGRAM_FILES, L"ProgramFiles"),
                            environment(L"ProgramFiles"), environment(L"ProgramW6432"),
                            environment(L"ProgramFiles(x86)")};
    places.playerFolderName = "Vesk";
    return places;
}

bool liesInside(const std::string& folder, const std::string& parent) {
    const std::wstring inner = fullFolder(folder);
    const std::wstring outer = fullFolder(parent);
    const int length = static_cast<int>(outer.size());
    return inner.size() >= outer.size() &&
           CompareStringOrdinal(inner.c_str(), length, outer.c_str(), length, TRUE) == CSTR_EQUAL &&
           (inner.size() == outer.size() || inner[outer.size()] == L'\\');
}

void makeOwnFolder(const std::string& path) {
    CreateDirectoryW(widen(path).c_str(), nullptr);
}

} // namespace platform
