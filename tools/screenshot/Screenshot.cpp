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
#include "game/TimedEffects.h"
#include "gfx/Pixels.h"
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

int liveBallsOnBoard() {
    int count = 0;
    for (int column = 0; column < BallRack::columnCount; ++column)
        for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
            const Ball& ball = game().rack.ball(column, record);
            if (ball.alive && ball.released && ball.y >= 88 && ball.y < 440)
                ++count;
        }
    return count;
}

int queuedBalls() {
    int count = 0;
    for (int column = 1; column <= BallRack::columnCount; ++column)
        count += game().rack.queuedCount(column);
    return count;
}

// Selects rack column `column` (0..5) with the arrow keys and lets its bottom ball go with a
// short press of Return.
void releaseColumn(int column) {
    while (game().rack.selectedColumn > column)
        BenchWorld::pressKey(SDLK_LEFT);
    while (game().rack.selectedColumn < column)
        BenchWorld::pressKey(SDLK_RIGHT);
    BenchWorld::pressKey(SDLK_RETURN);
}

void stageMoment() {
    BenchWorld::pressKey(SDLK_RETURN);
    frames(30);
    for (int round = 0; round < 2; ++round) {
        game().setProgress(game().target);
        frames(60);
    }
    BenchWorld::pressKey(SDLK_r);
    int frame = 0;
    for (int step = 0; frame < 2400; ++step) {
        frames(150);
        frame += 150;
        releaseColumn((step * 5) % 6);
        std::fprintf(stderr, "frame %d round %d progress %d score %d board %d queued %d\n", frame,
                 game().roundNumber, game().progress, game().score, liveBallsOnBoard(), queuedBalls());
    }
    BenchWorld::movePointer(250, 300);
    frames(60);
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
    const std::filesystem::path runDir =
        std::filesystem::absolute(argc == 3 ? argv[2] : VESK_RUN_DIR);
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
