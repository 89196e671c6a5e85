/*
 * Draws the menu overlay: three full panels, and the small square pictures for the difficulty and
 * the sound. Each panel starts from the same rounded plate, gets buttons, icons and labels placed
 * by a shared table of positions, and is passed through keepClearOfTintWraps last. That order
 * matters, since anything drawn afterwards would miss that pass. The face and the sound switch are
 * as large as one button, so they cover a slot of the settings panel exactly.
 */
#include "MenuArt.h"

#include "Colour.h"
#include "Palette.h"
#include "PixelFont.h"
#include "ScreenArt.h"
#include "Shapes.h"

#include <cmath>

namespace art {
namespace {

constexpr int barWidth = 341;
constexpr int barHeight = 81;
constexpr int button = 55;
// The gaps between the 55-pixel buttons are 10, 10, 9 and 10, because the bar is not wide enough
// for four equal ones: the last button ends at 327, leaving 14 on the right against 13 on the
// left.
constexpr int buttonX[] = {13, 78, 143, 207, 272};
constexpr int buttonY = 13;

// Three nested plates leave a 2-pixel bronze rim and a 3-pixel brass one around the indigo. The
// raster starts out key green, so whatever the outer plate does not cover at the corners stays
// transparent in a keyed blit.
Raster drawPanel() {
    Raster panel(barWidth, barHeight);
    shapes::roundRect(panel, {0, 0, barWidth, barHeight}, 10, palette::bronze);
    shapes::roundRect(panel, {2, 2, barWidth - 4, barHeight - 4}, 8, palette::brass);
    shapes::roundRect(panel, {5, 5, barWidth - 10, barHeight - 10}, 6, palette::indigo);
    return panel;
}

// A raised button face; bright enough everywhere that the hover tint shows on all of it.
void drawButton(Raster& panel, int index, bool enabled) {
    const Rect face{buttonX[index], buttonY, button, button};
    const Rgb base = enabled ? palette::indigoLight : mix(palette::indigo, palette::night, 0.4);
    shapes::bevel(panel, face, 2, enabled ? palette::indigoPale : palette::indigoLight, base,
                  palette::night);
}

// The 7-pixel letters take rows 43 to 49 of the button, below the icons, which are centred on row
// 22 and reach about 14 pixels either way.
void drawLabel(Raster& panel, int index, const char* text, Rgb colour) {
    font::drawCentredText(panel, buttonX[index] + button / 2, buttonY + 43, text, colour, 1);
}

void drawPlayIcon(Raster& panel, int cx, int cy) {
    shapes::polygon(panel, {{cx - 9.0, cy - 13.0}, {cx + 13.0, cy + 0.0}, {cx - 9.0, cy + 13.0}},
                    palette::mint);
}

// Each tooth is 24 degrees wide with 21 between neighbours. Teeth start at radius 8, inside the
// ring's outer 10.5, so no gap shows where they join.
void drawGearIcon(Raster& panel, int cx, int cy) {
    for (int tooth = 0; tooth < 8; ++tooth)
        shapes::arc(panel, cx, cy, 8, 14, tooth * 45.0 - 12, tooth * 45.0 + 12, palette::brass);
    shapes::ring(panel, cx, cy, 4.5, 10.5, palette::brass);
}

// The third place on the bar does nothing but play its sound, so it shows the game's emblem
// engraved in a dark recess of the panel rather than a raised button that promises an action.
// No pixel of its place is above 50 in any channel: the hover tint lifts only brighter pixels,
// so the place stays dark under the pointer.
void drawEmblemPlate(Raster& panel) {
    constexpr int darkest = 50;
    // The share times the colour's largest channel must not pass 50. Brass light at 0.22 gives 222
    // × 0.22 = 48.8; 0.23 would already give 51 and let the hover tint catch it.
    const auto engraved = [](Rgb colour, double share) { return scaled(colour, share); };
    shapes::bevel(panel, {buttonX[2], buttonY, button, button}, 1, Rgb{8, 9, 20}, Rgb{18, 20, 40},
                  Rgb{darkest - 6, darkest - 4, darkest});
    const double cx = buttonX[2] + button / 2.0;
    const double cy = buttonY + button / 2.0;
    // Each smaller disc covers the middle of the one before, leaving rims of 1.5, 1.5 and 1
    // pixels, so the order must stay from large to small.
    shapes::disc(panel, cx, cy, 25.5, engraved(palette::bronze, 0.44));
    shapes::disc(panel, cx, cy, 24, engraved(palette::brassLight, 0.22));
    shapes::disc(panel, cx, cy, 22.5, engraved(palette::brassDark, 0.3));
    shapes::disc(panel, cx, cy, 21.5, Rgb{12, 14, 30});
    drawRosette(panel, cx, cy - 7, 0.19, engraved(palette::brass, 0.22));
    font::drawCentredText(panel, buttonX[2] + button / 2, buttonY + 38, "VESK",
                          engraved(palette::brassLight, 0.22), 1);
}

void drawCreditsIcon(Raster& panel, int cx, int cy) {
    shapes::roundRect(panel, {cx - 11, cy - 13, 22, 26}, 3, palette::cream);
    // The last line of writing is 9 wide instead of 14, like the end of a paragraph.
    for (int line = 0; line < 4; ++line)
        panel.fillRect({cx - 7, cy - 8 + line * 5, line == 3 ? 9 : 14, 2}, palette::indigoLight);
}

void drawQuitIcon(Raster& panel, int cx, int cy) {
    shapes::line(panel, {cx - 10.0, cy - 10.0}, {cx + 10.0, cy + 10.0}, 5, palette::ember);
    shapes::line(panel, {cx + 10.0, cy - 10.0}, {cx - 10.0, cy + 10.0}, 5, palette::ember);
}

void drawBackIcon(Raster& panel, int cx, int cy) {
    shapes::polygon(panel, {{cx - 13.0, cy + 0.0}, {cx - 1.0, cy - 11.0}, {cx - 1.0, cy + 11.0}},
                    palette::cream);
    // The shaft starts one column inside the arrowhead, which ends at cx - 1, so the two join
    // without a seam. Its 9 rows lie evenly around cy.
    panel.fillRect({cx - 2, cy - 4, 14, 9}, palette::cream);
}

int iconCentreX(int index) {
    return buttonX[index] + button / 2;
}
constexpr int iconCentreY = buttonY + 22;

Rgb faceColour(int level) {
    // From a calm green through amber to a fierce red.
    const Rgb calm{120, 214, 120};
    const Rgb middle{222, 196, 70};
    const Rgb fierce{222, 60, 70};
    // Levels 0 to 2 take shares 0, 1/3 and 2/3 of the first blend, levels 3 to 5 take 1/3, 2/3 and
    // 1 of the second. Both ends are reached, but no level gets the pure middle colour.
    return level < 3 ? mix(calm, middle, level / 3.0) : mix(middle, fierce, (level - 2) / 3.0);
}

void drawEyes(Raster& face, int level, Rgb ink) {
    for (int side = -1; side <= 1; side += 2) {
        const double ex = 27.5 + side * 8.0;
        shapes::disc(face, ex, 21, 2.6, ink);
        // Brows tilt further inward the fiercer the face gets.
        const double tilt = (level - 1) * 1.2;
        shapes::line(face, {ex - side * 5.0, 15.0 - tilt}, {ex + side * 4.0, 15.0 + tilt}, 2, ink);
    }
}

void drawMouth(Raster& face, int level, Rgb ink) {
    // Smile for calm, flat in the middle, a snarl with teeth for fierce.
    const double bend = 5.0 - level * 2.2;
    for (int x = 19; x <= 36; ++x) {
        // Goes from -1 to 1 across the mouth, so the corners stay at row 32 and only the middle
        // moves by bend. Rows count downwards: level 0 bends by 5 to row 37, a smile, level 2 by
        // 0.6, almost flat, and level 5 by -6 to row 26.
        const double t = (x - 27.5) / 8.5;
        const int y = static_cast<int>(std::lround(32.0 + bend * (1.0 - t * t)));
        face.fillRect({x, y, 1, 2}, ink);
    }
    // The teeth hang directly under the mouth's two-pixel line at its middle: at level 5 that line
    // starts at row 26 and the teeth at row 28.
    if (level >= 4)
        for (int x = 21; x <= 33; x += 4)
            face.fillRect({x, static_cast<int>(32.0 + bend) + 2, 2, 3}, palette::cream);
}

} // namespace

Raster drawMenuBar() {
    Raster bar = drawPanel();
    for (int i : {0, 1, 3, 4})
        drawButton(bar, i, true);
    drawEmblemPlate(bar);
    // The triangle's centre of mass lies 5/3 of a pixel left of the point it is given, so a shift
    // of 2 makes it look centred.
    drawPlayIcon(bar, iconCentreX(0) + 2, iconCentreY);
    drawGearIcon(bar, iconCentreX(1), iconCentreY);
    drawCreditsIcon(bar, iconCentreX(3), iconCentreY);
    drawQuitIcon(bar, iconCentreX(4), iconCentreY);
    drawLabel(bar, 0, "PLAY", palette::cream);
    drawLabel(bar, 1, "SETUP", palette::cream);
    drawLabel(bar, 3, "ABOUT", palette::cream);
    drawLabel(bar, 4, "QUIT", palette::cream);
    keepClearOfTintWraps(bar);
    return bar;
}

Raster drawSettings() {
    Raster panel = drawPanel();
    // Slots 0 and 1 are raised blanks for the face and the sound switch, and slot 4 is the back
    // button. The indices count from 0, so 2 and 3 are the third and fourth buttons.
    for (int i = 0; i < 5; ++i)
        drawButton(panel, i, i != 2 && i != 3);
    // Buttons 3 and 4 do nothing here: shown sunk and blank, with a dash where a label would be.
    for (int i = 2; i <= 3; ++i)
        panel.fillRect({iconCentreX(i) - 6, buttonY + 26, 12, 3}, palette::indigoLight);
    drawBackIcon(panel, iconCentreX(4), iconCentreY);
    drawLabel(panel, 4, "BACK", palette::cream);
    keepClearOfTintWraps(panel);
    return panel;
}

Raster drawCredits() {
    Raster panel = drawPanel();
    panel.fillRect({13, 13, 250, 55}, palette::indigo);
    // At scale 3 the name is 69 pixels wide and ends before x 89, which keeps it clear of the
    // small lines starting at 100.
    font::drawShadowedText(panel, 20, 16, "VESK", palette::gold, palette::bronze, 3);
    font::drawText(panel, 100, 18, "A GAME OF", palette::cream, 1);
    font::drawText(panel, 100, 28, "FALLING BALLS", palette::cream, 1);
    font::drawText(panel, 20, 44, "MADE BY THE VESK TEAM", palette::brassLight, 1);
    font::drawText(panel, 20, 56, "THANK YOU FOR PLAYING!", palette::indigoPale, 1);
    drawButton(panel, 4, true);
    drawBackIcon(panel, iconCentreX(4), iconCentreY);
    drawLabel(panel, 4, "BACK", palette::cream);
    keepClearOfTintWraps(panel);
    return panel;
}

// The level must be 0 to 5, as it picks from the six names without a check.
Raster drawFace(int level) {
    Raster face(button, button);
    shapes::bevel(face, {0, 0, button, button}, 2, palette::indigoPale, palette::indigoLight,
                  palette::night);
    const Rgb skin = faceColour(level);
    shapes::disc(face, 27.5, 25, 17, scaled(skin, 0.6));
    shapes::disc(face, 27.5, 25, 15.5, skin);
    const Rgb ink = open({30, 20, 24});
    drawEyes(face, level, ink);
    drawMouth(face, level, ink);
    static const char* names[] = {"CALM", "EASY", "FAIR", "HARD", "WILD", "FIERCE"};
    font::drawCentredText(face, 28, 45, names[level], palette::cream, 1);
    keepClearOfTintWraps(face);
    return face;
}

Raster drawSoundSwitch(bool on) {
    Raster picture(button, button);
    shapes::bevel(picture, {0, 0, button, button}, 2, palette::indigoPale, palette::indigoLight,
                  palette::night);
    const Rgb ink = on ? palette::cream : palette::indigoPale;
    picture.fillRect({12, 16, 7, 12}, ink);
    // The cone's narrow end spans rows 16 to 28, the same as the box, and overlaps it by a column.
    shapes::polygon(picture, {{18, 16}, {28, 8}, {28, 36}, {18, 28}}, ink);
    if (on) {
        // From 300 to 60 the arc passes through 0, a span of 120 degrees centred on the cone's
        // mouth. The muted cross takes the same area instead.
        shapes::arc(picture, 28, 22, 6, 8, 300, 60, palette::mint);
        shapes::arc(picture, 28, 22, 11, 13, 300, 60, palette::mint);
    } else {
        shapes::line(picture, {33, 16}, {43, 28}, 3, palette::ember);
        shapes::line(picture, {43, 16}, {33, 28}, 3, palette::ember);
    }
    font::drawCentredText(picture, 28, 45, on ? "SOUND" : "MUTED", palette::cream, 1);
    keepClearOfTintWraps(picture);
    return picture;
}

} // namespace art
