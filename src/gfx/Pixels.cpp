#include "gfx/Pixels.h"

#include <cstring>

namespace {

// Byte address of (x, y): rows are reached through the pitch, which may be wider than the
// visible row.
Uint8* pixelAddress(SDL_Surface* surface, int x, int y) {
    return static_cast<Uint8*>(surface->pixels) + y * surface->pitch +
           x * surface->format->BytesPerPixel;
}

} // namespace

bool onSurface(const SDL_Surface* surface, int x, int y) {
    return x >= 0 && y >= 0 && x < surface->w && y < surface->h;
}

std::uint32_t readPixel(SDL_Surface* surface, int x, int y) {
    if (!onSurface(surface, x, y))
        return 0;
    const Uint8* p = pixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel) {
    case 1:
        return p[0];
    case 2: {
        Uint16 word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }
    case 3:
        // Least significant byte first whatever the surface's byte order: the three-byte value
        // always means the same to every caller.
        return p[0] | p[1] << 8 | p[2] << 16;
    case 4: {
        Uint32 word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }
    default:
        return 0;
    }
}

void writePixel(SDL_Surface* surface, int x, int y, std::uint32_t value) {
    if (!onSurface(surface, x, y))
        return;
    Uint8* p = pixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel) {
    case 1:
        p[0] = static_cast<Uint8>(value);
        break;
    case 2: {
        const Uint16 word = static_cast<Uint16>(value);
        std::memcpy(p, &word, sizeof word);
        break;
    }
    case 3:
        p[0] = static_cast<Uint8>(value);
        p[1] = static_cast<Uint8>(value >> 8);
        p[2] = static_cast<Uint8>(value >> 16);
        break;
    case 4: {
        const Uint32 word = value;
        std::memcpy(p, &word, sizeof word);
        break;
    }
    default:
        break;
    }
}

SDL_Rect packRect(int x, int y, int w, int h) {
    SDL_Rect rect;
    rect.x = static_cast<Sint16>(x);
    rect.y = static_cast<Sint16>(y);
    rect.w = static_cast<Uint16>(w);
    rect.h = static_cast<Uint16>(h);
    return rect;
}

void setGreenColorKey(SDL_Surface* surface) {
    // No SDL_RLEACCEL: a run-length encoded surface has to be locked before its pixels can be
    // reached, and nothing in the game locks.
    SDL_SetColorKey(surface, SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, 0, 255, 0));
}
