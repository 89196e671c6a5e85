// vesk_screenshot [--title] OUTPUT.png [RUN_DIR]
//
// Plays the real game headless up to a moment that shows what it is about, and writes that
// frame as a PNG: rounds won (score, bonuses in the tray), balls waiting in the rack and falling
// across the board, progress toward the next round, the pointer over the board. Everything
// happens through the game's own input routing, operations and frames, on a manual clock and
// from the generator's start state, so the picture is the same on every run. With --title it
// writes the title screen's first frame instead, which other builds of the game are compared
// with.
#include "BenchWorld.h"
#include "PngEncoder.h"
#include "Raster.h"

#include "balls/Ball.h"
#include "balls/BallRack.h"
#include "game/Game.h"
#include "game/TimedEffects.h"
#include "gfx/Pixels.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The rack's geometry as the player sees it: waiting balls stand above its bottom line, the
// lowest of them with its top at the bottom slot; the board ends at the exits' row.
constexpr int rackBottom = 88;
constexpr int bottomSlot = 71;
constexpr int boardBottom = 442;
// About the middle of the board's third row: a ball this far down has found its way.
constexpr int lowerBoard = 240;

void frames(int count) {
    for (int i = 0; i < count; ++i)
        BenchWorld::nextFrame();
}

// Live balls under way on the board with their top at or below row `top`.
int ballsFallingBelow(int top) {
    int count = 0;
    for (int column = 0; column < BallRack::columnCount; ++column) {
        for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
            const Ball& ball = game().rack.ball(column, record);
            if (ball.alive && ball.released && ball.y >= top && ball.y < boardBottom)
                ++count;
        }
    }
    return count;
}

int queuedBalls() {
    int count = 0;
    for (int column = 1; column <= BallRack::columnCount; ++column)
        count += game().rack.queuedCount(column);
    return count;
}

// How many frames Return must be held in `column` (0..5) for its lowest waiting ball to pass
// the rack's bottom line, below which letting go no longer halts it: one frame per pixel.
int holdFrames(int column) {
    int lowest = -1;
    for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
        const Ball& ball = game().rack.ball(column, record);
        if (ball.alive && ball.y < rackBottom)
            lowest = std::max(lowest, ball.y);
    }
    return lowest < 0 ? 0 : bottomSlot - lowest;
}

// Selects rack column `column` (0..5) with the arrow keys and holds Return just long enough to
// let one ball go, as a player does.
void releaseColumn(int column) {
    for (int steps = game().rack.selectedColumn - column; steps > 0; --steps)
        BenchWorld::pressKey(SDLK_LEFT);
    for (int steps = column - game().rack.selectedColumn; steps > 0; --steps)
        BenchWorld::pressKey(SDLK_RIGHT);
    BenchWorld::routeKey(SDL_KEYDOWN, SDLK_RETURN);
    frames(holdFrames(column));
    BenchWorld::routeKey(SDL_KEYUP, SDLK_RETURN);
}

// Three rounds won and a good part of the fourth: what many balls in the right exits would
// have added up to, entered the way an exit enters it. Each round end is followed by frames
// enough for its ripple to fade.
void earnScore() {
    for (int round = 0; round < 3; ++round) {
        game().setProgress(game().target);
        frames(60);
    }
    game().setProgress(45);
}

// Enough going on for a picture: balls falling across the board, one of them well down it,
// more waiting in the rack, and no ripple or focus frame over it all.
bool lively() {
    return ballsFallingBelow(rackBottom) >= 5 && ballsFallingBelow(lowerBoard) >= 1 &&
           queuedBalls() >= 6 && timedEffects().rippleState == 0 && timedEffects().flashState == 0;
}

// Lets a ball go every 25 frames, going round the columns, with a new ball queued for each
// one that leaves, until the moment is lively. False when it never got there.
bool playUntilLively() {
    for (int step = 0; step < 200; ++step) {
        const int column = step * 5 % BallRack::columnCount;
        if (queuedBalls() < 9)
            game().rack.addBall(column + 1);
        releaseColumn(column);
        for (int frame = 0; frame < 25; ++frame) {
            frames(1);
            if (lively())
                return true;
        }
    }
    return false;
}

// A game from the title screen to a lively moment of its fourth round, the pointer resting on
// a tile of the board.
void stageMoment() {
    // Return on the title screen's highlighted button starts a game.
    BenchWorld::pressKey(SDLK_RETURN);
    BenchWorld::movePointer(250, 300);
    frames(30);
    earnScore();
    // The rack takes the keys from here on.
    BenchWorld::pressKey(SDLK_r);
    if (!playUntilLively())
        std::fprintf(stderr, "vesk_screenshot: no lively moment came; writing the last frame\n");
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
    bool title = false;
    if (argc > 1 && std::string(argv[1]) == "--title") {
        title = true;
        ++argv;
        --argc;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vesk_screenshot [--title] OUTPUT.png [RUN_DIR]\n");
        return 2;
    }
    // The world works in a temporary folder of its own, so the paths are fixed first.
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    const std::filesystem::path runDir =
        std::filesystem::absolute(argc == 3 ? argv[2] : VESK_RUN_DIR);
    std::vector<std::uint8_t> png;
    try {
        BenchWorld world(runDir);
        if (title)
            frames(1);
        else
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
