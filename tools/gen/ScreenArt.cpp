/*
 * Paints the game's still pictures, from the title backdrop to the mouse pointer and two window
 * icons, each on a Raster of its own that is returned to the caller. Later calls paint over
 * earlier ones, so the order of the calls is the order of the layers: backgrounds first, then
 * plates from large to small, then details. The title screen is put together from the logo, emblem
 * and hint helpers, while the other pictures are drawn directly with the shape and font routines.
 */
#include "ScreenArt.h"

#include "BallArt.h"
#include "BoardGeometry.h"
#include "Colour.h"
#include "Palette.h"
#include "PixelFont.h"
#include "Shapes.h"

#include <cmath>

namespace art {
namespace {

using geometry::windowHeight;
using geometry::windowWidth;

constexpr double pi = 3.14159265358979323846;

// True where `picture` holds `colour` within `radius` pixels (a square neighbourhood).
bool near(const Raster& picture, int x, int y, int radius, Rgb colour) {
    // Positions off the picture are skipped, which drawLogo relies on when it probes left of and
    // above the letters. Radius 3 looks at up to 49 pixels per call.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (picture.inside(x + dx, y + dy) && picture.at(x + dx, y + dy) == colour)
                return true;
    return false;
}

// The game's name in polished brass: a dark outline, a drop shadow and a fill that runs from
// pale at the top of each letter to deep brass at its foot.
void drawLogo(Raster& picture, int centreX, int top, int scale) {
    const std::string name = "VESK";
    const int width = font::textWidth(name, scale);
    const int left = centreX - width / 2;
    const int height = font::glyphHeight * scale;
    // The letters go on a sheet of their own, so the searches below meet only letter pixels and
    // not gold already present in `picture`.
    Raster letters(width, height);
    font::drawText(letters, 0, 0, name, palette::gold, scale);
    // Scale 12 gives an outline of 3 pixels and a shadow moved 6 right and 6 down. The loop bounds
    // grow by the same amounts, so neither is cut off.
    const int outline = scale / 4;
    for (int y = -outline; y < height + outline + scale / 2; ++y) {
        for (int x = -outline; x < width + outline + scale / 2; ++x) {
            if (near(letters, x - scale / 2, y - scale / 2, outline, palette::gold))
                picture.set(left + x, top + y, palette::outline); // the shadow
        }
    }
    // The outline has to follow the shadow, and the fill has to follow both, because each covers
    // part of the layer before it.
    for (int y = -outline; y < height + outline; ++y)
        for (int x = -outline; x < width + outline; ++x)
            if (near(letters, x, y, outline, palette::gold))
                picture.set(left + x, top + y, palette::bronze);
    for (int y = 0; y < height; ++y) {
        // The ramp restarts with every row of font pixels, and each such row starts 0.06 further
        // along. At scale 12, y = 30 gives 6/12 + 2 * 0.06 = 0.62, so the second blend applies
        // with weight 0.144.
        const double t = static_cast<double>(y % scale) / scale + y / scale * 0.06;
        const Rgb fill = t < 0.5 ? mix(palette::brassLight, palette::gold, t * 2)
                                 : mix(palette::gold, palette::brassDark, (t - 0.5) * 1.2);
        for (int x = 0; x < width; ++x)
            if (letters.at(x, y) == palette::gold)
                picture.set(left + x, top + y, fill);
    }
}

// The game's rings tint everything within 80 pixels of the emblem's centre from 8 s on, each
// circle by its own offset: over two flat colours that reads as the bands of a rosette, over
// fine detail as noise. So the plate inside that radius is flat, and the detail (a brass rim,
// balls circling on their orbit) lies outside it.
void drawEmblem(Raster& picture, int cx, int cy) {
    const auto onOrbit = [cx, cy](double degrees) {
        constexpr double orbit = 96;
        const double angle = degrees * pi / 180;
        return Point2{cx + orbit * std::cos(angle), cy + orbit * std::sin(angle)};
    };
    for (int dot = 0; dot < 72; ++dot) {
        const Point2 at = onOrbit(dot * 5.0);
        shapes::disc(picture, at.x, at.y, 1.2, palette::indigoPale);
    }
    // The balls cover the dots beneath them, so they come second. Since i % 2 and i % 4 move
    // together, `true` balls get 1 or 3 and `false` balls 2 or 4.
    for (int i = 0; i < 8; ++i) {
        const Point2 at = onOrbit(i * 45.0 + 22.5);
        picture.blit(drawBall(i % 2 == 0, 1 + i % 4), static_cast<int>(std::lround(at.x)) - 8,
                     static_cast<int>(std::lround(at.y)) - 8, true);
    }
    // Each disc leaves only a thin ring of the previous one in sight, so the radii must keep
    // falling: bronze shows from 82 to 84, brass from 78 to 81. The rosette reaches 70 and stays
    // within the innermost disc.
    shapes::disc(picture, cx, cy, 85, palette::outline);
    shapes::disc(picture, cx, cy, 84, palette::bronze);
    shapes::disc(picture, cx, cy, 82, palette::brassLight);
    shapes::disc(picture, cx, cy, 81, palette::brass);
    shapes::disc(picture, cx, cy, 78, palette::brassDark);
    shapes::disc(picture, cx, cy, 77, palette::indigoLight);
    drawRosette(picture, cx, cy, 1, palette::brass);
}

// How to play, in two lines: which ball belongs in which exit.
void drawHint(Raster& picture, int y) {
    const int centre = windowWidth / 2;
    const Raster plus = drawBall(true, 1);
    const Raster minus = drawBall(false, 1);
    // Both rows share one layout, with the ball 5 pixels higher than its text and 24 to the left;
    // the second row is the first moved down by 24.
    picture.blit(plus, centre - 96, y - 5, true);
    font::drawText(picture, centre - 72, y, "PLUS BALLS: LEFT EXIT", palette::cream, 1);
    picture.blit(minus, centre - 96, y + 19, true);
    font::drawText(picture, centre - 72, y + 24, "MINUS BALLS: RIGHT EXIT", palette::cream, 1);
}

} // namespace

void drawRosette(Raster& picture, double cx, double cy, double scale, Rgb colour) {
    const auto at = [&](double radius, double degrees) {
        const double angle = degrees * pi / 180;
        return Point2{cx + radius * scale * std::cos(angle), cy + radius * scale * std::sin(angle)};
    };
    for (int petal = 0; petal < 8; ++petal) {
        // Subtracting 90 points the first petal straight up, since y grows downward.
        const double a = petal * 45.0 - 90;
        // A petal is a kite: inner tip at radius 20, widest at 44, outer tip at 70. The boss of
        // radius 15 leaves a gap of 5 before the petals, all times `scale`.
        shapes::polygon(picture, {at(20, a), at(44, a - 17), at(70, a), at(44, a + 17)}, colour);
    }
    shapes::disc(picture, cx, cy, 15 * scale, colour);
}

Raster drawTitleScreen() {
    Raster title(windowWidth, windowHeight);
    shapes::verticalGradient(title, {0, 0, windowWidth, windowHeight}, palette::night,
                             palette::indigo);
    for (int i = 0; i < 60; ++i) {
        // A scatter of faint stars, placed by a fixed rule so every build draws the same sky.
        const int x = (i * 149 + 37) % windowWidth;
        // The remainders keep every star inside the window; star 0 lands at (37, 11).
        const int y = (i * 263 + 11) % windowHeight;
        title.set(x, y, mix(palette::indigoPale, palette::cream, (i % 5) / 5.0));
    }
    drawLogo(title, windowWidth / 2, 40, 12);
    font::drawCentredText(title, windowWidth / 2, 150, "STEER THE BALLS HOME", palette::cream, 1);
    // This centre is fixed in pixels, unlike the centred texts. The game's rings tint around the
    // same point, so the two have to move together.
    drawEmblem(title, 206, 282);
    drawHint(title, 392);
    font::drawCentredText(title, windowWidth / 2, 540, "THE VESK TEAM", palette::indigoPale, 1);
    return title;
}

Raster drawGameOver() {
    Raster veil(windowWidth, windowHeight);
    // Starting odd rows at x = 1 makes a checkerboard: half the pixels are painted, and the field
    // shows through the rest.
    for (int y = 0; y < windowHeight; ++y)
        for (int x = (y % 2); x < windowWidth; x += 2)
            veil.set(x, y, palette::night);
    const Rect banner{24, 190, windowWidth - 48, 120};
    // Three nested plates leave a bronze edge 3 pixels wide and a brass one of 4; the corner
    // radius shrinks with each so the curves stay roughly parallel.
    shapes::roundRect(veil, banner, 12, palette::bronze);
    shapes::roundRect(veil, {banner.x + 3, banner.y + 3, banner.w - 6, banner.h - 6}, 10,
                      palette::brass);
    shapes::roundRect(veil, {banner.x + 7, banner.y + 7, banner.w - 14, banner.h - 14}, 8,
                      palette::indigo);
    font::drawShadowedText(veil, windowWidth / 2 - font::textWidth("GAME", 5) / 2, 210, "GAME",
                           palette::ember, palette::night, 5);
    font::drawShadowedText(veil, windowWidth / 2 - font::textWidth("OVER", 5) / 2, 256, "OVER",
                           palette::ember, palette::night, 5);
    return veil;
}

Raster drawPointer() {
    Raster pointer(13, 20);
    const std::vector<Point2> arrow = {{0, 0},    {12, 12},    {7.5, 12.5}, {10.5, 19},
                                       {7.5, 20}, {4.5, 13.5}, {0, 17}};
    shapes::polygon(pointer, arrow, palette::outline);
    const std::vector<Point2> inner = {{1, 2.5},  {9.6, 11.2}, {6, 11.5}, {9, 18},
                                       {8, 18.5}, {5, 12},     {1, 15}};
    shapes::polygon(pointer, inner, palette::cream);
    // The arrow's diagonal edge runs exactly through this pixel's centre (0.5, 0.5), and polygon's
    // strict comparison leaves it out, so it has to be set by hand.
    pointer.set(0, 0, palette::cream); // the hot spot itself is always drawn
    return pointer;
}

Raster drawIcon() {
    Raster icon(32, 32, palette::night);
    const Rgb face = palette::tileColours[6];
    shapes::roundRect(icon, {1, 1, 30, 30}, 5, scaled(face, 0.6));
    shapes::roundRect(icon, {2, 2, 28, 28}, 4, face);
    // The dark band spans x 9 to 22. The two bars reach three pixels into it from either side and
    // leave an opening of 8 below the ball.
    icon.fillRect({9, 2, 14, 28}, scaled(face, 0.45));
    icon.fillRect({2, 20, 10, 2}, palette::outline);
    icon.fillRect({20, 20, 10, 2}, palette::outline);
    shapes::sphere(icon, 16, 11, 7, scaled(palette::plusFace, 0.5), palette::plusFace,
                   palette::cream);
    return icon;
}

Raster drawSmallIcon() {
    Raster icon(16, 16, palette::night);
    const Rgb face = palette::tileColours[6];
    // Here the tile fills the whole picture, without the one-pixel margin of the large icon.
    shapes::roundRect(icon, {0, 0, 16, 16}, 3, scaled(face, 0.6));
    shapes::roundRect(icon, {1, 1, 14, 14}, 2, face);
    icon.fillRect({5, 1, 6, 14}, scaled(face, 0.45));
    icon.fillRect({1, 10, 5, 1}, palette::outline);
    icon.fillRect({10, 10, 5, 1}, palette::outline);
    shapes::sphere(icon, 8, 5, 3.2, scaled(palette::plusFace, 0.5), palette::plusFace,
                   palette::cream);
    return icon;
}

} // namespace art
