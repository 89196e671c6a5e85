#include "game/Game.h"

#include "app/InputRouting.h"
#include "app/Shell.h"
#include "app/World.h"
#include "audio/SoundBank.h"
#include "files/AchievementLog.h"
#include "game/TimedEffects.h"
#include "gfx/Image.h"
#include "gfx/Pixels.h"
#include "gfx/Tints.h"
#include "menu/MenuOverlay.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "platform/Window.h"
#include "random/Random.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int firstTarget = 16;
constexpr int targetGrowth = 32;
constexpr int startPressure = 10;
constexpr int maxPressure = 100;

// Scores that earn achievements 1 to 7; only an exact hit counts.
constexpr std::int32_t achievementScores[] = {96, 192, 320, 480, 576, 768, 896};

// The bars' colour: a blue shift on whatever lies beneath.
constexpr int barRed = -120;
constexpr int barGreen = -21;
constexpr int barBlue = 130;

constexpr int scoreBarFoot = 453;
// Beyond this score the bars are full height and the top marks show.
constexpr std::int32_t scoreBarCap = 4996;
// Pixels per point of score. Kept as the float it always was: the bar heights (and the one-row
// difference between the two bars at some scores) follow from its exact value.
constexpr float scoreBarScale = 0.074f;

constexpr int progressBarWidth = 240;

constexpr std::uint32_t flashDuration = 380;
constexpr std::uint32_t rippleDuration = 1300;
constexpr std::uint32_t titleRingsStart = 8000;
constexpr int ringsX = 206;
constexpr int ringsY = 282;
constexpr int ringsRadius = 80;
// Each ripple channel drifts by 0..8 per frame.
constexpr int rippleDriftBound = 9;

// Hole and dead-tile draws per difficulty: randomBetween(lo, hi) each. Difficulty 0 has no
// dead tiles and draws nothing for them.
struct BoardCounts {
    int holesLo, holesHi, deadsLo, deadsHi;
};
constexpr BoardCounts boardCounts[] = {
    {6, 9, 0, 0}, {4, 7, 0, 3}, {3, 6, 0, 6}, {3, 5, 1, 6}, {3, 5, 3, 7}, {3, 4, 4, 11},
};
constexpr int difficultyCount = sizeof boardCounts / sizeof boardCounts[0];

// Green is see-through in the frame's sprites. A picture that failed to load stays null.
void keyIfLoaded(SDL_Surface* image) {
    if (image != nullptr)
        setGreenColorKey(image);
}

void blitAt(SDL_Surface* image, SDL_Surface* target, int x, int y) {
    if (image == nullptr)
        return;
    SDL_Rect where = packRect(x, y, 0, 0);
    SDL_BlitSurface(image, nullptr, target, &where);
}

bool reached(std::uint32_t tick) {
    return platform::ticks() >= tick;
}

} // namespace

Game::Game() {
    // The frame's pictures are optional: a missing one leaves a gap in the frame, nothing worse.
    backdropImage = loadImage("sprites\\backdrop.bmp");
    boardFocusImage = loadImage("sprites\\focus\\tilegrid.bmp");
    rackFocusImage = loadImage("sprites\\focus\\ballrelease.bmp");
    trayFocusImage = loadImage("sprites\\focus\\bonus.bmp");
    for (SDL_Surface* frame : {boardFocusImage, rackFocusImage, trayFocusImage})
        keyIfLoaded(frame);
    backImage = loadImage("sprites\\back.bmp");
    keyIfLoaded(backdropImage);
    // No video mode is set yet, so SDL keeps this surface in system memory whatever the flag.
    canvas = createCanvas(platform::pictureWidth, platform::pictureHeight);
    progress = 0;
    score = 0;
    target = firstTarget;
    scoreBarHeight = 0;
    difficulty = 0;
    roundNumber = 0;
    timedEffects().titleRippleTick = titleRingsStart;
    pressure = startPressure;
    cursorImage = loadImage("sprites/ach/cursor/0.bmp");
    keyIfLoaded(cursorImage);
}

