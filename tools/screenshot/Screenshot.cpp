// vesk_screenshot OUTPUT.png [RUN_DIR]
//
// Plays the real game headless up to a moment that shows what it is about, and writes that
// frame as a PNG: a couple of rounds won (score, bonuses in the tray), balls waiting in the rack
// and falling across the board, some progress toward the next round, the pointer over the
// board. Everything happens through the game's own input routing and frames on a manual clock,
// from the generator's start state, so the picture is the same on every run.
#include "BenchWorld.h"
#include "PngEncoder.h"
#include "Raster.h"

#include "game/Game.h"
#include "platform/Clock.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t frameGateMs = 33;

void frames(int count) {
    for (int i = 0; i < count; ++i) {
        platform::advanceTicks(frameGateMs);
        game().composeFrame();
    }
}

void stageMoment() {
    BenchWorld::pressKey(SDLK_RETURN);
    frames(10);
}

art::Raster canvasPicture(SDL_Surface* canvas) {
    art::Raster picture(canvas->w, canvas->h);
    for (int y = 0; y < canvas->h; ++y) {
        for (int x = 0; x < canvas->w; ++x) {
            art::Rgb colour;
            SDL_GetRGB(readPixel(canvas, x, y), canvas->format, &colour.r, &colour.g, &colour.b);
            picture.set(x, y, colour);
        }
    }
    return picture;
}

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vesk_screenshot OUTPUT.png [RUN_DIR]\n");
        return 2;
    }
    // The world works in a temporary folder of its own, so the paths are fixed first.
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    const std::filesystem::path runDir = std::filesystem::absolute(argc == 3 ? argv[2] : VESK_RUN_DIR);
    std::vector<std::uint8_t> png;
    try {
        BenchWorld world(runDir);
        stageMoment();
        png = art::encodePng(canvasPicture(game().canvas));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vesk_screenshot: %s\n", failure.what());
        return 1;
    }
    if (!writeFile(output, png)) {
        std::fprintf(stderr, "vesk_screenshot: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
