#include "platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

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

// The folder's parts, without the empty one a separator at the end leaves.
std::vector<fs::path> partsOf(const std::string& folder) {
    const fs::path normal = fs::path(folder).lexically_normal();
    std::vector<fs::path> parts(normal.begin(), normal.end());
    if (!parts.empty() && parts.back().empty())
        parts.pop_back();
    return parts;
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

bool liesInside(const std::string& folder, const std::string& parent) {
    const std::vector<fs::path> inner = partsOf(folder);
    const std::vector<fs::path> outer = partsOf(parent);
    return outer.size() <= inner.size() && std::equal(outer.begin(), outer.end(), inner.begin());
}

void makeFolder(const std::string& path) {
    mkdir(path.c_str(), 0700);
}

} // namespace platform
