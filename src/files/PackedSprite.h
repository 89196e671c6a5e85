#pragma once

#include "platform/Folders.h"

#include <string>

// A packed picture is a gzip stream of a BMP ("sprites\credits.vsk"); a plain BMP under the
// packed name works as well. Unpacking writes the plain picture for the BMP loader to its copy,
// named and placed by the platform's folders: beside the packed file when the game runs from its
// data folder, in the player's folder when it runs installed. It is written under a name of this
// copy of the game's own and then renamed to that name in one step, so a game never loads a copy
// that another game is still writing. When that place cannot take the copy (read-only, full), it
// goes into a private temporary folder instead.
using platform::unpackedName;

// Where a packed picture was unpacked to, or why that failed.
struct UnpackedSprite {
    // The copy to load; "" when there is none.
    std::string copyPath;
    // Why the packed file could not be unpacked (missing, damaged, far too big, no room for the
    // copy anywhere), without the file's name; "" on success.
    std::string failure;
};

UnpackedSprite unpackSprite(const std::string& packedPath);

// Removes the copies that went to a temporary folder, and their folders. The copies in their
// usual place are the shell's to delete.
void deleteRelocatedCopies();