Game::~Game() {
    for (SDL_Surface* surface : {canvas, backdropImage, backImage, boardFocusImage, rackFocusImage,
                                 trayFocusImage, cursorImage})
        SDL_FreeSurface(surface);
    // The members go next, in reverse: tray, rack, board.
}

void Game::newGame() {
    progress = 0;
    score = 0;
    target = firstTarget;
    scoreBarHeight = 0;
    roundNumber = 0;
    pressure = startPressure;
    rack.resetAll();
    tray.clearSlots();
    generateBoard();
}

void Game::setProgress(std::int32_t value) {
    progress = std::max(value, 0);
    if (progress < target)
        return;
    score += progress;
    progress = 0;
    tray.grantRandom();
    generateBoard();
    // This destroys the ball records, the caller among them: from here on only the game's own
    // state is touched.
    rack.resetAll();
    target += targetGrowth;
    awardAchievement();
    ++roundNumber;
    sound().play(Sound::newround);
    timedEffects().rippleState = 1;
}

void Game::awardAchievement() {
    int achievement = 0;
    for (std::int32_t threshold : achievementScores) {
        ++achievement;
        if (score != threshold)
            continue;
        appendAchievement(achievement);
        // The sound plays even when the log could not be written.
        sound().play(Sound::ach);
    }
}

void Game::generateBoard() {
    const BoardCounts& counts = boardCounts[std::clamp(difficulty, 0, difficultyCount - 1)];
    std::int32_t deads = 0;
    if (counts.deadsHi > counts.deadsLo)
        deads = randomBetween(counts.deadsLo, counts.deadsHi);
    const std::int32_t holes = randomBetween(counts.holesLo, counts.holesHi);
    board.generate(holes, deads);
}

void Game::drawScoreBars() {
    std::int32_t s = score;
    if (score > 0) {
        tintRect(canvas, packRect(20, 446, 4, 6), barRed, barGreen, barBlue);
        tintRect(canvas, packRect(374, 446, 4, 6), barRed, barGreen, barBlue);
    }
    if (score > scoreBarCap) {
        tintRect(canvas, packRect(14, 82, 10, 6), barRed, barGreen, barBlue);
        tintRect(canvas, packRect(374, 82, 10, 6), barRed, barGreen, barBlue);
        s = scoreBarCap;
    }
    // The left bar uses the exact product, the right one its float rounding: where the product
    // is a hair above a whole number the right bar starts one row lower.
    const double p = static_cast<double>(s) * static_cast<double>(scoreBarScale);
    scoreBarHeight = static_cast<float>(p);
    const double right = scoreBarHeight;
    tintRect(canvas, packRect(14, static_cast<int>(scoreBarFoot - p), 6, static_cast<int>(p)),
             barRed, barGreen, barBlue);
    tintRect(canvas,
             packRect(378, static_cast<int>(scoreBarFoot - right), 6, static_cast<int>(right)),
             barRed, barGreen, barBlue);
}

void Game::drawProgressBar() {
    const double perPoint = static_cast<double>(progressBarWidth) / target;
    const int width = static_cast<int>(perPoint * progress);
    tintRect(canvas, packRect(79, 446, width, 27), barRed, barGreen, barBlue);
}

void Game::drawCursorHighlight() {
    const Point& cell = board.cellPositions[board.cursor];
    tintBrightRect(canvas, packRect(board.originX + cell.x + 4, board.originY + cell.y + 4, 55, 55),
                   20, -20, -65);
}

void Game::composeFrame() {
    // SDL clips the rectangles it is handed in place: the shell's own stays untouched.
    SDL_Rect whole = screenRect;
    SDL_FillRect(canvas, &whole, SDL_MapRGB(canvas->format, 0, 0, 0));
    blitAt(backImage, canvas, 0, 0);
    blitAt(backdropImage, canvas, 0, 0);
    board.draw();
    drawCursorHighlight();
    // Balls move (and may complete the round) against the picture composed so far.
    rack.updateAndDraw();
    if (!overlay().gameOverMode) {
        drawProgressBar();
        drawScoreBars();
    }
    tray.draw();
    startRequestedEffects();
    if (overlay().titleMode)
        runTitleScreen();
    drawFocusFlash();
    overlay().draw();
    drawRipple();
    const platform::PointerPosition pointer = platform::pointerPosition();
    blitAt(cursorImage, canvas, pointer.x, pointer.y);
    platform::present(canvas, screen);
    spawnIfDue();
}

