#pragma once

#include <SDL.h>

#include <cstdint>

// The six bonus slots along the bottom, the seven bonus effects, and the end of slow motion.
class BonusTray {
  public:
    static constexpr int slotCount = 6;
    static constexpr int kindCount = 7;

    BonusTray();
    ~BonusTray();
    BonusTray(const BonusTray&) = delete;
    BonusTray& operator=(const BonusTray&) = delete;

    std::int32_t selected = 0;
    std::int32_t slots[slotCount] = {};
    SDL_Surface* images[kindCount] = {};
    std::uint32_t slowMotionEnd = 0;

    void clearSlots();
    void grantRandom();
    void draw();
    void pointerMoved();
    // 1 left, 2 right.
    void selectSlot(std::int32_t direction);
    void applySelected();
    void applySlot(std::int32_t slot);

  private:
    void drawSlot(std::int32_t i);
    std::int32_t nextFilledBelow(std::int32_t from) const;
    std::int32_t nextFilledAbove(std::int32_t from) const;
    // The effect of bonus `kind`; anything else is an empty slot and does nothing.
    void applyEffect(std::int32_t kind);
};
