#pragma once

#include <string>

// A packed picture is a gzip stream of a BMP ("sprites\credits.vsk"); a plain BMP under the
// packed name works as well. Unpacking writes the plain picture for the BMP loader beside the
// packed file, under the same name with ".un" appended, or, when that folder cannot take it
// (read-only, full), into a private temporary folder.
std::string unpackedName(const std::string& packedPath);

// Where a packed picture was unpacked to, or why that failed.
struct UnpackedSprite {
    // The copy to load; "" when there is none.
    std::string copyPath;
    // Why the packed file could not be unpacked (missing, damaged, far too big, no room for the
    // copy anywhere), without the file's name; "" on success.
    std::string failure;
};

UnpackedSprite unpackSprite(const std::string& packedPath);

// Removes the copies that went to a temporary folder, and their folders. The copies beside the
// packed files are the shell's to delete.
void deleteRelocatedCopies();