void Game::startRequestedEffects() {
    TimedEffects& effects = timedEffects();
    if (effects.rippleState == 1) {
        effects.rippleEndTick = platform::ticks() + rippleDuration;
        effects.rippleState = 2;
    }
    if (effects.flashState == 1) {
        effects.flashEndTick = platform::ticks() + flashDuration;
        effects.flashState = 2;
    }
}

void Game::runTitleScreen() {
    TimedEffects& effects = timedEffects();
    if (!effects.introStarted) {
        sound().playMusic("sound/intro.xm");
        // Asked for once per run, whether or not sound was on at the time.
        effects.introStarted = true;
    }
    // The rings: a ripple that starts afresh on every frame and ends on the same frame.
    if (reached(effects.titleRippleTick))
        effects.rippleState = 2;
}

void Game::drawFocusFlash() {
    TimedEffects& effects = timedEffects();
    if (effects.flashState != 2)
        return;
    if (reached(effects.flashEndTick))
        effects.flashState = 0;
    // The area is read on every frame, so the frame follows a focus change during the flash.
    switch (inputState().focusArea) {
    case FocusArea::Board:
        blitAt(boardFocusImage, canvas, 34, 105);
        break;
    case FocusArea::Rack:
        blitAt(rackFocusImage, canvas, 29, 5);
        break;
    case FocusArea::Tray:
        blitAt(trayFocusImage, canvas, 3, 492);
        break;
    }
}

void Game::drawRipple() {
    TimedEffects& effects = timedEffects();
    if (effects.rippleState != 2)
        return;
    if (reached(effects.rippleEndTick))
        effects.rippleState = 0;
    effects.rippleRed += randomBetween(0, rippleDriftBound);
    effects.rippleGreen += randomBetween(0, rippleDriftBound);
    effects.rippleBlue += randomBetween(0, rippleDriftBound);
    // The tints take the 32 bits as a signed offset: a colour that has wrapped past 2^31 reads
    // as negative (the rings leave such a channel alone; the rectangle tint uses the low byte).
    const auto offset = [](std::uint32_t colour) { return static_cast<std::int32_t>(colour); };
    const std::int32_t red = offset(effects.rippleRed);
    const std::int32_t green = offset(effects.rippleGreen);
    const std::int32_t blue = offset(effects.rippleBlue);
    if (overlay().titleMode)
        tintRings(canvas, ringsX, ringsY, ringsRadius, red, green, blue);
    else
        tintBrightRect(canvas, screenRect, red, green, blue);
}

void Game::spawnIfDue() {
    TimedEffects& effects = timedEffects();
    if (overlay().isOpen() || !reached(effects.nextSpawnTick))
        return;
    rack.addBall(randomBetween(1, BallRack::columnCount + 1));
    pressure = std::min(pressure, maxPressure);
    const std::uint32_t delay = nextSpawnDelay();
    effects.nextSpawnTick = platform::ticks() + delay;
}

std::uint32_t Game::nextSpawnDelay() const {
    const std::int32_t lo = 6000 - 100 * roundNumber - 60 * pressure;
    const std::int32_t hi = 11500 - 115 * pressure - 100 * roundNumber;
    // At full pressure the range is empty and randomBetween gives its lower bound, the common
    // bound of both, without a draw.
    const std::int32_t delay = randomBetween(lo, hi);
    // A delay of zero or less means "due on the next frame". Adding a negative delay to an
    // early tick would wrap the unsigned schedule nearly 50 days ahead, so it becomes zero.
    return static_cast<std::uint32_t>(std::max(delay, 0));
}

void Game::requestFocusFlash() {
    timedEffects().flashState = 1;
}
