#include "app/World.h"

#include "audio/SoundBank.h"
#include "game/Game.h"
#include "menu/MenuOverlay.h"

World* World::current = nullptr;

World::World() {
    current = this;
    game_ = std::make_unique<Game>();
    sound_ = std::make_unique<SoundBank>();
    overlay_ = std::make_unique<MenuOverlay>();
}

World::~World() {
    overlay_.reset();
    sound_.reset();
    game_.reset();
    current = nullptr;
}

Game& game() { return *World::current->game_; }
SoundBank& sound() { return *World::current->sound_; }
MenuOverlay& overlay() { return *World::current->overlay_; }
