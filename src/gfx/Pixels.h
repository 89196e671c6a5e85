#pragma once

#include <SDL.h>

#include <cstdint>

// Raw pixel access on SDL surfaces of 1 to 4 bytes per pixel, the rectangle record used for
// blits, and the green colour key of sprites. No locking: every caller hands in software
// surfaces. Coordinates off the surface are safe: nothing there is read or written.

// Whether (x, y) is one of the surface's pixels.
bool onSurface(const SDL_Surface* surface, int x, int y);

// The raw pixel at (x, y): a byte, a 16- or 32-bit word in machine order, or three bytes read
// least significant first. Any other pixel size, and any point off the surface, reads as 0.
std::uint32_t readPixel(SDL_Surface* surface, int x, int y);

// Stores the low bits of `value` the way readPixel reads them; other pixel sizes and points off
// the surface are ignored.
void writePixel(SDL_Surface* surface, int x, int y, std::uint32_t value);

// The low 16 bits of each argument (x and y signed, w and h unsigned).
SDL_Rect packRect(int x, int y, int w, int h);

// Makes pure green (0, 255, 0) transparent in later blits.
void setGreenColorKey(SDL_Surface* surface);
