#pragma once

#include <SDL.h>

#include <cstdint>

// Raw pixel access on SDL surfaces of 1 to 4 bytes per pixel, the rectangle record used for
// blits, and the green colour key of sprites. No locking and no clipping: every caller hands
// in software surfaces and pixels inside them.

// The raw pixel at (x, y): a byte, a 16- or 32-bit word in machine order, or three bytes read
// least significant first. Any other pixel size reads as 0.
std::uint32_t readPixel(SDL_Surface* surface, int x, int y);

// Stores the low bits of `value` the way readPixel reads them; other pixel sizes are ignored.
void writePixel(SDL_Surface* surface, int x, int y, std::uint32_t value);

// The low 16 bits of each argument (x and y signed, w and h unsigned).
SDL_Rect packRect(int x, int y, int w, int h);

// Makes pure green (0, 255, 0) transparent in later blits.
void setGreenColorKey(SDL_Surface* surface);
