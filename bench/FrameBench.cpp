// What a player waits for: whole frames of the real game, headless, the copy of a frame into a
// larger window, the start-up and the end of a round. The worst frame must take at most 2 % of
// the 33 ms frame gate, the copy into a scaled or fullscreen window at most 10 %, the round end,
// which rebuilds the board and reloads every ball's pictures, fit within one gate, and the
// start-up aims at 50 ms. Each benchmark also reports "gate_share_%": its processor time per
// iteration as a percentage of the gate. Processor time, because on a busy machine the real
// time also counts whatever else runs, and the game's own cost is what these figures are for.
#include "BenchWorld.h"

#include "game/Game.h"
#include "game/TimedEffects.h"
#include "platform/Clock.h"
#include "platform/Window.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <exception>
#include <memory>
#include <string>

namespace {

constexpr double frameGateSeconds = BenchWorld::frameGateMs / 1000.0;
// The rounds must not end while frames are being timed: a round end is measured on its own.
constexpr std::int32_t unreachableTarget = 1 << 30;

// Processor time of the whole process, in seconds, as the library's own CPU column counts it.
// A browser keeps no processor clock: there the library counts the page's monotonic clock, and
// so does this.
double processorSeconds() {
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0)
        clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Adds up the processor time of the timed steps and reports it per iteration as a share of
// the frame gate. Untimed set-up between the steps stays out of it.
class GateShare {
  public:
    template <typename Step> void time(Step step) {
        const double start = processorSeconds();
        step();
        seconds_ += processorSeconds() - start;
    }

    void report(benchmark::State& state) const {
        state.counters["gate_share_%"] = benchmark::Counter(seconds_ / frameGateSeconds * 100.0,
                                                            benchmark::Counter::kAvgIterations);
    }

