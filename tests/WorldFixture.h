#pragma once

// A whole game world, headless: the generated pictures and sounds copied into the test's own
// temporary folder, SDL with the dummy drivers and a 398 × 558 window, the manual clock at 0,
// the generator at its start state and every run-wide global at its start value.

#include "app/InputRouting.h"
#include "app/Shell.h"
#include "app/World.h"
#include "audio/SoundBank.h"
#include "game/Game.h"
#include "game/TimedEffects.h"
#include "gfx/Image.h"
#include "menu/MenuOverlay.h"
#include "platform/Clock.h"
#include "random/Random.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

// Copies the generated data folders into the current (temporary) folder.
inline void copyGameData() {
    namespace fs = std::filesystem;
    for (const char* folder : {"sprites", "sound"})
        fs::copy(fs::path(VESK_RUN_DIR) / folder, folder, fs::copy_options::recursive);
}

// Resets every run-wide global to its start-up value.
inline void resetRunState() {
    platform::useManualClock(0);
    generator().state = 1;
    resetTimedEffects();
    resetInputState();
    clearRequiredImageFailure();
    screen = nullptr;
    screenRect = SDL_Rect{0, 0, 0, 0};
    quitRequested = 0;
    frameTimer = FrameTimer{};
}

class WorldTest : public testing::Test {
  protected:
    void SetUp() override {
        copyGameData();
        resetRunState();
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO), 0) << SDL_GetError();
        world = std::make_unique<World>();
        ASSERT_EQ(requiredImageFailure(), "");
        screen = SDL_SetVideoMode(398, 558, 16, 0);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        screenRect = SDL_Rect{0, 0, 398, 558};
    }

    void TearDown() override {
        world.reset();
        SDL_Quit();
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
