#include "platform/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int depth = 16;
// SDL 1.2 keeps a surface's row length in 16 bits and sizes its buffers in int: at up to 4
// bytes a pixel, a longer side can get a wrapped row length or a buffer too small for its rows,
// so such a mode is never asked for.
constexpr int largestSide = 16383;

struct Size {
    int width = 0;
    int height = 0;
};

struct WindowState {
    WindowLayout layout;
    // The last request, its display size filled in: what F11 switches from.
    WindowRequest asked;
    Size display;
    bool displayRead = false;
    // The canvas in the window's format, kept only while the two formats differ.
    SDL_Surface* converted = nullptr;
    DisplayCalls calls;
};

WindowState state;

// Read at the first opening, before any mode is set: afterwards SDL reports the window's own
// size instead of the display's.
Size reportedDisplay() {
    if (!state.displayRead) {
        const SDL_VideoInfo* info = SDL_GetVideoInfo();
        if (info != nullptr)
            state.display = {info->current_w, info->current_h};
        state.displayRead = true;
    }
    return state.display;
}

WindowRequest completed(WindowRequest request) {
    const Size display = reportedDisplay();
    request.scale = std::clamp(request.scale, 1, largestWindowScale);
    if (request.displayWidth == 0 && request.displayHeight == 0) {
        request.displayWidth = display.width;
        request.displayHeight = display.height;
    }
    return request;
}

WindowLayout windowed(int scale) {
    return {scale, 0, 0, pictureWidth * scale, pictureHeight * scale, false};
}

// The whole display at the largest whole scale that fits, centred; scale 0 when nothing fits.
WindowLayout fullscreenOn(int displayWidth, int displayHeight) {
    const int scale =
        std::max(0, std::min(displayWidth / pictureWidth, displayHeight / pictureHeight));
    return {scale,
            (displayWidth - pictureWidth * scale) / 2,
            (displayHeight - pictureHeight * scale) / 2,
            displayWidth,
            displayHeight,
            true};
}

// Best first: fullscreen when asked, then the window at the asked scale and every smaller one.
std::vector<WindowLayout> choicesFor(const WindowRequest& request) {
    std::vector<WindowLayout> choices;
    if (request.fullscreen)
        choices.push_back(fullscreenOn(request.displayWidth, request.displayHeight));
    for (int scale = request.scale; scale >= 1; --scale)
        choices.push_back(windowed(scale));
    return choices;
}

// Sets SDL's error to the reason a mode must not be handed to SDL at all; false when it may.
bool refused(const WindowLayout& choice) {
    if (choice.width <= 0 || choice.height <= 0)
        SDL_SetError("the display's size is unknown");
    else if (choice.scale < 1)
        SDL_SetError("the display is smaller than the game's %dx%d", pictureWidth, pictureHeight);
    else if (choice.width > largestSide || choice.height > largestSide)
        SDL_SetError("sides over %d pixels are more than an SDL 1.2 surface holds", largestSide);
    else
        return false;
    return true;
}

SDL_Surface* setMode(const WindowLayout& choice) {
    if (refused(choice))
        return nullptr;
    return state.calls.setVideoMode(choice.width, choice.height, depth,
                                    choice.fullscreen ? SDL_FULLSCREEN : 0);
}

std::string described(const WindowLayout& layout) {
    const std::string size = std::to_string(layout.width) + "x" + std::to_string(layout.height);
    return layout.fullscreen ? "fullscreen at " + size : "a " + size + " window";
}

void dropConversion() {
    SDL_FreeSurface(state.converted);
    state.converted = nullptr;
}

bool pictureFillsWindow(const WindowLayout& layout) {
    return pictureWidth * layout.scale == layout.width &&
           pictureHeight * layout.scale == layout.height;
}

void useMode(SDL_Surface* window, const WindowLayout& layout) {
    state.layout = layout;
    dropConversion();
    if (pictureFillsWindow(layout))
        return;
    // A new mode may come with the old mode's pixels; the border must be black, and present()
    // never touches it again.
    SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    state.calls.flip(window);
}

bool sameFormat(const SDL_Surface* a, const SDL_Surface* b) {
    const SDL_PixelFormat& x = *a->format;
    const SDL_PixelFormat& y = *b->format;
    return x.BitsPerPixel == y.BitsPerPixel && x.Rmask == y.Rmask && x.Gmask == y.Gmask &&
           x.Bmask == y.Bmask;
}

