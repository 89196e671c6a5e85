#include "platform/Storage.h"

#include "platform/Paths.h"

#include <emscripten.h>

namespace platform {

// The page's storage (storage.js) reads the file from memory and merges it into IndexedDB in
// one transaction, which no other tab can come between. It is started here, in the pass that
// wrote the file, before that pass's frame reaches the screen; the page hears of any failure.
// Without the page (the tests under Node) there is nothing to keep it in.
void keepPlayerFile(const std::string& name, Keeping keeping) {
    EM_ASM(
        {
            if (Module["veskStorage"])
                Module["veskStorage"].keep(UTF8ToString($0), $1 ? "appended" : "largest");
        },
        locateFile(name).c_str(), keeping == Keeping::appendedBytes ? 1 : 0);
}

} // namespace platform
