#include "balls/BallRack.h"

#include "app/World.h"
#include "audio/SoundBank.h"
#include "files/HighScore.h"
#include "game/Game.h"
#include "gfx/Image.h"
#include "gfx/Pixels.h"
#include "menu/MenuOverlay.h"
#include "platform/Pointer.h"
#include "platform/Window.h"

namespace {

// Column geometry: balls and the selection bar at 43 + pitch × column, the lost-column marker
// at 24 + pitch × column.
constexpr std::int32_t columnPitch = 59;
constexpr std::int32_t ballLeft = 43;
constexpr std::int32_t markerLeft = 24;
// Stack slots: record k of a column starts at 71 − 17 × k.
constexpr std::int32_t bottomSlot = 71;
constexpr std::int32_t ballHeight = 17;
// Room for five waiting balls.
constexpr std::int32_t maxWaiting = 5;
constexpr std::int32_t stackHeight = maxWaiting * ballHeight;
// A ball with its top above this line is still in the rack.
constexpr std::int32_t rackBottom = 88;
constexpr std::int32_t selectionBarHeight = 4;
constexpr std::int32_t lostColumnPressure = 10;
// Where the game-over screen puts the menu bar.
constexpr std::int32_t gameOverBarY = 450;

// The pointer ranges of the columns (inclusive) do not follow the 59-pixel pitch; their left
// ends are also where the focus marker goes.
struct PointerRange {
    std::int32_t first;
    std::int32_t last;
};
constexpr PointerRange pointerRanges[BallRack::columnCount] = {{25, 77},   {83, 138},  {144, 199},
                                                               {202, 257}, {261, 316}, {320, 375}};
constexpr std::int32_t pointerTop = 1;
constexpr std::int32_t pointerBottom = 88;
constexpr std::int32_t focusOffsetX = 6;
constexpr std::int32_t focusY = 5;

std::int32_t columnX(int column) {
    return ballLeft + columnPitch * column;
}
std::int32_t slotY(std::int32_t slot) {
    return bottomSlot - ballHeight * slot;
}

void blitOnCanvas(SDL_Surface* picture, std::int32_t x, std::int32_t y) {
    if (picture == nullptr)
        return;
    SDL_Rect at = packRect(x, y, 0, 0);
    SDL_BlitSurface(picture, nullptr, game().canvas, &at);
}

SDL_Surface* loadKeyedImage(const char* path) {
    SDL_Surface* picture = loadRequiredImage(path);
    if (picture != nullptr)
        setGreenColorKey(picture);
    return picture;
}

bool isColumnNumber(std::int32_t column) {
    return column >= 1 && column <= BallRack::columnCount;
}

} // namespace

BallRack::BallRack() {
    collisionCanvas = createCanvas(platform::pictureWidth, platform::pictureHeight);
    deadColumnImage = loadRequiredImage("sprites/deadrelease.bmp");
    focusImage = loadKeyedImage("sprites/focus/br.bmp");
    gameOverImage = loadKeyedImage("sprites/gameover.bmp");
    buildColumns();
    // The first five records wait in their slots until the first new game rebuilds the rack.
    for (int column = 0; column < columnCount; ++column)
        for (int record = 0; record < maxWaiting; ++record)
            ball(column, record).setPosition(columnX(column), slotY(record));
}

BallRack::~BallRack() {
    for (auto& column : columnBalls)
        for (auto& record : column)
            record.reset();
    SDL_FreeSurface(focusImage);
    SDL_FreeSurface(deadColumnImage);
    SDL_FreeSurface(gameOverImage);
    SDL_FreeSurface(collisionCanvas);
}

void BallRack::updateAndDraw() {
    MenuOverlay& menu = overlay();
    // The game-over screen freezes the rack.
    if (menu.isOpen() && menu.gameOverMode) {
        blitOnCanvas(gameOverImage, 0, 0);
        return;
    }
    // The balls steer by what has been drawn so far and never by one another.
    SDL_Rect origin = packRect(0, 0, 0, 0);
    SDL_BlitSurface(game().canvas, nullptr, collisionCanvas, &origin);
    // Indexed afresh every time: a round completed by one ball rebuilds every column, and the
    // loop carries on over the new records.
    for (int column = 0; column < columnCount; ++column)
        for (int record = 0; record < recordsPerColumn; ++record)
            columnBalls[column][record]->draw();
    drawMarkers();
    if (anyColumnAlive())
        return;
    // The game-over actions wait until the menu is closed, so they run once.
    if (!menu.isOpen())
        endGame();
    blitOnCanvas(gameOverImage, 0, 0);
}

