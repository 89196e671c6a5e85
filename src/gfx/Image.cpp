#include "gfx/Image.h"

#include "gfx/BmpCheck.h"
#include "platform/Paths.h"
#include "platform/Signals.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace {

using FileBytes = std::vector<Uint8>;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using KeptPicture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Every picture read so far, already in the canvas's format, by its file's full mapped path,
// and every file that failed, with SDL's reason. The board and the balls load the same few
// pictures hundreds of times over a game; each load after the first shares the kept picture,
// which nothing ever draws into, so a picture costs its memory once however many records show
// it. A file that failed is refused again at once: it may be long or slow to read, and a
// picture that cannot load ends the start anyway.
struct KeptPictures {
    std::map<std::string, KeptPicture> pictures;
    std::map<std::string, std::string> failures;
};

KeptPictures& kept() {
    static KeptPictures pictures;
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

// One more holder of the kept picture: SDL frees a surface when its last holder frees it.
SDL_Surface* shared(SDL_Surface* picture) {
    ++picture->refcount;
    return picture;
}

SDL_Surface* refuse(const std::string& reason) {
    SDL_SetError("%s", reason.c_str());
    return nullptr;
}

// Reads, checks and converts the file; null with SDL's reason set when it cannot be used.
SDL_Surface* readAndConvert(const std::string& path) {
    FileBytes bytes;
    if (!readPicture(path, bytes))
        return nullptr;
    const std::string problem = bmpProblem(bytes.data(), bytes.size());
    if (!problem.empty())
        return refuse(problem);
    return decodeBmp(bytes);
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
    KeptPictures& store = kept();
    if (const auto picture = store.pictures.find(key); picture != store.pictures.end())
        return shared(picture->second.get());
    if (const auto failure = store.failures.find(key); failure != store.failures.end())
        return refuse(failure->second);
    // A picture too large for the memory left fails like any other, with its name.
    SDL_Surface* image = nullptr;
    try {
        image = readAndConvert(path);
    } catch (const std::bad_alloc&) {
        SDL_OutOfMemory();
    }
    if (image == nullptr) {
        store.failures.emplace(key, SDL_GetError());
        return nullptr;
    }
    return shared(store.pictures.emplace(key, KeptPicture(image)).first->second.get());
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
    kept() = KeptPictures{};
}
