#include "platform/Folders.h"

#include <algorithm>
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

// A folder named with a separator at its end ("C:\Vesk\.", normalised) is the folder itself.
std::string withoutTrailingSeparator(const fs::path& folder) {
    return (folder.has_filename() ? folder : folder.parent_path()).u8string();
}

// The data folder beside the program; "" when the program's own file is unknown.
std::string besideProgram(const Places& places) {
    if (places.executable.empty())
        return "";
    return withoutTrailingSeparator(
        (fs::u8path(places.executable).parent_path() / fs::u8path(places.dataBesideProgram))
            .lexically_normal());
}

// The installed data folders, in the order they are tried; the one beside the program only
// when the program's own file is known, the one it was installed to only where there is one.
std::vector<std::string> installedCandidates(const Places& places) {
    std::vector<std::string> candidates;
    for (const std::string& candidate : {besideProgram(places), places.installedData})
        if (!candidate.empty())
            candidates.push_back(candidate);
    return candidates;
}

bool sameFolder(const std::string& a, const std::string& b) {
    return liesInside(a, b) && liesInside(b, a);
}

bool triedBefore(const std::string& folder, const std::vector<std::string>& tried) {
    return std::any_of(tried.begin(), tried.end(),
                       [&](const std::string& earlier) { return sameFolder(folder, earlier); });
}

bool isShared(const std::string& folder, const Places& places) {
    return std::any_of(
        places.sharedFolders.begin(), places.sharedFolders.end(),
        [&](const std::string& shared) { return !shared.empty() && liesInside(folder, shared); });
}

// Data the game reads but never writes to: the player's files go to their own folder.
FolderSearch foundInstalled(FolderSearch search, const std::string& data, const Places& places) {
    search.folders = {data, playerFolderFor(places), places.copiesFolder};
    if (search.folders.player.empty())
        search.failure = "Couldn't find a folder for the player's files: neither "
                         "XDG_DATA_HOME, HOME nor this user's account names one";
    return search;
}

std::string notFound(const std::vector<std::string>& tried, const std::string& advice) {
    std::string line = "Couldn't find the game's data (the folder sprites) in ";
    for (std::size_t k = 0; k < tried.size(); ++k)
        line += (k == 0 ? "" : k + 1 == tried.size() ? " or " : ", ") + tried[k];
    return advice.empty() ? line : line + ". " + advice;
}

// The game the player unpacked keeps its own files beside its data.
bool unpackedByThePlayer(const std::string& data, const Places& places) {
    return places.unpackedBesideProgram && sameFolder(data, besideProgram(places)) &&
           !isShared(data, places);
}

constexpr std::string_view unpackedSuffix = ".un";

bool isUnpackedName(std::string_view name) {
    return name.size() >= unpackedSuffix.size() &&
           name.substr(name.size() - unpackedSuffix.size()) == unpackedSuffix;
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

bool startsWithFolder(const std::string& name, std::string_view folder) {
    return name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
           isSeparator(name[folder.size()]);
}

// An unpacked copy keeps its packed picture's folder in its name, yet the game writes it: it
// belongs with the player's files.
bool isDataName(const std::string& name) {
    return !isUnpackedName(name) &&
           (startsWithFolder(name, "sprites") || startsWithFolder(name, "sound"));
}

std::string foldedName(std::string name) {
    std::replace_if(name.begin(), name.end(), isSeparator, '-');
    return name;
}

} // namespace

FolderSearch findFolders(const Places& places) {
    FolderSearch search;
    std::error_code ignored;
    const std::string working = fs::current_path(ignored).u8string();
    search.tried.push_back(working);
    if (holdsData("."))
        return isShared(working, places) ? foundInstalled(search, working, places) : search;
    for (const std::string& candidate : installedCandidates(places)) {
        if (triedBefore(candidate, search.tried))
            continue;
        search.tried.push_back(candidate);
        if (!holdsData(fs::u8path(candidate)))
            continue;
        if (!unpackedByThePlayer(candidate, places))
            return foundInstalled(search, candidate, places);
        search.folders = {candidate, candidate, places.copiesFolder};
        return search;
    }
    search.failure = notFound(search.tried, places.missingDataAdvice);
    return search;
}

// Relative values of XDG_DATA_HOME are invalid and must be ignored. $HOME may be missing, or
// relative, where a game is started by a service or a script rather than a login; the account
// still knows the player's home then.
std::string playerFolderFor(const Places& places) {
    const fs::path name = fs::u8path(places.playerFolderName);
    if (fs::u8path(places.dataHome).is_absolute())
        return (fs::u8path(places.dataHome) / name).u8string();
    for (const std::string& home : {places.home, places.accountHome})
        if (fs::u8path(home).is_absolute())
            return (fs::u8path(home) / ".local/share" / name).u8string();
    return "";
}

void createPlayerFolder(const std::string& path) {
    fs::path partial;
    for (const fs::path& part : fs::u8path(path)) {
        partial /= part;
        makeOwnFolder(partial.u8string());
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

std::string inFolder(const std::string& folder, const std::string& name) {
    return folder + static_cast<char>(fs::path::preferred_separator) + name;
}

std::string placeName(const std::string& name) {
    const GameFolders& folders = activeFolders();
    if (name.empty() || fs::u8path(name).is_absolute())
        return name;
    if (isDataName(name))
        return folders.data.empty() ? name : inFolder(folders.data, name);
    if (isUnpackedName(name) && !folders.copies.empty())
        return inFolder(folders.copies, foldedName(name));
    return folders.player.empty() ? name : inFolder(folders.player, foldedName(name));
}

} // namespace platform
