#pragma once

#include <string>

// Where the player's files live in memory and are kept for good elsewhere (a browser's storage,
// which every tab and window of the game shares), this hands a file just completed over to that
// storage. The storage may hold a newer version written by another copy of the game, so it is
// told how the two meet: the better score wins, a log keeps every marker of both. On a disk the
// files are kept as they are written, and this does nothing.
namespace platform {

enum class Keeping {
    // The file holds a number; the stored file is replaced only by a larger one.
    largestNumber,
    // The file only ever grows at its end; what this copy added goes after what is stored.
    appendedBytes,
};

void keepPlayerFile(const std::string& name, Keeping keeping);

} // namespace platform
