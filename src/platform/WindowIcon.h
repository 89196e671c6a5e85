#pragma once

#include <SDL.h>

// The window's icon: one 32 × 32 picture at 24 bits per pixel, built into the program, used as
// both the small and the big icon. SDL takes an icon only before the video mode is set.
namespace platform {

constexpr int iconSize = 32;

// A fresh 32 × 32, 24-bit surface holding the icon; the caller frees it.
SDL_Surface* createWindowIcon();

// Gives the icon to the window that SDL_SetVideoMode is about to open. On failure the window
// keeps its default icon, silently.
void setWindowIcon();

} // namespace platform
