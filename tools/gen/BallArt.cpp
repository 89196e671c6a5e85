#include "BallArt.h"

#include "BoardGeometry.h"
#include "Palette.h"
#include "Shapes.h"

#include <array>

namespace art {
namespace {

// Digits 1..4 on a 3 × 5 grid: the ball is too small for the 5 × 7 lettering.
constexpr std::array<std::array<const char*, 5>, 4> smallDigits = {{
    {".#.", "##.", ".#.", ".#.", "###"},
    {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."},
    {"#.#", "#.#", "###", "..#", "..#"},
}};

void drawDigit(Raster& ball, int x, int y, int value, Rgb colour) {
    const auto& rows = smallDigits[value - 1];
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            if (rows[row][column] == '#')
                ball.set(x + column, y + row, colour);
}

void drawSign(Raster& ball, int x, int y, bool plus, Rgb colour) {
    ball.fillRect({x, y + 2, 5, 1}, colour);
    if (plus)
        ball.fillRect({x + 2, y, 1, 5}, colour);
}

// A ball's colours. Every ball crosses the progress bar, whose tint adds (-120, -21, +130) to
// each channel modulo 256: a channel wraps where red < 120, green < 21 or blue > 125 (as the
// 16-bit canvas reads it back). In each channel every colour of a ball lies on one side of that
// line, so the tint recolours the whole ball evenly and its shading and digit stay readable:
// plus balls keep red at 120 or more and blue at 127 or less, minus balls red at 119 or less and
// blue at 128 or more, and both green at 24 or more.
struct BallColours {
    Rgb rim, shadow, face, shine, ink, paper;
};

constexpr BallColours plusColours{{128, 60, 24},   {168, 92, 36}, palette::plusFace,
                                  {252, 236, 120}, {124, 36, 24}, {255, 244, 118}};
constexpr BallColours minusColours{{16, 40, 136},   {40, 84, 190}, palette::minusFace,
                                   {112, 220, 255}, {12, 28, 132}, {110, 236, 255}};

} // namespace

Raster drawBall(bool plus, int value) {
    const int size = geometry::ballSize;
    Raster ball(size, size);
    const BallColours& colours = plus ? plusColours : minusColours;
    shapes::disc(ball, size / 2.0, size / 2.0, size / 2.0, colours.rim);
    shapes::sphere(ball, size / 2.0, size / 2.0, size / 2.0 - 1.0, colours.shadow, colours.face,
                   colours.shine);
    // Sign on the left, value on the right, each with a dark edge so it reads on any tile.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            drawSign(ball, 3 + dx, 6 + dy, plus, colours.ink);
            drawDigit(ball, 10 + dx, 6 + dy, value, colours.ink);
        }
    }
    drawSign(ball, 3, 6, plus, colours.paper);
    drawDigit(ball, 10, 6, value, colours.paper);
    return ball;
}

} // namespace art
