/*
 * Gathers the places this run starts from, out of the environment, the user database, /proc and
 * build-time constants; a lookup that finds nothing gives an empty string.
 */
#include "platform/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // A std::string can't be built from null, so an unset variable looks the same as an empty one.
    return value != nullptr ? value : "";
}

std::string accountHomeFolder() {
    // Found by the real user id, so it does not depend on HOME.
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

std::string programFile() {
    std::error_code failed;
    // With the error code passed in, a missing /proc gives an empty path instead of an exception.
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    return failed ? "" : program.string();
}

} // namespace

Places placesOfThisRun() {
    Places places;
    places.executable = programFile();
    places.dataBesideProgram = VESK_DATADIR_FROM_BINDIR;
    places.installedData = VESK_INSTALL_DATADIR;
    places.dataHome = environment("XDG_DATA_HOME");
    places.home = environment("HOME");
    places.accountHome = accountHomeFolder();
    return places;
}

} // namespace platform
