#include "platform/Libraries.h"

#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/windows/Wide.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Each before the libraries that need it, so the first that fails is the one to blame:
// SDL_mixer.dll needs the other two.
constexpr const wchar_t* shippedLibraries[] = {L"SDL.dll", L"libmikmod-3.dll", L"SDL_mixer.dll"};

std::wstring folderOf(const std::wstring& file) {
    const std::size_t slash = file.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"" : file.substr(0, slash + 1);
}

std::wstring nameOf(const std::wstring& file) {
    const std::size_t slash = file.find_last_of(L"\\/");
    return slash == std::wstring::npos ? file : file.substr(slash + 1);
}

// Loaded from the program's own folder only, where the game ships it, with the libraries it
// needs in turn found there too. Kept loaded: the program calls it next.
bool loadsBeside(const std::wstring& folder, const wchar_t* library) {
    return LoadLibraryExW((folder + library).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH) !=
           nullptr;
}

} // namespace

void requireLibraries() {
    const Places places = placesOfThisRun();
    const std::wstring program = widen(places.executable);
    for (const wchar_t* library : shippedLibraries) {
        if (loadsBeside(folderOf(program), library))
            continue;
        const bool missing = GetLastError() == ERROR_MOD_NOT_FOUND;
        tellProblem(std::string(missing ? "Couldn't find " : "Couldn't load ") + narrow(library) +
                    " beside " + narrow(nameOf(program)) + ". " + places.missingDataAdvice + ".\n");
        std::exit(3);
    }
}

} // namespace platform
