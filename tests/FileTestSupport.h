#pragma once

// What the file tests share, and what they need of the system they run on: each system's part
// lies in tests/posix/FileTestSystem.cpp or tests/windows/FileTestSystem.cpp.

#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path().empty() ? "." : path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::optional<std::string> readFile(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::filesystem::file_type typeOf(const std::filesystem::path& path) {
    return std::filesystem::symlink_status(path).type();
}

// "nobody": permission bits count for it, while the tests themselves may run as root.
constexpr unsigned ordinaryUser = 65534;

// Whether files and folders carry this user's permission bits (Windows has attributes instead).
extern const bool permissionBits;

// Runs `work` so that a call that blocks cannot hold up the suite, and says whether it ended
// with `work` returning true. On Linux it runs in a child process, as the ordinary user
// ("nobody") if asked; a child that blocks is killed after a minute, far longer than any takes
// on a busy machine. Windows has no other user to run as: asking for one fails.
bool finishesWithoutBlocking(const std::function<bool()>& work, bool asOrdinaryUser = false);

// Sets an environment variable to a UTF-8 value (unsets it for nullptr).
void setVariable(const char* name, const char* value);

// The variable that names the user's temporary folder to the game.
extern const char* const temporaryFolderVariable;

// Something the tests put under one of the game's names in place of the file it expects.
struct PlantedKind {
    const char* what;
    std::filesystem::file_type type;
    // False when this machine cannot make it.
    bool (*plant)(const std::filesystem::path& name);
};

// What only this system can have under a name the game is about to create (links, folders,
// devices ...); each link leads to the file "victim".
std::vector<PlantedKind> systemPlantedKinds();

// Everything this system can have under a name the game is about to create: the file the game
// may have left there itself and a folder holding a file, which every system has, then what the
// system adds.
inline std::vector<PlantedKind> plantedKinds() {
    std::vector<PlantedKind> kinds = {
        {"a file left behind", std::filesystem::file_type::regular,
         [](const std::filesystem::path& name) {
             std::ofstream(name, std::ios::binary) << "stale";
             return true;
         }},
        {"a folder", std::filesystem::file_type::directory, [](const std::filesystem::path& name) {
             std::filesystem::create_directories(name);
             std::ofstream(name / "kept", std::ios::binary) << "kept";
             return true;
         }}};
    const std::vector<PlantedKind> more = systemPlantedKinds();
    kinds.insert(kinds.end(), more.begin(), more.end());
    return kinds;
}

// What only this system has that is not a regular file and may stand under a name the game opens.
std::vector<PlantedKind> systemIrregularKinds();

// What is not a regular file and may stand under a name the game opens: a folder, which every
// system has, then what the system adds.
inline std::vector<PlantedKind> irregularKinds() {
    std::vector<PlantedKind> kinds = {
        {"a folder", std::filesystem::file_type::directory, [](const std::filesystem::path& name) {
             return std::filesystem::create_directory(name);
         }}};
    const std::vector<PlantedKind> more = systemIrregularKinds();
    kinds.insert(kinds.end(), more.begin(), more.end());
    return kinds;
}

// Sets an environment variable for one scope, so that the tests after it see the old value.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old != nullptr)
            old_ = old;
        setVariable(name, value);
    }
    ~ScopedVariable() { setVariable(name_, old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Places that differ only in what a test lays out; no shared folders.
inline platform::Places placesWith(const std::string& executable,
                                   const std::string& dataBesideProgram,
                                   const std::string& installedData, const std::string& dataHome,
                                   const std::string& home, const std::string& accountHome) {
    platform::Places places;
    places.executable = executable;
    places.dataBesideProgram = dataBesideProgram;
    places.installedData = installedData;
    places.dataHome = dataHome;
    places.home = home;
    places.accountHome = accountHome;
    return places;
}
