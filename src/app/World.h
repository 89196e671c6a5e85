#pragma once

#include <memory>

class Game;
class SoundBank;
class MenuOverlay;

// Owns the three long-lived objects of a run. They are built in the order the game needs
// (the game with its board, rack and tray; the sound bank; the menu overlay) and torn down in
// reverse. Every part of the game reaches them through game(), sound() and overlay(); a test
// builds a fresh world of its own.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

  private:
    friend Game& game();
    friend SoundBank& sound();
    friend MenuOverlay& overlay();

    static World* current;
    std::unique_ptr<Game> game_;
    std::unique_ptr<SoundBank> sound_;
    std::unique_ptr<MenuOverlay> overlay_;
};

Game& game();
SoundBank& sound();
MenuOverlay& overlay();

// Puts every run-wide global (the generator and its seed pool, the timed effects, the input
// state, the shell's globals, the window's layout, the remembered picture failure, the kept
// pictures) back to its value at program start, for tests and benchmarks that build one world
// after another. The clock is the caller's business.
void resetRunState();