void BallRack::addBall(std::int32_t column) {
    if (!isColumnNumber(column))
        return;
    const int i = column - 1;
    if (!columnAlive[i])
        return;
    const std::int32_t waiting = queuedCount(column);
    if ((waiting + 1) * ballHeight > stackHeight) {
        sound().play(Sound::releasedestroied);
        columnAlive[i] = false;
        game().pressure += lostColumnPressure;
        return;
    }
    for (auto& record : columnBalls[i]) {
        if (record->alive)
            continue;
        // The record keeps everything else its previous ball left, the picture included.
        record->setPosition(columnX(i), slotY(waiting));
        record->alive = true;
        record->setReleased(false);
        sound().play(Sound::newball);
        return;
    }
    // All fifteen records hold live balls: no room, but no loss either.
}

void BallRack::releaseSelected() {
    if (!columnAlive[selectedColumn])
        return;
    for (auto& record : columnBalls[selectedColumn])
        record->setReleased(true);
}

void BallRack::stopInRack() {
    // The bottom slot's ball is already past this line, so a short press lets exactly one go.
    for (auto& column : columnBalls)
        for (auto& record : column)
            if (record->y + ballHeight < rackBottom)
                record->setReleased(false);
}

void BallRack::selectColumn(std::int32_t direction) {
    if (direction == 1 && selectedColumn > 0)
        --selectedColumn;
    else if (direction == 2 && selectedColumn < columnCount - 1)
        ++selectedColumn;
}

void BallRack::pointerButton(int action) {
    const platform::PointerPosition pointer = platform::pointerPosition();
    bool onRack = false;
    for (int column = 0; column < columnCount; ++column) {
        const PointerRange& range = pointerRanges[column];
        if (pointer.x < range.first || pointer.x > range.last || pointer.y < pointerTop ||
            pointer.y > pointerBottom)
            continue;
        // A lost column swallows the click whole.
        if (!columnAlive[column])
            return;
        selectedColumn = column;
        focusX = range.first;
        onRack = true;
    }
    if (!onRack)
        return;
    if (action == 0) {
        releaseSelected();
        focusVisible = true;
    } else if (action == 1) {
        stopInRack();
        focusVisible = false;
    }
}

void BallRack::resetAll() {
    for (auto& column : columnBalls)
        for (auto& record : column)
            record.reset();
    buildColumns();
    for (bool& alive : columnAlive)
        alive = true;
    for (int column = 0; column < columnCount; ++column)
        emptyColumn(column);
    for (auto& column : columnBalls)
        column[0]->alive = true;
}

void BallRack::resetColumn() {
    for (auto& record : columnBalls[selectedColumn])
        record.reset();
    buildColumn(selectedColumn);
    emptyColumn(selectedColumn);
}

void BallRack::setSlowMotion(bool on) {
    for (auto& column : columnBalls)
        for (auto& record : column)
            record->setSlowMotion(on);
}

bool BallRack::hitOpposite(bool minus, std::int32_t x, std::int32_t y) {
    bool killed = false;
    for (auto& column : columnBalls) {
        for (auto& record : column) {
            if (record->alive && record->isMinus() == minus &&
                record->position().isCloserThan(x, y, 10)) {
                record->alive = false;
                killed = true;
            }
        }
    }
    return killed;
}

std::int32_t BallRack::queuedCount(std::int32_t column) const {
    if (!isColumnNumber(column))
        return 0;
    std::int32_t count = 0;
    for (const auto& record : columnBalls[column - 1])
        if (record->alive && record->y < rackBottom)
            ++count;
    return count;
}

void BallRack::buildColumns() {
    for (int column = 0; column < columnCount; ++column)
        buildColumn(column);
}

void BallRack::buildColumn(int column) {
    for (auto& record : columnBalls[column])
        record = std::make_unique<Ball>();
}

void BallRack::emptyColumn(int column) {
    for (int record = 0; record < recordsPerColumn; ++record) {
        Ball& b = ball(column, record);
        b.setPosition(columnX(column), slotY(record));
        b.alive = false;
    }
}

void BallRack::drawMarkers() {
    SDL_Surface* canvas = game().canvas;
    for (int column = 0; column < columnCount; ++column)
        if (!columnAlive[column])
            blitOnCanvas(deadColumnImage, markerLeft + columnPitch * column, 0);
    if (focusVisible)
        blitOnCanvas(focusImage, focusX + focusOffsetX, focusY);
    SDL_Rect bar = packRect(columnX(selectedColumn), rackBottom, ballHeight, selectionBarHeight);
    SDL_FillRect(canvas, &bar, SDL_MapRGB(canvas->format, 0, 0, 0));
}

bool BallRack::anyColumnAlive() const {
    for (bool alive : columnAlive)
        if (alive)
            return true;
    return false;
}

void BallRack::endGame() {
    MenuOverlay& menu = overlay();
    saveHighScore(game().getScore());
    menu.y = gameOverBarY;
    menu.gameOverMode = true;
    menu.openOverlay(true);
    sound().play(Sound::bang);
}
