#pragma once

#include <string>
#include <vector>

// The game names its files as if it ran in the folder that holds its data ("sprites\credits.vsk",
// "highscore.vsk"). An installed game reads its data from a shared folder that it must never
// write to, and keeps the player's own files in the player's home instead; the names stay the
// same and every open, write and delete finds the real file through placeName.
namespace platform {

// "" stands for the working directory, where the game's names are used as they stand.
struct GameFolders {
    // Holds "sprites" and, unless the game plays silent, "sound"; only ever read.
    std::string data;
    // The high score, the achievement log and the unpacked copies of packed pictures.
    std::string player;
    // Where the unpacked copies go instead, when the player's folder is no place for them; "":
    // the player's folder.
    std::string copies;
};

// What the search for the folders depends on, so that it can be tried on any layout.
struct Places {
    // This program's own file; "" when unknown.
    std::string executable;
    // The data folder as seen from the program's folder ("../share/vesk").
    std::string dataBesideProgram;
    // The data folder the game was installed to.
    std::string installedData;
    // $XDG_DATA_HOME and $HOME; "" when unset.
    std::string dataHome;
    std::string home;
    // The home folder of this user's account, for when $HOME is missing or unusable.
    std::string accountHome;
    // Folders the game never writes inside, even when it runs from there: where programs are
    // installed for every user (Windows' Program Files). None on Linux, whose installed data
    // is never the working directory of a game that writes.
    std::vector<std::string> sharedFolders;
    // The player's folder's own name inside the data home.
    std::string playerFolderName = "vesk";
    // A folder for the unpacked copies where the player's folder keeps only what must last (a
    // browser's storage, which would keep the copies too); "" elsewhere.
    std::string copiesFolder;
    // True where data beside the program, outside the shared folders, is a game the player
    // unpacked (Windows' zip): it keeps the player's files beside it, wherever it is started
    // from. False where data beside the program is an installation (Linux's ../share/vesk).
    bool unpackedBesideProgram = false;
    // What a player whose game has no data should do, said after the folders looked at; "":
    // nothing to add.
    std::string missingDataAdvice;
};

struct FolderSearch {
    GameFolders folders;
    // Every data folder looked at, in order, for the player to see.
    std::vector<std::string> tried;
    // Why the game cannot run, as one line; "" when the folders were found.
    std::string failure;
};

// The data folder is the first of these that holds "sprites": the working directory (which then
// keeps the player's files as well, as a build folder always has, unless it lies in one of the
// shared folders); the data installed beside the program, so a moved installation still works
// (or the game the player unpacked there, which keeps the player's files beside it too); the
// folder it was installed to. Each folder is looked at, and named in the failure, once. The
// pictures are all the game needs; without its "sound" folder it plays silent.
FolderSearch findFolders(const Places& places);

// The places of this run: the program's own file, this build's folders, the environment and
// the user's account.
Places placesOfThisRun();

// "$XDG_DATA_HOME/vesk" or else ".local/share/vesk" in the home folder, from $HOME or else from
// the account; only absolute paths count. "" when none gives one. On Windows the data home is
// the user's application data folder and the player's folder "Vesk" in it.
std::string playerFolderFor(const Places& places);

// True when `folder` is `parent` or lies inside it, both absolute, their names compared as the
// system compares them (whatever the case on Windows).
bool liesInside(const std::string& folder, const std::string& parent);

// Makes the player's folder and any missing parents, each one private to this user. A folder
// that cannot be made is no error here: the files the game would keep there simply fail to open.
void createPlayerFolder(const std::string& path);

// Makes one folder of the player's own at `path`, private to this user where the system has
// such a thing; an existing one is left as it is.
void makeOwnFolder(const std::string& path);

// `name` in `folder`, joined with the system's separator.
std::string inFolder(const std::string& folder, const std::string& name);

void useFolders(const GameFolders& folders);
const GameFolders& gameFolders();

// The plain copy that a packed picture ("sprites\credits.vsk") is unpacked to for the picture
// loader: the same name with ".un" appended. The game writes it, so placeName puts it where the
// player's files go.
std::string unpackedName(const std::string& packedName);

// Where one of the game's names (folders separated by the system's separator) really is. Data
// names ("sprites/...", "sound/..."; "sprites\\..." on Windows) lie in the data folder;
// everything the game writes (the player's files and the unpacked copies) in the player's
// folder, where the copies' folders are folded into their names ("sprites-credits.vsk.un") so
// that no sub-folder has to be made; the copies go to their own folder where there is one. A name
// that is already absolute (a copy that had to go to a temporary folder) stays as it is.
std::string placeName(const std::string& name);

} // namespace platform
