#pragma once

#include <SDL.h>

// The three colour effects. Channels are the 8-bit values SDL_GetRGB reports, changed modulo
// 256 (nothing is clamped) and written back through SDL_MapRGB. Only the part of a rectangle or
// of the rings that lies on the surface changes.

// Adds (dR, dG, dB) to every pixel of `rect` that has a channel above 50.
void tintBrightRect(SDL_Surface* surface, SDL_Rect rect, int dR, int dG, int dB);

// Adds (dR, dG, dB) to every pixel of `rect`.
void tintRect(SDL_Surface* surface, SDL_Rect rect, int dR, int dG, int dB);

// Rings of colour around (cx, cy), from `radius` down to 0; see the source for the exact walk.
void tintRings(SDL_Surface* surface, int cx, int cy, int radius, int dR, int dG, int dB);

// The two rectangle tints done the slow, obvious way: every pixel read, split with SDL_GetRGB,
// changed and joined again with SDL_MapRGB. This is the definition the fast 16-bit versions
// above must match pixel for pixel; surfaces of other pixel sizes always take it.
void tintBrightRectPerPixel(SDL_Surface* surface, SDL_Rect rect, int dR, int dG, int dB);
void tintRectPerPixel(SDL_Surface* surface, SDL_Rect rect, int dR, int dG, int dB);
