#include "balls/Ball.h"

#include "app/World.h"
#include "audio/SoundBank.h"
#include "board/TileBoard.h"
#include "game/Game.h"
#include "gfx/Image.h"
#include "gfx/Pixels.h"
#include "platform/Clock.h"
#include "random/Random.h"

namespace {

const char* const imageFiles[Ball::imageCount] = {
    "sprites\\balls\\m1.bmp", "sprites\\balls\\m2.bmp", "sprites\\balls\\m3.bmp",
    "sprites\\balls\\m4.bmp", "sprites\\balls\\p1.bmp", "sprites\\balls\\p2.bmp",
    "sprites\\balls\\p3.bmp", "sprites\\balls\\p4.bmp"};

// Balls never see the edge of the picture as open space: outside the surface is as solid as
// the black inside it, and nothing is ever read from beyond it. Without a canvas at all every
// ball stands still.
bool isSolid(SDL_Surface* surface, int x, int y) {
    if (surface == nullptr || !onSurface(surface, x, y))
        return true;
    Uint8 r, g, b;
    SDL_GetRGB(readPixel(surface, x, y), surface->format, &r, &g, &b);
    return r == 0 && g == 0 && b == 0;
}

// A ball vanishes when its corner comes this close to the centre of a hole or dead cell.
constexpr std::int32_t holeRadius = 28;
// Half a cell: from a cell's corner to its centre.
constexpr std::int32_t cellCentreOffset = 30;
// Balls above this line are still in the rack and start no annihilation.
constexpr std::int32_t boardTop = 88;
// Exit zones, on the ball's top-left corner.
constexpr std::int32_t exitLine = 462;
constexpr std::int32_t leftExitEnd = 80;
constexpr std::int32_t rightExitStart = 330;
// Move codes of `direction`; steering never chooses up.
constexpr std::int32_t moveNone = 0;
constexpr std::int32_t moveDown = 2;
constexpr std::int32_t moveLeft = 3;
constexpr std::int32_t moveRight = 4;
// What steering measures a ball by when the first picture is missing: the rack's pitch.
constexpr int fallbackSize = 17;

} // namespace

Ball::Ball() {
    for (int i = 0; i < imageCount; ++i)
        images[i] = loadRequiredImage(imageFiles[i]);
    for (SDL_Surface* picture : images)
        if (picture != nullptr)
            setGreenColorKey(picture);
    image = randomBetween(0, imageCount);
    minus = image <= 3;
}

Ball::~Ball() {
    for (SDL_Surface* picture : images)
        SDL_FreeSurface(picture);
}

void Ball::draw() {
    if (!alive)
        return;
    // A round-completing exit rebuilt the rack: this record is gone and must not be touched.
    if (update())
        return;
    if (images[image] == nullptr)
        return;
    SDL_Rect at = packRect(x, y, 0, 0);
    SDL_BlitSurface(images[image], nullptr, game().canvas, &at);
}

bool Ball::update() {
    const std::uint32_t now = platform::ticks();
    if (now < lastMoveTick + static_cast<std::uint32_t>(1000 / speed))
        return false;
    if (!released)
        return false;
    steer();
    // A ball killed in the next three steps still takes its last pixel and is drawn once more;
    // only draw() looks at `alive`.
    collide();
    checkHole();
    if (checkExits())
        return true;
    move();
    return false;
}

void Ball::setPosition(std::int32_t newX, std::int32_t newY) {
    x = newX;
    y = newY;
}

void Ball::setSlowMotion(bool on) {
    // A second switch-on only prolongs slow motion: the braked speed must not become the one
    // the ball gets back at its end.
    if (on && !slowMotion)
        savedSpeed = speed;
    else if (!on)
        speed = savedSpeed;
    slowMotion = on;
}

void Ball::steer() {
    // Every ball is measured by the first picture, whatever it shows.
    const int w = images[0] != nullptr ? images[0]->w : fallbackSize;
    const int h = images[0] != nullptr ? images[0]->h : fallbackSize;
    SDL_Surface* canvas = game().rack.collisionCanvas;
    const bool belowLeft = isSolid(canvas, x, y + h);
    const bool belowRight = isSolid(canvas, x + w - 1, y + h);
    const bool wallLeft = isSolid(canvas, x - 1, y);
    const bool wallRight = isSolid(canvas, x + w, y);
    if (!belowLeft && !belowRight)
        direction = moveDown;
    else if (wallLeft && wallRight)
        direction = moveNone;
    else if (wallLeft)
        direction = moveRight;
    else if (wallRight)
        direction = moveLeft;
    // Otherwise the ball keeps going the way it went: rolling on, or sinking into the black.
}

void Ball::collide() {
    if (y < boardTop)
        return;
    Game& g = game();
    if (!g.rack.hitOpposite(!minus, x, y))
        return;
    sound().play(Sound::tiledestroied);
    alive = false;
    const std::int32_t cell = g.board.indexAt(x, y);
    if (cell != -1)
        g.board.tileAt(cell).setKind(DEAD);
}

void Ball::checkHole() {
    TileBoard& board = game().board;
    const Point corner = position();
    for (std::int32_t i = 0; i < TileBoard::cellCount; ++i) {
        const Point& cell = board.cellPositions[i];
        const std::int32_t centreX = board.originX + cell.x + cellCentreOffset;
        const std::int32_t centreY = board.originY + cell.y + cellCentreOffset;
        if (!corner.isCloserThan(centreX, centreY, holeRadius))
            continue;
        // Only the nearest-numbered close cell counts.
        const std::int32_t kind = board.tileAt(i).kind;
        if (kind == HOLE || kind == DEAD) {
            released = false;
            alive = false;
        }
        return;
    }
}

bool Ball::checkExits() {
    if (y <= exitLine)
        return false;
    if (x < leftExitEnd)
        return leave(!minus);
    if (x > rightExitStart)
        return leave(minus);
    return false;
}

bool Ball::leave(bool ownExit) {
    sound().play(ownExit ? Sound::right : Sound::wrong);
    released = false;
    alive = false;
    Game& g = game();
    const std::int32_t change = ownExit ? value() : -value();
    const std::int32_t round = g.roundNumber;
    g.setProgress(g.getProgress() + change);
    // A completed round rebuilt the rack inside that call, this record with it: from here on
    // only locals may be read.
    return g.roundNumber != round;
}

void Ball::move() {
    if (direction == moveNone)
        return;
    if (slowMotion) {
        // Slow motion brakes a ball along a straight run and lets it go again at every turn.
        if (direction != lastDirection) {
            lastDirection = direction;
            speed = fullSpeed;
        } else if (--speed <= 0) {
            speed = fullSpeed;
        }
    }
    switch (direction) {
    case moveDown:
        ++y;
        break;
    case moveLeft:
        --x;
        break;
    case moveRight:
        ++x;
        break;
    default:
        break;
    }
    lastMoveTick = platform::ticks();
}
