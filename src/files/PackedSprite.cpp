#include "files/PackedSprite.h"

#include "platform/Paths.h"

#include <zlib.h>

#include <cstdio>

namespace {

constexpr unsigned chunkSize = 128;

// A damaged stream hands out what it could still decode; the error flag tells it apart from a
// clean end, and nothing more will come after it.
bool streamFailed(gzFile packed) {
    int error = Z_OK;
    gzerror(packed, &error);
    return error != Z_OK && error != Z_STREAM_END;
}

void copyUncompressed(gzFile packed, std::FILE* copy) {
    char chunk[chunkSize];
    for (;;) {
        const int got = gzread(packed, chunk, chunkSize);
        if (got <= 0)
            return;
        const std::size_t bytes = static_cast<std::size_t>(got);
        if (std::fwrite(chunk, 1, bytes, copy) != bytes || streamFailed(packed))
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
