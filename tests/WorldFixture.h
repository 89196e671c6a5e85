#pragma once

// A whole game world, headless: the generated pictures and sounds copied into the test's own
// temporary folder, SDL with the dummy drivers and a 398 × 558 window, the manual clock at 0,
// the generator at its start state and every run-wide global at its start value.

#include "TestSystem.h"
#include "app/InputRouting.h"
#include "app/Shell.h"
#include "app/World.h"
#include "audio/SoundBank.h"
#include "balls/Ball.h"
#include "balls/BallRack.h"
#include "game/Game.h"
#include "game/TimedEffects.h"
#include "gfx/Image.h"
#include "menu/MenuOverlay.h"
#include "platform/Clock.h"
#include "platform/Signals.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <memory>

// Starts the game with a quit already asked for, and checks that the start ends the way a quit
// ends the game: exit code 0, no message, nothing unpacked left, the window never opened and the
// request used up.
inline void expectStartEndsCleanlyOnTheQuitAsked() {
    captureStderr();
    const int code = runGame();
    EXPECT_EQ(capturedStderr(), "");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(screen, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    EXPECT_FALSE(std::filesystem::exists("sprites/credits.vsk.un"));
    EXPECT_FALSE(platform::quitSignalled());
}

// The compatibility library over SDL2 calls itself 1.2.50 and later; the classic one ends at
// 1.2.15.
inline bool compatibilityLibrary() {
    const SDL_version* linked = SDL_Linked_Version();
    return SDL_VERSIONNUM(linked->major, linked->minor, linked->patch) >= SDL_VERSIONNUM(1, 2, 50);
}

// The channels now holding `slot`'s effect. Pause the device first (SDL_PauseAudio(1)), so
// nothing is mixed and a short effect cannot finish before the test looks.
inline int timesPlaying(int slot) {
    int count = 0;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == sound().effects[slot])
            ++count;
    return count;
}

// A live, released ball of the given picture (0..3 minus, 4..7 plus) in the rack's record.
inline Ball& releasedBall(int column, int record, int x, int y, int image) {
    Ball& ball = game().rack.ball(column, record);
    ball.alive = true;
    ball.released = true;
    ball.setPosition(x, y);
    ball.image = image;
    ball.minus = image <= 3;
    return ball;
}

// Rows fromRow..toRow−1 of two surfaces of the same format that differ.
inline int differingRows(SDL_Surface* a, SDL_Surface* b, int fromRow, int toRow) {
    int count = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(a->w) * a->format->BytesPerPixel;
    for (int row = fromRow; row < toRow; ++row)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + row * a->pitch,
                        static_cast<Uint8*>(b->pixels) + row * b->pitch, rowBytes) != 0)
            ++count;
    return count;
}

inline int differingRows(SDL_Surface* a, SDL_Surface* b) {
    return differingRows(a, b, 0, a->h);
}

class WorldTest : public testing::Test {
  protected:
    void SetUp() override {
        copyGameData();
        resetRunState();
        platform::useManualClock(0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO), 0) << SDL_GetError();
        world = std::make_unique<World>();
        ASSERT_EQ(requiredImageFailure(), "");
        screen = SDL_SetVideoMode(398, 558, 16, 0);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        screenRect = SDL_Rect{0, 0, 398, 558};
    }

    // SDL_Quit frees the window's surface: the next test, or a run of the program, must not
    // find `screen` still pointing at it.
    void TearDown() override {
        world.reset();
        SDL_Quit();
        resetRunState();
        platform::useRealClock();
    }

    // Moves the pointer and drains the motion event that the warp queued.
    static void warpPointer(int x, int y) {
        SDL_WarpMouse(static_cast<Uint16>(x), static_cast<Uint16>(y));
        SDL_Event drained;
        while (SDL_PollEvent(&drained)) {
        }
    }

    std::unique_ptr<World> world;
};
