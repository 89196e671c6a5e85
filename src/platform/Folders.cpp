#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace platform {
namespace {

namespace fs = std::filesystem;

GameFolders& activeFolders() {
    static GameFolders folders;
    return folders;
}

bool holdsData(const fs::path& folder) {
    std::error_code ignored;
    return fs::is_directory(folder / "sprites", ignored);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string accountHomeFolder() {
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string programFile() {
    std::error_code failed;
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    return failed ? "" : program.string();
}

// The installed data folders, in the order they are tried; the one beside the program only
// when the program's own file is known.
std::vector<std::string> installedCandidates(const Places& places) {
    std::vector<std::string> candidates;
    if (!places.executable.empty())
        candidates.push_back((fs::path(places.executable).parent_path() / places.dataBesideProgram)
                                 .lexically_normal()
                                 .string());
    if (std::find(candidates.begin(), candidates.end(), places.installedData) == candidates.end())
        candidates.push_back(places.installedData);
    return candidates;
}

std::string notFound(const std::vector<std::string>& tried) {
    std::string line = "Couldn't find the game's data (the folder sprites) in ";
    for (std::size_t k = 0; k < tried.size(); ++k)
        line += (k == 0 ? "" : k + 1 == tried.size() ? " or " : ", ") + tried[k];
    return line;
}

constexpr std::string_view unpackedSuffix = ".un";

bool isUnpackedName(std::string_view name) {
    return name.size() >= unpackedSuffix.size() &&
           name.substr(name.size() - unpackedSuffix.size()) == unpackedSuffix;
}

// An unpacked copy keeps its packed picture's folder in its name, yet the game writes it: it
// belongs with the player's files.
bool isDataName(const std::string& name) {
    return !isUnpackedName(name) &&
           (name.rfind("sprites/", 0) == 0 || name.rfind("sound/", 0) == 0);
}

std::string foldedName(std::string name) {
    std::replace(name.begin(), name.end(), '/', '-');
    return name;
}

} // namespace

FolderSearch findFolders(const Places& places) {
    FolderSearch search;
    std::error_code ignored;
    search.tried.push_back(fs::current_path(ignored).string());
    if (holdsData("."))
        return search;
    for (const std::string& candidate : installedCandidates(places)) {
        search.tried.push_back(candidate);
        if (!holdsData(candidate))
            continue;
        search.folders = {candidate, playerFolderFor(places)};
        if (search.folders.player.empty())
            search.failure = "Couldn't find a folder for the player's files: neither "
                             "XDG_DATA_HOME, HOME nor this user's account names one";
        return search;
    }
    search.failure = notFound(search.tried);
    return search;
}

Places placesOfThisRun() {
    return {programFile(),        VESK_DATADIR_FROM_BINDIR,
            VESK_INSTALL_DATADIR, environment("XDG_DATA_HOME"),
            environment("HOME"),  accountHomeFolder()};
}

// Relative values of XDG_DATA_HOME are invalid and must be ignored. $HOME may be missing, or
// relative, where a game is started by a service or a script rather than a login; the account
// still knows the player's home then.
std::string playerFolderFor(const Places& places) {
    if (fs::path(places.dataHome).is_absolute())
        return (fs::path(places.dataHome) / "vesk").string();
    for (const std::string& home : {places.home, places.accountHome})
        if (fs::path(home).is_absolute())
            return (fs::path(home) / ".local/share/vesk").string();
    return "";
}

void createPlayerFolder(const std::string& path) {
    fs::path partial;
    for (const fs::path& part : fs::path(path)) {
        partial /= part;
        mkdir(partial.c_str(), 0700);
    }
}

void useFolders(const GameFolders& folders) {
    activeFolders() = folders;
}

const GameFolders& gameFolders() {
    return activeFolders();
}

std::string unpackedName(const std::string& packedName) {
    return packedName + std::string(unpackedSuffix);
}

std::string placeName(const std::string& name) {
    const GameFolders& folders = activeFolders();
    if (name.empty() || name.front() == '/')
        return name;
    if (isDataName(name))
        return folders.data.empty() ? name : folders.data + "/" + name;
    return folders.player.empty() ? name : folders.player + "/" + foldedName(name);
}

} // namespace platform
