#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// The five-button bar over the game: title screen, in-game menu, settings and credits
// sub-screens, and the game-over screen.
class MenuOverlay {
  public:
    static constexpr int faceCount = 6;

    MenuOverlay();
    ~MenuOverlay();
    MenuOverlay(const MenuOverlay&) = delete;
    MenuOverlay& operator=(const MenuOverlay&) = delete;

    bool titleMode = true;
    bool gameOverMode = false;
    std::int32_t x = 30;
    std::int32_t y = 450;
    bool open = true;
    std::int32_t hovered = 1;
    bool creditsShown = false;
    bool settingsShown = false;
    SDL_Surface* barImage = nullptr;
    SDL_Surface* creditsImage = nullptr;
    SDL_Surface* settingsImage = nullptr;
    SDL_Surface* faceImages[faceCount] = {};
    SDL_Surface* soundOffImage = nullptr;
    SDL_Surface* soundOnImage = nullptr;
    SDL_Surface* menuBackImage = nullptr;
    // "Couldn't load sprites/credits.vsk: <reason>" when the packed credits were the first
    // picture of the game that failed; otherwise "".
    std::string creditsFailure;

    bool isOpen() const { return open; }
    void openOverlay(bool v);
    void draw();
    // 1 left, 2 right.
    void navigate(std::int32_t direction);
    void pointerMoved();
    void activate();
    void activateHovered();

  private:
    SDL_Surface* loadCredits();
    void drawSettings();
    bool disabledOnSettings(std::int32_t button) const;
    void nextDifficulty();
    void startGame();
    // Button 5: leaves a sub-screen, or quits from the bar.
    void goBack();
};
