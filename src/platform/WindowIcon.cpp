/*
 * Copies the built-in icon's bytes, pixel by pixel, into a new SDL surface.
 */
#include "platform/WindowIcon.h"

#include "platform/WindowIconPixels.h"

namespace platform {

SDL_Surface* createWindowIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurface(SDL_SWSURFACE, iconSize, iconSize, 24, 0x0000FF,
                                             0x00FF00, 0xFF0000, 0);
    if (icon == nullptr)
        return nullptr;
    const unsigned char* rgb = windowIconPixels();
    auto* pixels = static_cast<Uint8*>(icon->pixels);
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            const unsigned char* src = rgb + (y * iconSize + x) * 3;
            // The surface's rows are stepped by its pitch, which may exceed the 96 bytes that 32
            // pixels take.
            Uint8* dst = pixels + y * icon->pitch + x * 3;
            // The red mask is 0x0000FF, so red lands in the lowest byte: 1, 2, 3 maps to 0x030201
            // and is stored as 1, 2, 3.
            const Uint32 value = SDL_MapRGB(icon->format, src[0], src[1], src[2]);
            dst[0] = value & 0xFF;
            dst[1] = (value >> 8) & 0xFF;
            dst[2] = (value >> 16) & 0xFF;
        }
    }
    return icon;
}

} // namespace platform
