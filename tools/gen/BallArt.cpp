#include "BallArt.h"

#include "BoardGeometry.h"
#include "Colour.h"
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

} // namespace

Raster drawBall(bool plus, int value) {
    const int size = geometry::ballSize;
    Raster ball(size, size);
    const Rgb face = plus ? palette::plusFace : palette::minusFace;
    shapes::disc(ball, size / 2.0, size / 2.0, size / 2.0, scaled(face, 0.35));
    shapes::sphere(ball, size / 2.0, size / 2.0, size / 2.0 - 1.0, scaled(face, 0.55), face,
                   palette::cream);
    const Rgb ink = open({20, 16, 30});
    const Rgb paper = palette::cream;
    // Sign on the left, value on the right, each with a dark edge so it reads on any tile.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            drawSign(ball, 3 + dx, 6 + dy, plus, ink);
            drawDigit(ball, 10 + dx, 6 + dy, value, ink);
        }
    }
    drawSign(ball, 3, 6, plus, paper);
    drawDigit(ball, 10, 6, value, paper);
    return ball;
}

} // namespace art