  private:
    double seconds_ = 0;
};

// The world for one run of a benchmark, or null with the run marked as failed.
std::unique_ptr<BenchWorld> openWorld(benchmark::State& state) {
    try {
        return std::make_unique<BenchWorld>(VESK_RUN_DIR);
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return nullptr;
    }
}

// Leaves the title screen the way a player does: Return on the highlighted new-game button.
void startGame() {
    BenchWorld::pressKey(SDLK_RETURN);
}

// A fresh game: every column with its waiting ball, a second one queued in four columns, and
// the two balls of columns 2 and 5 let go.
void arrangePlay() {
    Game& g = game();
    g.newGame();
    for (std::int32_t column : {1, 2, 3, 5})
        g.rack.addBall(column);
    for (std::int32_t column : {1, 4}) {
        g.rack.selectedColumn = column;
        g.rack.releaseSelected();
    }
    g.rack.selectedColumn = 0;
}

// Every record of the rack holds a live ball: in each column three wait in their slots and
// twelve fall down the column's lane, 27 pixels apart. The board has no holes or dead tiles,
// which would take the balls away before they are timed.
void arrangeCrowd() {
    constexpr int laneLeft = 43, lanePitch = 59;
    constexpr int bottomSlot = 71, slotPitch = 17;
    constexpr int waitingCount = 3, firstFallingY = 92, fallingPitch = 27;
    BallRack& rack = game().rack;
    game().board.generate(0, 0);
    for (int column = 0; column < BallRack::columnCount; ++column) {
        for (int record = 0; record < BallRack::recordsPerColumn; ++record) {
            Ball& ball = rack.ball(column, record);
            const bool waiting = record < waitingCount;
            ball.alive = true;
            ball.released = !waiting;
            ball.direction = 2;
            ball.setPosition(laneLeft + lanePitch * column,
                             waiting ? bottomSlot - slotPitch * record
                                     : firstFallingY + fallingPitch * (record - waitingCount));
        }
    }
}

// Times one frame per iteration. Every `framesPerScene` frames the scene is set up again and
// given `warmFrames` frames to get under way, untimed, so the figures describe the scene and
// not whatever it has decayed into.
template <typename Arrange>
void timeFrames(benchmark::State& state, int framesPerScene, int warmFrames, Arrange arrange) {
    const auto world = openWorld(state);
    if (world == nullptr)
        return;
    startGame();
    int framesLeft = 0;
    GateShare share;
    for (auto _ : state) {
        if (framesLeft == 0) {
            state.PauseTiming();
            arrange();
            game().target = unreachableTarget;
            for (int frame = 0; frame < warmFrames; ++frame)
                BenchWorld::nextFrame();
            framesLeft = framesPerScene;
            state.ResumeTiming();
        }
        share.time(BenchWorld::nextFrame);
        --framesLeft;
    }
    share.report(state);
}

// A game in play: the board, six waiting balls and four falling across it.
void BM_FrameInPlay(benchmark::State& state) {
    timeFrames(state, 120, 120, arrangePlay);
}

// The most balls the rack can hold, 72 of them moving, each reading the collision canvas and
// checking every other ball for a collision.
void BM_FrameNinetyBalls(benchmark::State& state) {
    timeFrames(state, 30, 0, [] {
        arrangePlay();
        arrangeCrowd();
    });
}

// The frames after a round end: the whole canvas tinted on top of a game in play.
void BM_FrameRipple(benchmark::State& state) {
    timeFrames(state, 120, 60, [] {
        arrangePlay();
        timedEffects().rippleState = 2;
        timedEffects().rippleEndTick = platform::ticks() + 1000u * 1000u * 1000u;
    });
}

// The worst frame there is: the full rack of balls under the ripple's whole-canvas tint.
void BM_FrameWorst(benchmark::State& state) {
    timeFrames(state, 30, 0, [] {
        arrangePlay();
        arrangeCrowd();
        timedEffects().rippleState = 2;
        timedEffects().rippleEndTick = platform::ticks() + 1000u * 1000u * 1000u;
    });
}

// The final copy of a finished frame into a window: at a scale of 2 or 3, or in fullscreen on
// a display of the given size (the largest whole scale that fits, centred on black).
void BM_Present(benchmark::State& state, platform::WindowRequest request) {
    const auto world = openWorld(state);
    if (world == nullptr)
        return;
    startGame();
    BenchWorld::nextFrame();
    screen = platform::openWindow(request);
    const platform::WindowLayout& layout = platform::windowLayout();
    const bool asAsked = request.fullscreen ? layout.fullscreen : layout.scale == request.scale;
    if (screen == nullptr || !asAsked) {
        state.SkipWithError("the window could not be opened as asked");
        return;
    }
    state.SetLabel(std::to_string(layout.width) + "x" + std::to_string(layout.height) +
                   " at scale " + std::to_string(layout.scale));
    GateShare share;
    for (auto _ : state)
        share.time([] { platform::present(game().canvas, screen); });
    share.report(state);
}

// Start-up as the player waits for it: the whole world built from nothing (the game with its
// board and balls, the sound bank, the menu with its unpacked pictures), the window and the
// first frame.
void BM_StartUp(benchmark::State& state) {
    const auto world = openWorld(state);
    if (world == nullptr)
        return;
    GateShare share;
    for (auto _ : state) {
        share.time([&world] {
            world->buildAgain();
            BenchWorld::nextFrame();
        });
    }
    share.report(state);
}

// A round completed: score, bonus, a new board, the rack rebuilt with its 90 new balls (720
// pictures), the larger target, sound and the ripple request.
void BM_RoundEnd(benchmark::State& state) {
    const auto world = openWorld(state);
    if (world == nullptr)
        return;
    startGame();
    GateShare share;
    for (auto _ : state) {
        // A new game now and then keeps the score and the target far from overflowing.
        if (game().roundNumber % 100 == 0) {
            state.PauseTiming();
            arrangePlay();
            state.ResumeTiming();
        }
        share.time([] { game().setProgress(game().target); });
    }
    share.report(state);
}

BENCHMARK(BM_FrameInPlay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameNinetyBalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameRipple)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWorst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundEnd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, scale_2, platform::WindowRequest{2})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, scale_3, platform::WindowRequest{3})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, fullscreen_1920x1080, platform::WindowRequest{1, true, 1920, 1080})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, fullscreen_3840x2160, platform::WindowRequest{1, true, 3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

} // namespace
