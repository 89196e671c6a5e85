// What the browser game's player's test needs and cannot do through the page as a player would,
// called from the page's console. Nothing calls them in play.
#include "app/World.h"
#include "balls/BallRack.h"
#include "game/Game.h"

#include <emscripten.h>

// Ends the running game on its next frame the way the last lost tube ends it, with `score`: the
// high score is saved and stored as after any game. A whole game takes minutes; the test checks
// that a score written by the game survives the page being reloaded.
extern "C" EMSCRIPTEN_KEEPALIVE void vesk_test_game_over(int score) {
    game().score = score;
    for (bool& alive : game().rack.columnAlive)
        alive = false;
}
