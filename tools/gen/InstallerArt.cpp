/*
 * Composes the installer's side picture back to front: sky, icon, name, two ball streams and last
 * a thin frame over the edges. The positions are worked out for a 164 × 314 canvas. The icon's
 * bottom edge also sets where the sky starts to brighten, so moving the icon moves the gradient,
 * but not the name or the balls.
 */
#include "InstallerArt.h"

#include "BallArt.h"
#include "DesktopIcons.h"
#include "Palette.h"
#include "PixelFont.h"

namespace art {
namespace {

constexpr int sideWidth = 164;
constexpr int sideHeight = 314;
constexpr int iconSide = 128;
constexpr int ballSide = 17;

// Night behind the icon, whose own corners are night, brightening to indigo at the foot.
void paintSky(Raster& picture, int nightUntil) {
    picture.fill(palette::night);
    for (int y = nightUntil; y < picture.height(); ++y) {
        // Runs from 0 to just under 1, here 165/166 on the last row. Adding 0.5 before the cast
        // rounds to nearest, so the foot still reaches indigo: red is 14 + 14 × 0.994 + 0.5, cut
        // to 28.
        const double share = static_cast<double>(y - nightUntil) / (picture.height() - nightUntil);
        const auto mix = [share](int top, int bottom) {
            return static_cast<std::uint8_t>(top + (bottom - top) * share + 0.5);
        };
        picture.fillRect({0, y, picture.width(), 1}, {mix(palette::night.r, palette::indigo.r),
                                                      mix(palette::night.g, palette::indigo.g),
                                                      mix(palette::night.b, palette::indigo.b)});
    }
}

// Seven balls of each kind fanning out from the middle, values 1..4 in turn.
void drawBallStreams(Raster& picture, int top) {
    const int middle = picture.width() / 2;
    for (int k = 0; k < 7; ++k) {
        const int y = top + k * 13;
        const int spread = 4 + k * 9;
        const int value = 1 + k % 4;
        // blit takes a left edge, so the plus ball also steps back by its own width. At k = 6 the
        // spread is 58: plus at x 7, minus at x 140.
        picture.blit(drawBall(true, value), middle - spread - ballSide, y, true);
        picture.blit(drawBall(false, value), middle + spread, y, true);
    }
}

} // namespace

Raster drawInstallerSide() {
    Raster picture(sideWidth, sideHeight);
    const int iconTop = 20;
    paintSky(picture, iconTop + iconSide);
    picture.blit(desktopIcon(iconSide), (sideWidth - iconSide) / 2, iconTop, false);
    font::drawShadowedText(picture, sideWidth / 2 - font::textWidth("VESK", 3) / 2, 162, "VESK",
                           palette::cream, palette::outline, 3);
    drawBallStreams(picture, 200);
    picture.frameRect({0, 0, sideWidth, sideHeight}, palette::brassDark);
    return picture;
}

} // namespace art
