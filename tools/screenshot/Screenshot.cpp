// vesk_screenshot [--title] OUTPUT.png [RUN_DIR]
// vesk_screenshot --scenes OUTPUT_DIR [RUN_DIR]
//
// Plays the real game headless up to a moment that shows what it is about, and writes that
// frame as a PNG: rounds won (score, bonuses in the tray), balls waiting in the rack and falling
// across the board, progress toward the next round, the pointer over the board. Everything
// happens through the game's own input routing, operations and frames, on a manual clock and
// from the generator's start state, so the picture is the same on every run. With --title it
// writes the title screen's first frame instead, which other builds of the game are compared
// with. With --scenes it writes, at twice the size, the frames a look at the pictures needs
// (see writeScenes), and prints how much the title's emblem shimmers.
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
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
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

// ---- Scenes for looking at the pictures --------------------------------------------------

// The frame on the canvas, twice the size, as `name`.png in the folder.
void writeScene(const std::filesystem::path& folder, const std::string& name,
                const art::Raster& picture) {
    if (!writeFile(folder / (name + ".png"), art::encodePng(art::Raster::scaled(picture, 2))))
        throw std::runtime_error("cannot write " + (folder / name).string() + ".png");
}

void writeScene(const std::filesystem::path& folder, const std::string& name) {
    writeScene(folder, name, canvasPicture(game().canvas));
}

// How far the rings throw the title's emblem from its own colours: its pixels (the disc of
// radius 80 at (206, 282)) grouped by their colour in `still`, a frame without rings, and for
// the two largest groups (the plate and the rosette) the mean distance of their pixels in
// `picture` from the group's mean colour there, in RGB units. Small: each group stays one
// family of colours; large: it breaks into clashing ones.
std::vector<double> emblemSpread(const art::Raster& still, const art::Raster& picture) {
    constexpr int cx = 206, cy = 282, radius = 80;
    std::map<std::uint32_t, std::vector<art::Rgb>> groups;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) {
                const art::Rgb c = still.at(x, y);
                groups[c.r << 16 | c.g << 8 | c.b].push_back(picture.at(x, y));
            }
    std::vector<std::vector<art::Rgb>> largest;
    for (auto& [colour, pixels] : groups)
        largest.push_back(std::move(pixels));
    std::sort(largest.begin(), largest.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    largest.resize(std::min<std::size_t>(largest.size(), 2));
    std::vector<double> spreads;
    for (const std::vector<art::Rgb>& pixels : largest) {
        double mean[3] = {};
        for (const art::Rgb& c : pixels)
            mean[0] += c.r, mean[1] += c.g, mean[2] += c.b;
        for (double& channel : mean)
            channel /= static_cast<double>(pixels.size());
        double spread = 0;
        for (const art::Rgb& c : pixels)
            spread += std::sqrt(std::pow(c.r - mean[0], 2) + std::pow(c.g - mean[1], 2) +
                                std::pow(c.b - mean[2], 2));
        spreads.push_back(spread / static_cast<double>(pixels.size()));
    }
    return spreads;
}

// The title at 3 s, and at 9, 11 and 14 s under the rings with the emblem's spread then.
void writeTitleScenes(const std::filesystem::path& folder) {
    int shown = 0;
    art::Raster still(1, 1);
    for (int second : {3, 9, 11, 14}) {
        frames(second * 1000 / static_cast<int>(BenchWorld::frameGateMs) - shown);
        shown = second * 1000 / static_cast<int>(BenchWorld::frameGateMs);
        const art::Raster picture = canvasPicture(game().canvas);
        writeScene(folder, "title-" + std::to_string(second) + "s", picture);
        if (second == 3) {
            still = picture;
            continue;
        }
        std::printf("title at %2d s: the emblem's spread", second);
        for (double spread : emblemSpread(still, picture))
            std::printf(" %.1f", spread);
        std::printf("\n");
    }
    // The menu bar's third place under the pointer, beside the first for comparison.
    BenchWorld::movePointer(203, 512);
    frames(2);
    writeScene(folder, "menu-third-place-hovered");
    BenchWorld::movePointer(72, 512);
    frames(2);
    writeScene(folder, "menu-first-place-hovered");
}

