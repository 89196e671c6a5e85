#include "ScreenArt.h"

#include "BoardGeometry.h"
#include "Colour.h"
#include "Palette.h"
#include "PixelFont.h"
#include "Shapes.h"

namespace art {
namespace {

using geometry::windowHeight;
using geometry::windowWidth;

void drawLogo(Raster& picture, int centreX, int top, int scale) {
    const std::string name = "VESK";
    const int left = centreX - font::textWidth(name, scale) / 2;
    font::drawText(picture, left + scale, top + scale, name, palette::bronze, scale);
    font::drawText(picture, left, top, name, palette::gold, scale);
    // A lighter upper half on each stroke, like polished brass.
    for (int y = top; y < top + 3 * scale; ++y)
        for (int x = left; x < left + font::textWidth(name, scale); ++x)
            if (picture.at(x, y) == palette::gold)
                picture.set(x, y, palette::brassLight);
}

void drawEmblem(Raster& picture, int cx, int cy) {
    shapes::disc(picture, cx, cy, 78, palette::bronze);
    shapes::disc(picture, cx, cy, 74, palette::brassDark);
    shapes::disc(picture, cx, cy, 70, palette::indigo);
    // A little board of tiles inside the ring, with two balls on their way down.
    for (int i = 0; i < 9; ++i) {
        const int x = cx - 45 + (i % 3) * 30;
        const int y = cy - 45 + (i / 3) * 30;
        const Rgb face = palette::tileColours[(i * 3 + 1) % 7];
        shapes::bevel(picture, {x, y, 29, 29}, 2, mix(face, palette::cream, 0.45), face,
                      scaled(face, 0.6));
    }
    shapes::ring(picture, cx, cy, 64, 70, palette::indigo);
    shapes::sphere(picture, cx - 22, cy - 50, 9, scaled(palette::plusFace, 0.5), palette::plusFace,
                   palette::cream);
    shapes::sphere(picture, cx + 24, cy - 20, 9, scaled(palette::minusFace, 0.5),
                   palette::minusFace, palette::cream);
}

} // namespace

Raster drawTitleScreen() {
    Raster title(windowWidth, windowHeight);
    shapes::verticalGradient(title, {0, 0, windowWidth, windowHeight}, palette::night,
                             palette::indigo);
    for (int i = 0; i < 60; ++i) {
        // A scatter of faint stars, placed by a fixed rule so every build draws the same sky.
        const int x = (i * 149 + 37) % windowWidth;
        const int y = (i * 263 + 11) % windowHeight;
        title.set(x, y, mix(palette::indigoPale, palette::cream, (i % 5) / 5.0));
    }
    drawLogo(title, windowWidth / 2, 34, 12);
    font::drawCentredText(title, windowWidth / 2, 136, "STEER THE BALLS HOME", palette::cream, 1);
    drawEmblem(title, 206, 282);
    font::drawCentredText(title, windowWidth / 2, 540, "THE VESK TEAM", palette::indigoPale, 1);
    return title;
}

Raster drawGameOver() {
    Raster veil(windowWidth, windowHeight);
    for (int y = 0; y < windowHeight; ++y)
        for (int x = (y % 2); x < windowWidth; x += 2)
            veil.set(x, y, palette::night);
    const Rect banner{24, 190, windowWidth - 48, 120};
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
    const std::vector<Point2> arrow = {{0, 0},   {12, 12},  {7.5, 12.5}, {10.5, 19},
                                       {7.5, 20}, {4.5, 13.5}, {0, 17}};
    shapes::polygon(pointer, arrow, palette::outline);
    const std::vector<Point2> inner = {{1, 2.5},   {9.6, 11.2}, {6, 11.5}, {9, 18},
                                       {8, 18.5}, {5, 12},   {1, 15}};
    shapes::polygon(pointer, inner, palette::cream);
    pointer.set(0, 0, palette::cream); // the hot spot itself is always drawn
    return pointer;
}

Raster drawIcon() {
    Raster icon(32, 32, palette::night);
    const Rgb face = palette::tileColours[6];
    shapes::roundRect(icon, {1, 1, 30, 30}, 5, scaled(face, 0.6));
    shapes::roundRect(icon, {2, 2, 28, 28}, 4, face);
    icon.fillRect({9, 2, 14, 28}, scaled(face, 0.45));
    icon.fillRect({2, 20, 10, 2}, palette::outline);
    icon.fillRect({20, 20, 10, 2}, palette::outline);
    shapes::sphere(icon, 16, 11, 7, scaled(palette::plusFace, 0.5), palette::plusFace,
                   palette::cream);
    return icon;
}

} // namespace art
