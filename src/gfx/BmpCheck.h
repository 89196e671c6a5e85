#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

// SDL's BMP reader trusts the header it reads: an absurd size, depth or palette makes it
// allocate wildly or build a surface whose pixels its blitters later read past. The game hands
// it only files whose header describes a picture that lies wholly within the file.

// The longest side a picture may have. The game's largest pictures fill its window (398 x 558)
// and nothing larger can be shown whole, so 1024 leaves a modder's picture almost twice that
// room. What matters is the cost: every ball and tile converts its own copy of its pictures
// (90 balls hold a copy of each ball picture), so a 1024 x 1024 picture costs 2 MiB a copy and
// some 200 MB over the balls, and one of 4096 x 4096 sixteen times as much.
constexpr int largestBmpSide = 1024;

// The file header and the longest info header: all that bmpHeaderProblem needs to see.
constexpr std::size_t bmpHeadersSize = 14 + 124;

// The longest file a picture may have: its headers, the bit-field masks, a full 256-colour
// palette and the rows of a 32-bit picture at the largest size, plus 1 MiB for what writers
// may add beside them (a gap before the pixels, an embedded colour profile). A longer file is
// damaged or not a picture at all, and is not read past this.
constexpr std::size_t largestBmpFile = bmpHeadersSize + 16 + 256 * 4 +
                                       std::size_t{largestBmpSide} * largestBmpSide * 4 +
                                       (std::size_t{1} << 20);

// Why the file's bytes must not be decoded as a BMP picture, or "" when they may be. Accepted:
// the classic and later Windows headers and the old 12-byte one; 1, 4, 8, 16, 24 and 32 bits
// per pixel, uncompressed or (16 and 32 bits) with bit-field masks; rows stored bottom-up or
// top-down; sides up to largestBmpSide pixels; files up to largestBmpFile bytes; palette
// pictures whose pixels name only colours of their palette.
std::string bmpProblem(const Uint8* bytes, std::size_t size);

// The same, judged on the file's first bytes alone (bmpHeadersSize of them, or the whole file
// when it is shorter): whether the headers describe a picture worth reading the rest of.
std::string bmpHeaderProblem(const Uint8* bytes, std::size_t size);
