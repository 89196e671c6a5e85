// The heaviest drawing of the game: a ripple tints every bright pixel of the whole 16-bit
// canvas on every frame. Measured against the same tint done through SDL pixel by pixel, and
// against a plain blit of the canvas, which is about the least any full-canvas pass can cost.
#include "gfx/Pixels.h"
#include "gfx/Tints.h"
#include "platform/PictureSize.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kWidth = platform::pictureWidth;
constexpr int kHeight = platform::pictureHeight;

// Made the way the game makes its canvas, before any video mode, so in system memory.
SDL_Surface* makeCanvas() {
    return SDL_CreateRGBSurface(SDL_HWSURFACE, kWidth, kHeight, 16, 0, 0, 0, 0);
}

// Every pixel a pseudo-random 16-bit colour, bright and dark ones mixed.
SDL_Surface* makeVariedCanvas() {
    SDL_Surface* canvas = makeCanvas();
    std::uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1103515245u + 12345u;
            writePixel(canvas, x, y, state >> 16);
        }
    }
    return canvas;
}

// Like the ripple, the offsets drift from frame to frame, and the canvas keeps the previous
// frames' tint, so no two calls see the same input.
template <void (*Tint)(SDL_Surface*, SDL_Rect, int, int, int)>
void runCanvasTint(benchmark::State& state, const char* label) {
    SDL_Surface* canvas = makeVariedCanvas();
    const SDL_Rect screen = packRect(0, 0, kWidth, kHeight);
    int red = 0, green = 0, blue = 0;
    for (auto _ : state) {
        red += 3;
        green += 5;
        blue += 7;
        Tint(canvas, screen, red, green, blue);
        benchmark::DoNotOptimize(canvas->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.SetLabel(label);
    SDL_FreeSurface(canvas);
}

void BM_CanvasTintBright(benchmark::State& state) {
    runCanvasTint<tintBrightRect>(state, "tint/blit vs BM_CanvasBlit");
}

void BM_CanvasTintBrightPerPixel(benchmark::State& state) {
    runCanvasTint<tintBrightRectPerPixel>(state, "per-pixel tint/blit vs BM_CanvasBlit");
}

void BM_CanvasBlit(benchmark::State& state) {
    SDL_Surface* canvas = makeVariedCanvas();
    SDL_Surface* target = makeCanvas();
    for (auto _ : state) {
        SDL_BlitSurface(canvas, nullptr, target, nullptr);
        benchmark::DoNotOptimize(target->pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(target);
}

BENCHMARK(BM_CanvasTintBright);
BENCHMARK(BM_CanvasTintBrightPerPixel);
BENCHMARK(BM_CanvasBlit);

} // namespace