// Each focus flash a few frames after r moves the focus on, and the frame after it has gone.
void writeFocusScenes(const std::filesystem::path& folder) {
    for (const char* area : {"rack", "tray", "board"}) {
        BenchWorld::pressKey(SDLK_r);
        frames(3);
        writeScene(folder, std::string("focus-flash-") + area);
        frames(15);
    }
    writeScene(folder, "focus-none");
}

// A ball queued in the first tube, put where the board lets balls out at lane x, as if it had
// just rolled through the board there.
Ball& dropBelowBoard(int x) {
    game().rack.addBall(1);
    for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
        Ball& ball = game().rack.ball(0, record);
        if (ball.alive && !ball.released && ball.y < rackBottom) {
            ball.setPosition(x, boardBottom);
            ball.setReleased(true);
            return ball;
        }
    }
    throw std::runtime_error("no ball waits in the first tube");
}

// A ball out of every lane of the board, one at a time, followed to its exit: the frame where it
// first overlaps the progress bar, the first where it is well down the funnel, and its last.
void writeBallScenes(const std::filesystem::path& folder) {
    for (int lane = 0; lane < BallRack::columnCount; ++lane) {
        const std::string name = "lane-" + std::to_string(lane + 1);
        // Most of the progress bar tinted, without a round that the ball's exit could complete.
        game().setProgress(game().target - 5);
        Ball& ball = dropBelowBoard(43 + 59 * lane);
        art::Raster last = canvasPicture(game().canvas);
        bool crossed = false, down = false;
        for (int frame = 0; frame < 400 && ball.alive; ++frame) {
            frames(1);
            if (!ball.alive)
                break;
            last = canvasPicture(game().canvas);
            if (!crossed && ball.x + 17 > 79 && ball.x < 319 && ball.y + 17 > 446 && ball.y < 473) {
                writeScene(folder, name + "-crossing-bar", last);
                crossed = true;
            }
            if (!down && ball.y >= 500) {
                writeScene(folder, name + "-down-the-funnel", last);
                down = true;
            }
        }
        writeScene(folder, name + "-last-frame", last);
    }
}

// The ripple after a won round, early, in the middle and late.
void writeRippleScenes(const std::filesystem::path& folder) {
    frames(60);
    game().setProgress(game().target);
    for (int frame = 1; frame <= 30; ++frame) {
        frames(1);
        if (frame == 3 || frame == 12 || frame == 24)
            writeScene(folder, "ripple-frame-" + std::to_string(frame));
    }
}

void writeScenes(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    writeTitleScenes(folder);
    // Return on the title screen's highlighted button, PLAY under the pointer, starts a game.
    BenchWorld::pressKey(SDLK_RETURN);
    BenchWorld::movePointer(250, 300);
    frames(30);
    writeScene(folder, "score-bars-at-zero");
    writeFocusScenes(folder);
    // The rack takes the keys from here on.
    BenchWorld::pressKey(SDLK_r);
    frames(15);
    writeScene(folder, "rack-selected-tube");
    writeBallScenes(folder);
    writeRippleScenes(folder);
}

} // namespace

int main(int argc, char** argv) {
    bool title = false;
    bool scenes = false;
    if (argc > 1 && (std::string(argv[1]) == "--title" || std::string(argv[1]) == "--scenes")) {
        title = std::string(argv[1]) == "--title";
        scenes = !title;
        ++argv;
        --argc;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vesk_screenshot [--title] OUTPUT.png [RUN_DIR]\n"
                             "       vesk_screenshot --scenes OUTPUT_DIR [RUN_DIR]\n");
        return 2;
    }
    // The world works in a temporary folder of its own, so the paths are fixed first.
    const std::filesystem::path output = std::filesystem::absolute(argv[1]);
    const std::filesystem::path runDir =
        std::filesystem::absolute(argc == 3 ? argv[2] : VESK_RUN_DIR);
    std::vector<std::uint8_t> png;
    try {
        BenchWorld world(runDir);
        if (scenes) {
            writeScenes(output);
            return 0;
        }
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
