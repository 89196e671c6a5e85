// What the browser game's player's test needs and cannot do through the page as a player would,
// called from the page's console. They are built into the test page (build-web/vesk-web-test)
// only, never into the page players get.
#include "app/World.h"
#include "balls/BallRack.h"
#include "files/AchievementLog.h"
#include "game/Game.h"
#include "platform/Clock.h"

#include <emscripten.h>

// Ends the running game on its next frame the way the last lost tube ends it, with `score`: the
// high score is saved and stored as after any game. A whole game takes minutes; the test checks
// that a score written by the game survives the page being reloaded.
extern "C" EMSCRIPTEN_KEEPALIVE void vesk_test_game_over(int score) {
    game().score = score;
    for (bool& alive : game().rack.columnAlive)
        alive = false;
}

// Appends the marker of achievement `achievement` (1..7) as reaching it in a round would: the
// log is written and stored. Reaching one in play takes whole rounds at exact scores.
extern "C" EMSCRIPTEN_KEEPALIVE void vesk_test_achievement(int achievement) {
    appendAchievement(achievement);
}

// The game's clock, which stands still while the page is hidden.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint32_t vesk_test_ticks() {
    return platform::ticks();
}
