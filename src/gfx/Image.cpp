#include "gfx/Image.h"

#include "gfx/BmpCheck.h"
#include "platform/Paths.h"
#include "platform/Signals.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

using FileBytes = std::vector<Uint8>;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using KeptPicture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Every picture read so far, already in the canvas's format, by its file's full mapped path.
// The board and the balls each load their own copies of the same few pictures, hundreds of
// times over a game: a copy of the kept one costs no disk read, decoding or conversion.
std::map<std::string, KeptPicture>& keptPictures() {
    static std::map<std::string, KeptPicture> pictures;
    return pictures;
}

// Full rather than relative, so that a folder holding other files under the same names (each
// test's own working folder) never gets the pictures of another.
std::string cacheKey(const std::string& path) {
    const std::filesystem::path mapped = std::filesystem::u8path(platform::locateFile(path));
    std::error_code failed;
    const std::filesystem::path full = std::filesystem::absolute(mapped, failed);
    return failed ? mapped.u8string() : full.lexically_normal().u8string();
}

std::string& firstRequiredFailure() {
    static std::string failure;
    return failure;
}

// Appends the stream's next bytes until `bytes` holds `total` of them or the file ends; false
// with SDL's reason set when reading fails.
bool readUpTo(SDL_RWops* stream, std::size_t total, FileBytes& bytes) {
    Uint8 chunk[16384];
    while (bytes.size() < total) {
        const std::size_t wanted = std::min(sizeof chunk, total - bytes.size());
        const int got = SDL_RWread(stream, chunk, 1, static_cast<int>(wanted));
        if (got <= 0)
            return got == 0;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return true;
}

// As much of the file as the check needs to judge it: the headers first, and only when they
// describe a picture worth reading, the rest up to one byte past the longest file a picture
// may have. However long the file, however large the picture it claims, no more is read or
// held, so nothing the file says decides how much memory its load takes. False with SDL's
// reason set when the file cannot be opened or read.
bool readPicture(const std::string& path, FileBytes& bytes) {
    SDL_RWops* stream = platform::openStream(path, "rb");
    if (stream == nullptr)
        return false;
    bool read = readUpTo(stream, bmpHeadersSize, bytes);
    if (read && bmpHeaderProblem(bytes.data(), bytes.size()).empty())
        read = readUpTo(stream, largestBmpFile + 1, bytes);
    SDL_RWclose(stream);
    return read;
}

// The conversion reduces each channel exactly as a blit from the file's format onto the canvas
// would, frame after frame; the colour key is set afterwards, on the canvas's own values, and
// no picture holds a colour other than the key that the canvas would show as the key.
SDL_Surface* inCanvasFormat(SDL_Surface* image) {
    SDL_Surface* model = createCanvas(1, 1);
    SDL_Surface* converted =
        model == nullptr ? nullptr : SDL_ConvertSurface(image, model->format, SDL_SWSURFACE);
    SDL_FreeSurface(model);
    SDL_FreeSurface(image);
    return converted;
}

SDL_Surface* decodeBmp(const FileBytes& bytes) {
    SDL_Surface* image =
        SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    return image == nullptr ? nullptr : inCanvasFormat(image);
}

// A surface of its own, pixel for pixel the same.
SDL_Surface* copyOf(SDL_Surface* picture) {
    return SDL_ConvertSurface(picture, picture->format, SDL_SWSURFACE);
}

} // namespace

SDL_Surface* createCanvas(int width, int height) {
    return SDL_CreateRGBSurface(SDL_HWSURFACE, width, height, 16, 0, 0, 0, 0);
}

SDL_Surface* loadImage(const std::string& path) {
    // Told to quit, the game reads no more pictures: a slow start ends early instead of loading
    // everything first.
    if (platform::quitSignalled()) {
        SDL_SetError("the game is quitting");
        return nullptr;
    }
    const std::string key = cacheKey(path);
    auto& pictures = keptPictures();
    const auto kept = pictures.find(key);
    if (kept != pictures.end())
        return copyOf(kept->second.get());
    FileBytes bytes;
    if (!readPicture(path, bytes))
        return nullptr;
    const std::string problem = bmpProblem(bytes.data(), bytes.size());
    if (!problem.empty()) {
        SDL_SetError("%s", problem.c_str());
        return nullptr;
    }
    // Only a picture that decodes is kept: a broken or half-written file is read again next
    // time, in case it has been put right.
    SDL_Surface* image = decodeBmp(bytes);
    if (image == nullptr)
        return nullptr;
    return copyOf(pictures.emplace(key, KeptPicture(image)).first->second.get());
}

SDL_Surface* loadRequiredImage(const std::string& path) {
    SDL_Surface* image = loadImage(path);
    if (image == nullptr && firstRequiredFailure().empty())
        firstRequiredFailure() =
            "Couldn't load " + platform::locateFile(path) + ": " + SDL_GetError();
    return image;
}

const std::string& requiredImageFailure() {
    return firstRequiredFailure();
}

void clearRequiredImageFailure() {
    firstRequiredFailure().clear();
}

void clearImageCache() {
    keptPictures().clear();
}
