#include "menu/MenuOverlay.h"

#include "app/Shell.h"
#include "app/World.h"
#include "audio/SoundBank.h"
#include "files/PackedSprite.h"
#include "game/Game.h"
#include "gfx/Image.h"
#include "gfx/Pixels.h"
#include "gfx/Tints.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "platform/Pointer.h"

#include <string>

namespace {

constexpr std::int32_t buttonCount = 5;
constexpr std::int32_t buttonSize = 55;
// Offsets from the bar's corner. The squares of buttons 4 and 5 sit one pixel left of the
// places the pointer has to reach.
constexpr std::int32_t highlightLeft[buttonCount] = {13, 78, 143, 207, 272};
constexpr std::int32_t hitLeft[buttonCount] = {13, 78, 143, 208, 273};
constexpr std::int32_t buttonTop = 13;
constexpr std::int32_t hitSpan = 55;

constexpr std::int32_t inGameBarY = 220;
constexpr std::int32_t difficultyCount = 6;

constexpr std::int32_t left = 1;
constexpr std::int32_t right = 2;

enum Button : std::int32_t { none = 0, play = 1, settings = 2, idle = 3, credits = 4, back = 5 };

const char* const packedCredits = "sprites\\credits.vsk";

void blitAt(SDL_Surface* image, std::int32_t atX, std::int32_t atY) {
    if (image == nullptr)
        return;
    SDL_Rect where = packRect(atX, atY, image->w, image->h);
    SDL_BlitSurface(image, nullptr, game().canvas, &where);
}

void keyGreen(SDL_Surface* image) {
    if (image != nullptr)
        setGreenColorKey(image);
}

} // namespace

MenuOverlay::MenuOverlay() {
    barImage = loadRequiredImage("sprites\\menu1.bmp");
    creditsImage = loadCredits();
    settingsImage = loadRequiredImage("sprites\\settings.bmp");
    menuBackImage = loadRequiredImage("sprites\\menuback.bmp");
    for (int k = 0; k < faceCount; ++k)
        faceImages[k] =
            loadRequiredImage("sprites\\settings\\face" + std::to_string(k + 1) + ".bmp");
    soundOffImage = loadRequiredImage("sprites\\settings\\soundoff.bmp");
    soundOnImage = loadRequiredImage("sprites\\settings\\soundon.bmp");
    // Only the pictures laid over the game need see-through parts.
    keyGreen(barImage);
    keyGreen(creditsImage);
    keyGreen(settingsImage);
}

// Whatever goes wrong with the credits lies in the packed file (the copy holds exactly what it
// unpacks to), so that is the file the failure names. Another copy of the game ending at this
// moment deletes the copies it knows of, this one's too: the lock keeps it waiting until the
// copy is loaded.
SDL_Surface* MenuOverlay::loadCredits() {
    const platform::FolderLock lock;
    const UnpackedSprite unpacked = unpackSprite(packedCredits);
    SDL_Surface* image = unpacked.failure.empty() ? loadImage(unpacked.copyPath) : nullptr;
    if (image == nullptr && requiredImageFailure().empty())
        creditsFailure = "Couldn't load " + platform::locateFile(packedCredits) + ": " +
                         (unpacked.failure.empty() ? SDL_GetError() : unpacked.failure);
    return image;
}

MenuOverlay::~MenuOverlay() {
    SDL_FreeSurface(barImage);
    SDL_FreeSurface(creditsImage);
    SDL_FreeSurface(settingsImage);
    SDL_FreeSurface(menuBackImage);
    for (SDL_Surface* face : faceImages)
        SDL_FreeSurface(face);
    SDL_FreeSurface(soundOffImage);
    SDL_FreeSurface(soundOnImage);
}

void MenuOverlay::openOverlay(bool v) {
    open = v;
    creditsShown = false;
    settingsShown = false;
    hovered = none;
}

void MenuOverlay::draw() {
    if (!open)
        return;
    if (titleMode)
        blitAt(menuBackImage, 0, 0);
    blitAt(barImage, x, y);
    if (settingsShown)
        drawSettings();
    if (creditsShown)
        blitAt(creditsImage, x, y);
    if (hovered >= play && hovered <= back)
        tintBrightRect(
            game().canvas,
            packRect(x + highlightLeft[hovered - 1], y + buttonTop, buttonSize, buttonSize), 25,
            -10, -45);
}

void MenuOverlay::drawSettings() {
    blitAt(settingsImage, x, y);
    const std::int32_t difficulty = game().difficulty;
    if (difficulty >= 0 && difficulty < faceCount)
        blitAt(faceImages[difficulty], x + highlightLeft[play - 1], y + buttonTop);
    blitAt(sound().enabled ? soundOnImage : soundOffImage, x + highlightLeft[settings - 1],
           y + buttonTop);
}

void MenuOverlay::navigate(std::int32_t direction) {
    if (creditsShown)
        return;
    if (direction == left && hovered > play)
        hovered = settingsShown && hovered >= idle ? settings : hovered - 1;
    else if (direction == right && hovered < back)
        hovered = settingsShown && hovered >= settings ? back : hovered + 1;
}

void MenuOverlay::pointerMoved() {
    if (creditsShown)
        return;
    hovered = none;
    const platform::PointerPosition pointer = platform::pointerPosition();
    if (pointer.y < y + buttonTop || pointer.y > y + buttonTop + hitSpan)
        return;
    for (std::int32_t button = play; button <= back; ++button) {
        const std::int32_t from = x + hitLeft[button - 1];
        if (pointer.x >= from && pointer.x <= from + hitSpan)
            hovered = disabledOnSettings(button) ? none : button;
    }
}

bool MenuOverlay::disabledOnSettings(std::int32_t button) const {
    return settingsShown && (button == idle || button == credits);
}

void MenuOverlay::activate() {
    sound().play(Sound::select);
    switch (hovered) {
    case play:
        if (settingsShown)
            nextDifficulty();
        else
            startGame();
        break;
    case settings:
        if (settingsShown) {
            sound().enabled = !sound().enabled;
        } else {
            settingsShown = true;
            hovered = back;
        }
        break;
    case credits:
        creditsShown = true;
        hovered = back;
        break;
    case back:
        goBack();
        break;
    default:
        break;
    }
}

// The new difficulty is only used by the next new game.
void MenuOverlay::nextDifficulty() {
    const std::int32_t next = game().difficulty + 1;
    game().difficulty = next >= difficultyCount ? 0 : next;
}

void MenuOverlay::activateHovered() {
    if (hovered != none)
        activate();
}

// From the title or game-over screen the bar moves up to where the in-game menu sits, and the
// title tune stops; from the in-game menu this simply restarts the game.
void MenuOverlay::startGame() {
    if (titleMode) {
        y = inGameBarY;
        titleMode = false;
        sound().haltMusic();
    }
    if (gameOverMode) {
        y = inGameBarY;
        gameOverMode = false;
        sound().haltMusic();
    }
    game().newGame();
    open = false;
}

void MenuOverlay::goBack() {
    if (creditsShown) {
        creditsShown = false;
        hovered = credits;
    } else if (settingsShown) {
        settingsShown = false;
        hovered = settings;
    } else {
        quitRequested = 1;
    }
}
