#include "audio/SoundCheck.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr Uint32 fourCc(const char (&id)[5]) {
    return static_cast<Uint32>(id[0]) | static_cast<Uint32>(id[1]) << 8 |
           static_cast<Uint32>(id[2]) << 16 | static_cast<Uint32>(id[3]) << 24;
}

// The mixer reaches the device's rate by halving or doubling, one step of a fixed table of ten
// conversions each: a rate too far from the device's runs past the end of the table. These
// bounds leave room for every device rate from 11025 to 48000 Hz, and cover every rate sound
// files are recorded at.
constexpr Uint32 lowestRate = 4000;
constexpr Uint32 highestRate = 192000;
constexpr Uint16 pcm = 1;
constexpr Uint32 formatFieldsSize = 16;

struct WavFormat {
    Uint16 tag;
    Uint16 channels;
    Uint32 rate;
    Uint16 blockAlign;
    Uint16 bits;
};

WavFormat readFormat(SDL_RWops* stream) {
    WavFormat format;
    format.tag = SDL_ReadLE16(stream);
    format.channels = SDL_ReadLE16(stream);
    format.rate = SDL_ReadLE32(stream);
    SDL_ReadLE32(stream); // bytes per second: nothing reads it
    format.blockAlign = SDL_ReadLE16(stream);
    format.bits = SDL_ReadLE16(stream);
    return format;
}

// Compressed formats have decoders of their own, which the game's sounds never need.
bool formatUsable(const WavFormat& format) {
    return format.tag == pcm && (format.channels == 1 || format.channels == 2) &&
           (format.bits == 8 || format.bits == 16) && format.rate >= lowestRate &&
           format.rate <= highestRate && format.blockAlign == format.channels * format.bits / 8;
}

// The RIFF header, then chunk after chunk up to the sound data, each within the file: the
// loader allocates and reads whatever length a chunk claims.
bool wavChunksUsable(SDL_RWops* stream, Uint32 size) {
    if (size < 12 || SDL_ReadLE32(stream) != fourCc("RIFF"))
        return false;
    SDL_ReadLE32(stream); // the RIFF length: the loader goes by the chunks instead
    if (SDL_ReadLE32(stream) != fourCc("WAVE"))
        return false;
    Uint32 at = 12;
    bool formatSeen = false;
    while (size - at >= 8) {
        const Uint32 id = SDL_ReadLE32(stream);
        const Uint32 length = SDL_ReadLE32(stream);
        at += 8;
        if (length > size - at)
            return false;
        if (id == fourCc("data"))
            return formatSeen;
        if (id == fourCc("fmt ")) {
            if (length < formatFieldsSize || !formatUsable(readFormat(stream)))
                return false;
            formatSeen = true;
        }
        at += length;
        SDL_RWseek(stream, static_cast<int>(at), RW_SEEK_SET);
    }
    return false;
}

// The start of an XM header: the signature, the module's name, then the end-of-text marker.
constexpr char xmSignature[] = "Extended Module: ";
constexpr std::size_t xmSignatureSize = sizeof xmSignature - 1;
constexpr std::size_t xmMarkerAt = 37;
constexpr char xmMarker = 0x1A;

bool xmHeaderUsable(SDL_RWops* stream, Uint32) {
    char start[xmMarkerAt + 1];
    return SDL_RWread(stream, start, sizeof start, 1) == 1 &&
           std::memcmp(start, xmSignature, xmSignatureSize) == 0 && start[xmMarkerAt] == xmMarker;
}

// Runs a check on the stream and its size from its start, and puts the stream back there.
bool checkedFromStart(SDL_RWops* stream, bool (*check)(SDL_RWops*, Uint32)) {
    const int size = SDL_RWseek(stream, 0, RW_SEEK_END);
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    const bool usable = size > 0 && check(stream, static_cast<Uint32>(size));
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    return usable;
}

} // namespace

bool wavUsable(SDL_RWops* stream) {
    return checkedFromStart(stream, wavChunksUsable);
}

bool xmUsable(SDL_RWops* stream) {
    return checkedFromStart(stream, xmHeaderUsable);
}
