#pragma once

#include "balls/BallRack.h"
#include "board/TileBoard.h"
#include "bonus/BonusTray.h"

#include <SDL.h>

#include <cstdint>

// The game in progress: rounds, score, difficulty and spawn pressure, the three playing areas,
// the off-screen canvas every frame is composed on, and the frame's own pictures.
class Game {
  public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Built in this order, before anything else of the game.
    TileBoard board;
    BallRack rack;
    BonusTray tray;

    SDL_Surface* canvas = nullptr;
    std::int32_t difficulty = 0;
    std::int32_t roundNumber = 0;
    std::int32_t pressure = 10;
    std::int32_t progress = 0;
    std::int32_t target = 16;
    std::int32_t score = 0;
    float scoreBarHeight = 0;
    SDL_Surface* backdropImage = nullptr;
    SDL_Surface* backImage = nullptr;
    SDL_Surface* boardFocusImage = nullptr;
    SDL_Surface* rackFocusImage = nullptr;
    SDL_Surface* trayFocusImage = nullptr;
    SDL_Surface* cursorImage = nullptr;

    void newGame();
    void setProgress(std::int32_t value);
    std::int32_t getProgress() const { return progress; }
    std::int32_t getScore() const { return score; }
    void drawScoreBars();

    // One whole frame onto the canvas and the window, with the timed effects and spawning.
    void composeFrame();
    void requestFocusFlash();

  private:
    // A new board for the current difficulty.
    void generateBoard();
    // The log entry and sound of an achievement, if the score has just hit one exactly.
    void awardAchievement();

    // The layers and timed steps of composeFrame, in the order it calls them.
    void drawCursorHighlight();
    void drawProgressBar();
    void startRequestedEffects();
    void runTitleScreen();
    void drawFocusFlash();
    void drawRipple();
    void spawnIfDue();
    // Milliseconds until the next ball, drawn for the current round and pressure.
    std::uint32_t nextSpawnDelay() const;
};
