#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

// SDL's BMP reader trusts the header it reads: an absurd size, depth or palette makes it
// allocate wildly or build a surface whose pixels its blitters later read past. The game hands
// it only files whose header describes a picture that lies wholly within the file.

// Why the file's bytes must not be decoded as a BMP picture, or "" when they may be. Accepted:
// the classic and later Windows headers and the old 12-byte one; 1, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed or (16 and 32 bits) with bit-field masks; rows stored bottom-up or
// top-down; sides up to 4096 pixels; palette pictures whose pixels name only colours of their
// palette.
std::string bmpProblem(const Uint8* bytes, std::size_t size);
