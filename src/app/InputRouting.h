#pragma once

#include <SDL.h>

#include <cstdint>

// Which area the arrow keys, Return and "e" act on.
enum class FocusArea : std::int32_t { Board = 0, Rack = 1, Tray = 2 };

// The routing's own state. It lives for the whole run; a new game does not reset it.
struct InputState {
    FocusArea focusArea = FocusArea::Board;
    // While on, the arrow keys slide the cursor's tile into a neighbouring hole.
    bool carryMode = false;
};

InputState& inputState();
void resetInputState();

// Hands one SDL event to the board, the rack, the tray and the overlay.
void routeEvent(const SDL_Event& event);
