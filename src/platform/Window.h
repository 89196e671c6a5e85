#pragma once

#include "platform/PictureSize.h"
#include "platform/Pointer.h"

#include <SDL.h>

// The window the game's picture is shown in. The game always composes its 398 × 558 picture;
// the window shows it enlarged to whole multiples (every pixel an N × N block), windowed or
// fullscreen on black, and the pointer is mapped back from window to picture pixels.
namespace platform {

// The largest enlargement a window may ask for; fullscreen takes whatever fits the display.
constexpr int largestWindowScale = 8;

struct WindowRequest {
    int scale = 1;
    bool fullscreen = false;
    // The display's size in pixels; 0 × 0: the size SDL reported before the first mode was set.
    int displayWidth = 0;
    int displayHeight = 0;
};

struct WindowLayout {
    int scale = 1;
    // The picture's top-left corner in the window.
    int x = 0;
    int y = 0;
    // The window surface's size.
    int width = pictureWidth;
    int height = pictureHeight;
    bool fullscreen = false;
};

// Sets the video mode asked for, or the best one that can be set: fullscreen falls back to the
// window at the asked scale, a window to the next smaller scale, down to 398 × 558; a fallback
// is reported with one line on stderr. Null only when even the 398 × 558 window fails (SDL's
// error then says why). The request is kept for toggleFullscreen.
SDL_Surface* openWindow(const WindowRequest& request);

// Switches between the window at the asked scale and fullscreen, with the same fallbacks.
SDL_Surface* toggleFullscreen();

const WindowLayout& windowLayout();

// Shows the finished picture in the window as the layout places it.
void present(SDL_Surface* canvas, SDL_Surface* window);

// The picture pixel under a window pixel: every window pixel of a picture pixel's block maps to
// it, and a window pixel over the black border maps outside 0..397 × 0..557.
PointerPosition toCanvas(int windowX, int windowY, const WindowLayout& layout);

// What the window asks of the display. The game's are SDL's own calls; a test puts its own in
// place to see which modes and areas are asked for, or to refuse every mode.
struct DisplayCalls {
    SDL_Surface* (*setVideoMode)(int width, int height, int bitsPerPixel,
                                 Uint32 flags) = SDL_SetVideoMode;
    int (*flip)(SDL_Surface* window) = SDL_Flip;
    void (*updateRect)(SDL_Surface* window, Sint32 x, Sint32 y, Uint32 width,
                       Uint32 height) = SDL_UpdateRect;
};
void useDisplayCalls(const DisplayCalls& calls);

// Back to the 398 × 558 window's layout and SDL's own display calls; forgets the request, the
// display size and the kept conversion surface.
void resetWindow();

} // namespace platform
