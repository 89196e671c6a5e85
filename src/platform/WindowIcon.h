#pragma once

#include <SDL.h>

// The window's icon: one 32 × 32 picture at 24 bits per pixel, used as both the small and the
// big icon. Each system takes it at its own moment, so the shell calls both steps and each
// system acts in one of them; on failure the window keeps the icon it had, silently.
namespace platform {

constexpr int iconSize = 32;

// A fresh 32 × 32, 24-bit surface holding the icon built into the program; the caller frees it.
SDL_Surface* createWindowIcon();

// Just before SDL_SetVideoMode, the only moment SDL 1.2 takes an icon: on X11 the built-in icon
// goes to SDL.
void setIconBeforeMode();

// Once the window is open and has its caption: on Windows the program's icon resources become
// the window's small (108) and big (107) icons; without a window nothing is asked.
void setIconsOnWindow();

} // namespace platform
