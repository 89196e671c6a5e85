#include "platform/Storage.h"

#include <emscripten.h>

namespace platform {

// The player's folder lies in IndexedDB, which sees the files only when the file system is
// synced to it. The sync runs in the background; a failure is told on the console, and the
// files stay in memory for the next sync.
void storePlayerFiles() {
    EM_ASM({
        FS.syncfs(
            false, function(error) {
                if (error)
                    err("Couldn't store the player's files: " + error);
            });
    });
}

} // namespace platform