// The canvas in the window's format, through one surface kept from frame to frame.
SDL_Surface* inWindowFormat(SDL_Surface* canvas, SDL_Surface* window) {
    if (state.converted != nullptr && !sameFormat(state.converted, window))
        dropConversion();
    if (state.converted == nullptr)
        state.converted = SDL_ConvertSurface(canvas, window->format, SDL_SWSURFACE);
    else
        SDL_BlitSurface(canvas, nullptr, state.converted, nullptr);
    return state.converted;
}

struct Pixel24 {
    Uint8 bytes[3];
};

// Each picture row is widened once, pixel by pixel, into the block's first window row and then
// copied whole into the block's other rows.
template <typename Pixel>
void enlargeAs(const SDL_Surface* picture, SDL_Surface* window, const WindowLayout& layout) {
    const int scale = layout.scale;
    const int pitch = window->pitch;
    const std::size_t rowBytes = sizeof(Pixel) * picture->w * scale;
    Uint8* blockTop =
        static_cast<Uint8*>(window->pixels) + layout.y * pitch + layout.x * sizeof(Pixel);
    for (int y = 0; y < picture->h; ++y, blockTop += scale * pitch) {
        const auto* from = reinterpret_cast<const Pixel*>(
            static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
        auto* to = reinterpret_cast<Pixel*>(blockTop);
        for (int x = 0; x < picture->w; ++x)
            for (int k = 0; k < scale; ++k)
                *to++ = from[x];
        for (int k = 1; k < scale; ++k)
            std::memcpy(blockTop + k * pitch, blockTop, rowBytes);
    }
}

void enlarge(const SDL_Surface* picture, SDL_Surface* window, const WindowLayout& layout) {
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) < 0)
        return;
    switch (window->format->BytesPerPixel) {
    case 1:
        enlargeAs<Uint8>(picture, window, layout);
        break;
    case 2:
        enlargeAs<Uint16>(picture, window, layout);
        break;
    case 3:
        enlargeAs<Pixel24>(picture, window, layout);
        break;
    default:
        enlargeAs<Uint32>(picture, window, layout);
        break;
    }
    if (SDL_MUSTLOCK(window))
        SDL_UnlockSurface(window);
}

// A picture that fills the window flips it whole; with a border only the picture's area is
// sent.
void show(SDL_Surface* window, const WindowLayout& layout) {
    if (pictureFillsWindow(layout))
        state.calls.flip(window);
    else
        state.calls.updateRect(window, layout.x, layout.y, pictureWidth * layout.scale,
                               pictureHeight * layout.scale);
}

// Rounds toward minus infinity, so that the pixels just left of or above the picture map
// outside it rather than onto its first column or row.
int floorDivide(int value, int divisor) {
    const int quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}

} // namespace

SDL_Surface* openWindow(const WindowRequest& request) {
    state.asked = completed(request);
    std::string failure;
    for (const WindowLayout& choice : choicesFor(state.asked)) {
        if (SDL_Surface* window = setMode(choice)) {
            useMode(window, choice);
            if (!failure.empty())
                std::fprintf(stderr, "Couldn't open %s; using %s instead\n", failure.c_str(),
                             described(choice).c_str());
            return window;
        }
        if (failure.empty())
            failure = described(choice) + " (" + SDL_GetError() + ")";
    }
    return nullptr;
}

SDL_Surface* toggleFullscreen() {
    WindowRequest request = state.asked;
    request.fullscreen = !state.layout.fullscreen;
    return openWindow(request);
}

const WindowLayout& windowLayout() {
    return state.layout;
}

void present(SDL_Surface* canvas, SDL_Surface* window) {
    const WindowLayout& layout = state.layout;
    if (layout.scale == 1) {
        SDL_Rect where = {static_cast<Sint16>(layout.x), static_cast<Sint16>(layout.y),
                          pictureWidth, pictureHeight};
        SDL_BlitSurface(canvas, nullptr, window, &where);
    } else if (const SDL_Surface* picture =
                   sameFormat(canvas, window) ? canvas : inWindowFormat(canvas, window)) {
        enlarge(picture, window, layout);
    }
    show(window, layout);
}

PointerPosition toCanvas(int windowX, int windowY, const WindowLayout& layout) {
    return {floorDivide(windowX - layout.x, layout.scale),
            floorDivide(windowY - layout.y, layout.scale)};
}

void useDisplayCalls(const DisplayCalls& calls) {
    state.calls = calls;
}

void resetWindow() {
    dropConversion();
    state = WindowState{};
}

} // namespace platform
