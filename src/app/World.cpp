/*
 * Holds the run's game, sound bank and menu overlay behind one static pointer, which the three
 * accessors follow unchecked, so a World must exist before they are called.
 */
#include "app/World.h"

#include "app/InputRouting.h"
#include "app/Shell.h"
#include "audio/SoundBank.h"
#include "game/Game.h"
#include "game/TimedEffects.h"
#include "gfx/Image.h"
#include "menu/MenuOverlay.h"
#include "platform/Folders.h"
#include "platform/Window.h"
#include "random/Random.h"
#include "random/SeedPool.h"

World* World::current = nullptr;

World::World() {
    // Set first, so each constructor below can reach the objects finished before it, though not
    // its own.
    current = this;
    game_ = std::make_unique<Game>();
    sound_ = std::make_unique<SoundBank>();
    overlay_ = std::make_unique<MenuOverlay>();
}

World::~World() {
    overlay_.reset();
    sound_.reset();
    game_.reset();
    // Cleared last, so a destructor above can still reach the objects not yet torn down.
    current = nullptr;
}

Game& game() {
    return *World::current->game_;
}
SoundBank& sound() {
    return *World::current->sound_;
}
MenuOverlay& overlay() {
    return *World::current->overlay_;
}

void resetRunState() {
    generator() = RandomGenerator{};
    seedPool() = SeedPool{};
    resetTimedEffects();
    resetInputState();
    clearRequiredImageFailure();
    clearImageCache();
    screen = nullptr;
    screenRect = SDL_Rect{0, 0, 0, 0};
    joystick = nullptr;
    quitRequested = 0;
    // A fresh timer has no rate, so due() stays false until setRate.
    frameTimer = FrameTimer{};
    platform::useFolders({});
    platform::resetWindow();
}
