// The browser build's tests see the real file system through Emscripten's NODERAWFS, with what
// Emscripten makes of it: no FIFO, device or hard link can be made there, no other user exists
// and no process can be started.
#include "FileTestSupport.h"

#include <cstdlib>

namespace fs = std::filesystem;

const bool permissionBits = true;

// Nothing the tests plant here blocks (no FIFO can be made), so the work runs in the test itself.
bool finishesWithoutBlocking(const std::function<bool()>& work, bool asOrdinaryUser) {
    return !asOrdinaryUser && work();
}

std::vector<PlantedKind> systemPlantedKinds() {
    return {
        {"a symbolic link", fs::file_type::symlink,
         [](const fs::path& name) {
             fs::create_symlink(fs::absolute("victim"), name);
             return true;
         }},
    };
}

std::vector<PlantedKind> systemIrregularKinds() {
    return {
        {"a link to a device", fs::file_type::symlink,
         [](const fs::path& name) {
             fs::create_symlink("/dev/zero", name);
             return true;
         }},
    };
}
