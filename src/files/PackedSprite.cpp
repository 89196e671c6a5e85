#include "files/PackedSprite.h"

#include "platform/Folders.h"
#include "platform/Paths.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace {

constexpr unsigned chunkSize = 128;

// The only packed picture is 398 × 558, under 1 MiB as a BMP even at 32 bits per pixel. Four
// times that leaves room for any header or padding, while a damaged or hostile file that
// would unpack to gigabytes fills neither the disk nor the memory.
constexpr long maxUnpackedBytes = 4L << 20;

struct RelocatedCopy {
    std::string copy;
    std::string folder;
};

std::vector<RelocatedCopy>& relocatedCopies() {
    static std::vector<RelocatedCopy> copies;
    return copies;
}

enum class Fault { none, packed, copy };

struct Outcome {
    Fault fault = Fault::none;
    std::string reason;
};

Outcome copyFault() {
    return {Fault::copy, std::string("cannot write its unpacked copy: ") + std::strerror(errno)};
}

// zlib puts the stream's own name ("<fd:3>") before its message; the caller names the file.
std::string withoutStreamName(const std::string& message) {
    const std::size_t colon = message.find(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

// A truncated or corrupt stream hands out what it could decode and then reads as the end, so
// the end is only clean when zlib reports no error.
Outcome endOfStream(gzFile packed) {
    int code = Z_OK;
    const char* message = gzerror(packed, &code);
    if (code == Z_OK)
        return {};
    return {Fault::packed, code == Z_ERRNO ? std::strerror(errno) : withoutStreamName(message)};
}

Outcome copyUncompressed(gzFile packed, std::FILE* copy) {
    char chunk[chunkSize];
    long total = 0;
    for (;;) {
        const int got = gzread(packed, chunk, chunkSize);
        if (got <= 0)
            return endOfStream(packed);
        total += got;
        if (total > maxUnpackedBytes)
            return {Fault::packed,
                    "unpacks to more than " + std::to_string(maxUnpackedBytes) + " bytes"};
        const std::size_t bytes = static_cast<std::size_t>(got);
        if (std::fwrite(chunk, 1, bytes, copy) != bytes)
            return copyFault();
    }
}

gzFile openPacked(const std::string& packedPath) {
    const int fd = platform::openDescriptor(packedPath, "rb");
    if (fd < 0)
        return nullptr;
    gzFile packed = gzdopen(fd, "rb");
    if (packed == nullptr)
        platform::closeDescriptor(fd);
    return packed;
}

// A copy that failed half-way is never loaded, so it is removed at once. `copyPath` is a name
// no other copy of the game writes to, and it is made new: whatever stood under it is never
// written through.
Outcome unpackInto(const std::string& packedPath, const std::string& copyPath) {
    gzFile packed = openPacked(packedPath);
    if (packed == nullptr)
        return {Fault::packed, platform::openFailure()};
    std::FILE* copy = platform::createFile(copyPath);
    if (copy == nullptr) {
        const Outcome outcome = copyFault();
        gzclose(packed);
        return outcome;
    }
    Outcome outcome = copyUncompressed(packed, copy);
    gzclose(packed);
    if (std::fclose(copy) != 0 && outcome.fault == Fault::none)
        outcome = copyFault();
    if (outcome.fault != Fault::none)
        platform::deleteFile(copyPath);
    return outcome;
}

// A name for this copy of the game alone, placed where the usual copy goes (an unpacked name).
std::string asideName(const std::string& packedPath) {
    std::random_device source;
    const std::uint64_t draw = (std::uint64_t{source()} << 32) ^ source();
    return unpackedName(packedPath + "." + std::to_string(draw));
}

// Two copies of the game starting together would each write the copy under its usual name, and
// one would load the other's while half-written. Each writes its own aside and puts it in place
// in one step, over whatever stood there (a copy left behind, a link: the link, never what it
// leads to). Where nothing can be put under the usual name (a folder stands there), the copy
// counts as one that cannot be written here.
Outcome unpackBeside(const std::string& packedPath, const std::string& usual) {
    const std::string aside = asideName(packedPath);
    const Outcome outcome = unpackInto(packedPath, aside);
    if (outcome.fault != Fault::none || platform::replaceFile(aside, usual))
        return outcome;
    const Outcome notPlaced = copyFault();
    platform::deleteFile(aside);
    return notPlaced;
}

UnpackedSprite result(const Outcome& outcome, const std::string& copyPath) {
    if (outcome.fault != Fault::none)
        return {"", outcome.reason};
    return {copyPath, ""};
}

} // namespace

UnpackedSprite unpackSprite(const std::string& packedPath) {
    const std::string usual = unpackedName(packedPath);
    const Outcome outcome = unpackBeside(packedPath, usual);
    if (outcome.fault != Fault::copy)
        return result(outcome, usual);
    const std::string folder = platform::makeTemporaryFolder();
    if (folder.empty())
        return result(outcome, usual);
    const std::string elsewhere = platform::inFolder(
        folder, std::filesystem::u8path(platform::locateFile(usual)).filename().u8string());
    relocatedCopies().push_back({elsewhere, folder});
    return result(unpackInto(packedPath, elsewhere), elsewhere);
}

void deleteRelocatedCopies() {
    for (const RelocatedCopy& relocated : relocatedCopies()) {
        platform::deleteFile(relocated.copy);
        platform::deleteFolder(relocated.folder);
    }
    relocatedCopies().clear();
}
