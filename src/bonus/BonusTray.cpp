#include "bonus/BonusTray.h"

#include "app/World.h"
#include "audio/SoundBank.h"
#include "game/Game.h"
#include "gfx/Image.h"
#include "gfx/Pixels.h"
#include "gfx/Tints.h"
#include "menu/MenuOverlay.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "random/Random.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::int32_t slotTop = 497;
constexpr std::int32_t slotBottom = 552;
constexpr std::int32_t slotImageX[BonusTray::slotCount] = {9, 74, 139, 203, 268, 333};
// The hit ranges are 56 pixels wide and do not all start where their pictures do.
constexpr std::int32_t slotHitLeft[BonusTray::slotCount] = {8, 74, 137, 202, 267, 332};
constexpr std::int32_t slotHitWidth = 56;
constexpr std::uint32_t slowMotionLength = 40000;

constexpr std::int32_t firstColour = 0;
constexpr std::int32_t colourEnd = 7;
constexpr std::int32_t fewestHoles = 3;
constexpr std::int32_t holesEnd = 8;

constexpr std::int32_t left = 1;
constexpr std::int32_t right = 2;

bool slotHit(std::int32_t slot, int px, int py) {
    return px >= slotHitLeft[slot] && px < slotHitLeft[slot] + slotHitWidth && py >= slotTop &&
           py <= slotBottom;
}

// The first dead tile in cell order, or null when the board has none.
Tile* firstDeadTile() {
    TileBoard& board = game().board;
    for (std::int32_t i = 0; i < TileBoard::cellCount; ++i)
        if (board.tileAt(i).kind == DEAD)
            return &board.tileAt(i);
    return nullptr;
}

Tile& cursorTile() {
    TileBoard& board = game().board;
    return board.tileAt(board.cursor);
}

void playBonusSound() {
    sound().play(Sound::bonus);
}

} // namespace

BonusTray::BonusTray() {
    for (int k = 0; k < kindCount; ++k)
        images[k] = loadRequiredImage("sprites\\bonuses\\" + std::to_string(k + 1) + ".bmp");
}

BonusTray::~BonusTray() {
    for (SDL_Surface* image : images)
        SDL_FreeSurface(image);
}

void BonusTray::clearSlots() {
    for (std::int32_t& slot : slots)
        slot = 0;
}

void BonusTray::grantRandom() {
    for (std::int32_t& slot : slots) {
        if (slot == 0) {
            slot = randomBetween(1, kindCount + 1);
            return;
        }
    }
}

void BonusTray::draw() {
    const MenuOverlay& menu = overlay();
    if (menu.isOpen() && menu.gameOverMode)
        return;
    if (slowMotionEnd != 0 && platform::ticks() >= slowMotionEnd) {
        game().rack.setSlowMotion(false);
        slowMotionEnd = 0;
    }
    for (std::int32_t i = 0; i < slotCount; ++i)
        drawSlot(i);
}

void BonusTray::drawSlot(std::int32_t i) {
    const std::int32_t kind = slots[i];
    if (kind < 1 || kind > kindCount || images[kind - 1] == nullptr)
        return;
    SDL_Surface* image = images[kind - 1];
    SDL_Surface* canvas = game().canvas;
    SDL_Rect where = packRect(slotImageX[i], slotTop, image->w, image->h);
    SDL_BlitSurface(image, nullptr, canvas, &where);
    if (i == selected)
        tintBrightRect(canvas, packRect(slotImageX[i], slotTop, image->w, image->h), 20, -20, -65);
}

void BonusTray::pointerMoved() {
    selected = -1;
    const platform::PointerPosition pointer = platform::pointerPosition();
    for (std::int32_t i = 0; i < slotCount; ++i)
        if (slotHit(i, pointer.x, pointer.y))
            selected = i;
}

void BonusTray::selectSlot(std::int32_t direction) {
    if (direction == left)
        selected = nextFilledBelow(selected);
    else if (direction == right)
        selected = nextFilledAbove(selected);
}

// Moving left stops at the nearest bonus but always reaches slot 0, even when it is empty.
std::int32_t BonusTray::nextFilledBelow(std::int32_t from) const {
    for (std::int32_t i = std::min(from - 1, slotCount - 1); i >= 1; --i)
        if (slots[i] != 0)
            return i;
    return 0;
}

// Moving right stops at the nearest bonus but always reaches slot 5, even when it is empty.
std::int32_t BonusTray::nextFilledAbove(std::int32_t from) const {
    for (std::int32_t i = std::max(from + 1, 0); i <= slotCount - 2; ++i)
        if (slots[i] != 0)
            return i;
    return slotCount - 1;
}

void BonusTray::applySelected() {
    if (selected < 0 || selected >= slotCount)
        return;
    applyEffect(slots[selected]);
    slots[selected] = 0;
    selected = -1;
}

void BonusTray::applySlot(std::int32_t slot) {
    // Only six keys lead here; any other index names no slot and must not become the selection.
    if (slot < 0 || slot >= slotCount)
        return;
    selected = slot;
    applySelected();
}

// Each effect draws its random numbers and plays its sound in its own order; the order of draws
// decides every later random number of the game.
void BonusTray::applyEffect(std::int32_t kind) {
    switch (kind) {
    case 1:
        cursorTile().setKind(randomBetween(firstColour, colourEnd));
        playBonusSound();
        break;
    case 2:
        cursorTile().setKind(HOLE);
        playBonusSound();
        break;
    case 3:
        game().board.generate(randomBetween(fewestHoles, holesEnd), 0);
        playBonusSound();
        break;
    case 4:
        playBonusSound();
        if (Tile* dead = firstDeadTile())
            dead->setKind(randomBetween(firstColour, colourEnd));
        break;
    case 5:
        playBonusSound();
        if (Tile* dead = firstDeadTile())
            dead->setKind(HOLE);
        break;
    case 6:
        game().rack.resetColumn();
        playBonusSound();
        break;
    case 7:
        game().rack.setSlowMotion(true);
        slowMotionEnd = platform::ticks() + slowMotionLength;
        playBonusSound();
        break;
    default:
        // An empty slot: nothing to apply and nothing to hear.
        break;
    }
}
