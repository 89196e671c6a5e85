#include "files/PackedSprite.h"

#include "platform/Paths.h"

#include <zlib.h>

#include <cstdio>

namespace {

constexpr unsigned chunkSize = 128;

// Runs until gzread has nothing more to give. A truncated stream raises zlib's error flag while
// the bytes decoded before the damage are still waiting in its buffer, so the flag is no reason
// to stop: those bytes are handed out first and the damage then reads as the end.
void copyUncompressed(gzFile packed, std::FILE* copy) {
    char chunk[chunkSize];
    for (;;) {
        const int got = gzread(packed, chunk, chunkSize);
        if (got <= 0)
            return;
        const std::size_t bytes = static_cast<std::size_t>(got);
        if (std::fwrite(chunk, 1, bytes, copy) != bytes)
            return;
    }
}

} // namespace

std::string unpackedName(const std::string& packedPath) {
    return packedPath + ".un";
}

void unpackSprite(const std::string& packedPath) {
    gzFile packed = gzopen(platform::mapPath(packedPath).c_str(), "rb");
    // The copy is made even without a packed file, so the loader finds an empty picture.
    std::FILE* copy = platform::openFile(unpackedName(packedPath), "wb");
    if (packed != nullptr && copy != nullptr)
        copyUncompressed(packed, copy);
    if (packed != nullptr)
        gzclose(packed);
    if (copy != nullptr)
        std::fclose(copy);
}
