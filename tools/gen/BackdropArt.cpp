#include "BackdropArt.h"

#include "BoardGeometry.h"
#include "Colour.h"
#include "Palette.h"
#include "PixelFont.h"
#include "Shapes.h"

namespace art {
namespace {

using namespace geometry;

constexpr int rackHeight = boardY;
constexpr int exitLine = 462;
// Plain tracks the game tints into the progress and score bars.
constexpr Rect progressTrack{79, 446, 240, 27};
constexpr Rect leftScoreTrack{14, 82, 6, 371};
constexpr Rect rightScoreTrack{378, 82, 6, 371};

int columnBallX(int column) {
    return 43 + tileSize * column;
}

void drawRivet(Raster& backdrop, int x, int y, Rgb rim = palette::bronze) {
    shapes::disc(backdrop, x + 0.5, y + 0.5, 2.2, rim);
    shapes::disc(backdrop, x, y, 1.2, palette::brassLight);
}

void drawRackHousing(Raster& backdrop) {
    shapes::verticalGradient(backdrop, {2, 0, windowWidth - 4, rackHeight}, palette::indigoLight,
                             palette::indigo);
    // Riveted plates between the tubes.
    for (int column = 0; column <= boardCells; ++column) {
        const int left = column == 0 ? 2 : columnBallX(column - 1) + ballSize + 6;
        const int right = column == boardCells ? windowWidth - 2 : columnBallX(column) - 6;
        shapes::bevel(backdrop, {left + 2, 4, right - left - 4, rackHeight - 12}, 1,
                      palette::indigoPale, mix(palette::indigo, palette::indigoLight, 0.5),
                      palette::night);
        const int middle = (left + right) / 2;
        drawRivet(backdrop, middle, 10);
        drawRivet(backdrop, middle, rackHeight - 15);
    }
    backdrop.fillRect({2, rackHeight - 4, windowWidth - 4, 4}, palette::brassDark);
    backdrop.fillRect({2, rackHeight - 4, windowWidth - 4, 1}, palette::brassLight);
    for (int column = 0; column < boardCells; ++column) {
        // A glass tube around the column's queue: balls sit at x .. x + 16, y 3 .. 87.
        const int x = columnBallX(column);
        shapes::roundRect(backdrop, {x - 4, -6, ballSize + 8, rackHeight + 3}, 6,
                          palette::brassDark);
        shapes::roundRect(backdrop, {x - 3, -6, ballSize + 6, rackHeight + 2}, 6, palette::brass);
        shapes::roundRect(backdrop, {x - 2, -6, ballSize + 4, rackHeight + 1}, 5,
                          mix(palette::night, palette::indigoLight, 0.35));
        backdrop.fillRect({x + 1, 2, 2, rackHeight - 8},
                          mix(palette::indigoLight, palette::cream, 0.25));
        // Notches at the five places a queued ball waits.
        for (int slot = 0; slot < 5; ++slot)
            backdrop.fillRect({x + ballSize, 3 + 17 * slot + 8, 2, 1}, palette::brassLight);
    }
}

void drawMargins(Raster& backdrop) {
    // The chutes beside the board; the score bars run down their inner edges.
    const Rect left{2, leftScoreTrack.y, boardX - 2, exitLine - leftScoreTrack.y + 96};
    const Rect right{boardX + boardSize, rightScoreTrack.y, windowWidth - 2 - boardX - boardSize,
                     exitLine - rightScoreTrack.y + 96};
    backdrop.fillRect(left, scaled(palette::brass, 0.86));
    backdrop.fillRect(right, scaled(palette::brass, 0.86));
    backdrop.fillRect(leftScoreTrack, palette::brass);
    backdrop.fillRect(rightScoreTrack, palette::brass);
    backdrop.fillRect({leftScoreTrack.x - 1, leftScoreTrack.y, 1, leftScoreTrack.h},
                      palette::brassDark);
    backdrop.fillRect(
        {rightScoreTrack.x + rightScoreTrack.w, rightScoreTrack.y, 1, rightScoreTrack.h},
        palette::brassDark);
    // The top marks of a score past the bars' reach.
    backdrop.fillRect({14, 82, 10, 6}, palette::brass);
    backdrop.fillRect({374, 82, 10, 6}, palette::brass);
}

void drawFloor(Raster& backdrop) {
    const int top = boardY + boardSize;
    shapes::verticalGradient(backdrop, {2, top, windowWidth - 4, windowHeight - top},
                             palette::indigo, palette::indigoLight);
    // The progress bar's frame.
    backdrop.fillRect(
        {progressTrack.x - 2, progressTrack.y - 2, progressTrack.w + 4, progressTrack.h + 4},
        palette::brassDark);
}

// The score bars' lamps, which light up once there is a score, each held against the foot of
// its bar by a bronze bracket (the bar's own column stays one plain colour).
void drawScoreLamps(Raster& backdrop) {
    for (const int lampX : {20, 374}) {
        const int bracketX = lampX < windowWidth / 2 ? lampX : lampX - 1;
        const int outerX = lampX < windowWidth / 2 ? lampX + 4 : lampX - 1;
        backdrop.fillRect({bracketX, 445, 5, 1}, palette::bronze);
        backdrop.fillRect({bracketX, 452, 5, 1}, palette::bronze);
        backdrop.fillRect({outerX, 445, 1, 8}, palette::bronze);
        backdrop.fillRect({lampX, 446, 4, 6}, palette::brass);
    }
}

// Drawn after the funnel, whose lit rim reaches up to its ridge: the bar's tint turns every
// colour but the track's own into a garish one.
void drawProgressTrack(Raster& backdrop) {
    backdrop.fillRect(progressTrack, palette::brass);
}

// A badge over each exit: plus balls go left, minus balls right.
void drawExitSign(Raster& backdrop, int x, bool plus) {
    const Rgb face = plus ? palette::plusFace : palette::minusFace;
    shapes::roundRect(backdrop, {x, 466, 48, 26}, 6, palette::bronze);
    shapes::roundRect(backdrop, {x + 2, 468, 44, 22}, 5, face);
    shapes::roundRect(backdrop, {x + 2, 468, 44, 8}, 4, mix(face, palette::cream, 0.35));
    const int arrowTip = plus ? x + 6 : x + 42;
    const int arrowBase = plus ? x + 14 : x + 34;
    shapes::polygon(backdrop,
                    {{arrowTip + 0.0, 479.0}, {arrowBase + 0.0, 472.5}, {arrowBase + 0.0, 485.5}},
                    palette::cream);
    font::drawCentredText(backdrop, plus ? x + 29 : x + 20, 473, plus ? "+" : "-", palette::cream,
                          2);
}

// One half of the funnel's body: the left half leads to the plus exit, the right one to the
// minus exit, and each wears its balls' colour.
struct FunnelSide {
    Rgb face;
    bool plus;
};

constexpr int funnelStripRows = 2;

// The first row of the plate under the black, at window column x.
int plateTop(int x) {
    return funnelTop(x) + funnelSurfaceRows + funnelStripRows;
}

FunnelSide funnelSide(int x) {
    return x <= funnelRidgeX ? FunnelSide{palette::plusFace, true}
                             : FunnelSide{palette::minusFace, false};
}

// One column of the funnel: a lit rim over the black chute the balls roll in, a strip of the
// exit's colour under it, then a bronze plate darkening towards the floor.
void drawFunnelColumn(Raster& backdrop, int x) {
    const int top = funnelTop(x);
    if (top >= windowHeight)
        return;
    backdrop.set(x, top - 1, palette::brassLight);
    backdrop.set(x, top - 2, palette::brass);
    backdrop.set(x, top - 3, palette::brassDark);
    backdrop.fillRect({x, top, 1, funnelSurfaceRows}, solidBlack);
    backdrop.fillRect({x, top + funnelSurfaceRows, 1, funnelStripRows},
                      scaled(funnelSide(x).face, 0.8));
    // Lit alike across the whole plate, from under the ridge down to the floor.
    const int litTop = plateTop(funnelRidgeX);
    const Rgb light = mix(palette::bronze, palette::brassDark, 0.35);
    const Rgb dark = scaled(palette::bronze, 0.55);
    for (int y = plateTop(x); y < windowHeight; ++y)
        backdrop.set(x, y,
                     mix(light, dark, static_cast<double>(y - litTop) / (windowHeight - litTop)));
}

// The exit's ball on the plate, as the balls show it (+ on orange, - on blue), and an arrow
// down the slope towards the exit.
void drawExitMark(Raster& backdrop, int centreX, const FunnelSide& side) {
    constexpr int centreY = 539;
    shapes::disc(backdrop, centreX + 0.5, centreY + 0.5, 9.5, palette::bronze);
    shapes::sphere(backdrop, centreX + 0.5, centreY + 0.5, 8.5, scaled(side.face, 0.6), side.face,
                   mix(side.face, palette::cream, 0.6));
    backdrop.fillRect({centreX - 4, centreY - 1, 9, 3}, palette::cream);
    if (side.plus)
        backdrop.fillRect({centreX - 1, centreY - 4, 3, 9}, palette::cream);
    const int out = side.plus ? -1 : 1;
    const double tipX = centreX + 0.5 + out * 24;
    const double baseX = centreX + 0.5 + out * 15;
    shapes::polygon(backdrop,
                    {{tipX, centreY + 4.5}, {baseX, centreY - 1.0}, {baseX, centreY + 10.0}},
                    side.face);
}

// Where the game takes the balls: left of x 80 on the left slope, right of x 330 on the right
// shelf (their top-left corners below row 462). A gate stands there over the funnel, and a ball
// rolls into its dark mouth and is gone.
constexpr int leftExitEnd = 80;
constexpr int rightExitStart = 330;
constexpr int gateWidth = 24;
constexpr int gateHeight = 30;

// Paints the gate's picture onto the backdrop, never over the funnel's black, which the balls
// roll on and which stays exactly as it is.
void paintAroundBlack(Raster& backdrop, const Raster& picture, int atX, int atY) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb colour = picture.at(x, y);
            if (colour != keyGreen && backdrop.inside(atX + x, atY + y) &&
                backdrop.at(atX + x, atY + y) != solidBlack)
                backdrop.set(atX + x, atY + y, colour);
        }
}

// An arched gate with brass posts and a dark mouth, `floor` rows tall down to the funnel's
// surface under it, its side towards the balls lit.
Raster drawGate(int floor, bool litOnRight) {
    Raster gate(gateWidth, floor);
    shapes::roundRect(gate, {0, 0, gateWidth, floor + 10}, 11, palette::bronze);
    shapes::roundRect(gate, {1, 1, gateWidth - 2, floor + 10}, 10, palette::brass);
    shapes::roundRect(gate, {4, 4, gateWidth - 8, floor + 10}, 7, palette::brassDark);
    shapes::verticalGradient(gate, {5, 5, gateWidth - 10, floor}, palette::outline,
                             scaled(palette::night, 0.8));
    shapes::roundRect(gate, {5, 5, gateWidth - 10, 12}, 6, palette::outline);
    // The mouth's rounded top, cut out of the gradient's square corners.
    for (const int side : {5, gateWidth - 7})
        gate.fillRect({side, 5, 2, 2}, palette::brassDark);
    // The post the balls come from catches the light.
    gate.fillRect({litOnRight ? gateWidth - 3 : 1, 8, 1, floor}, palette::brassLight);
    return gate;
}

void drawExitGates(Raster& backdrop) {
    // Left: the slope runs down into the gate, which ends at the exit's edge.
    const int leftX = leftExitEnd - gateWidth;
    const int leftTop = funnelTop(leftExitEnd) - gateHeight;
    paintAroundBlack(backdrop, drawGate(windowHeight - leftTop, true), leftX, leftTop);
    // Right: the shelf runs into the gate, and a block under the gate ends it.
    const int rightX = rightExitStart + ballSize + 1;
    const int rightTop = funnelTop(rightExitStart) - gateHeight;
    paintAroundBlack(backdrop, drawGate(windowHeight - rightTop, false), rightX, rightTop);
    const int shelf = funnelTop(rightExitStart);
    const Rect block{rightX, shelf, windowWidth - 2 - rightX, windowHeight - shelf};
    Raster cap(block.w, block.h);
    shapes::bevel(cap, {0, 0, block.w, block.h}, 1, palette::brassDark, palette::bronze,
                  scaled(palette::bronze, 0.55));
    paintAroundBlack(backdrop, cap, block.x, block.y);
}

// The column mirrored about the ridge, which lies between columns 196 and 197.
int mirrored(int x) {
    return 2 * funnelRidgeX + 1 - x;
}

void drawFunnel(Raster& backdrop) {
    for (int x = 2; x < windowWidth - 2; ++x)
        drawFunnelColumn(backdrop, x);
    // The seam between the two halves, under the ridge.
    const int seamTop = plateTop(funnelRidgeX);
    backdrop.fillRect({funnelRidgeX, seamTop, 2, windowHeight - seamTop}, palette::brassDark);
    constexpr int markX = funnelRidgeX - 45;
    for (int x = 82; x < funnelRidgeX - 10; x += 22) {
        if (x > markX - 32 && x < markX + 14)
            continue;
        for (int column : {x, mirrored(x)})
            drawRivet(backdrop, column, plateTop(column) + 4, scaled(palette::bronze, 0.5));
    }
    drawExitMark(backdrop, markX, funnelSide(markX));
    drawExitMark(backdrop, mirrored(markX), funnelSide(mirrored(markX)));
    drawExitGates(backdrop);
}

void drawWalls(Raster& backdrop) {
    for (const Rect& wall : backdropWalls())
        backdrop.fillRect(wall, solidBlack);
}

Raster frameAround(int width, int height, Rgb colour) {
    Raster frame(width, height);
    for (int i = 0; i < 3; ++i)
        frame.frameRect({i, i, width - 2 * i, height - 2 * i}, i == 1 ? palette::cream : colour);
    const int arm = 14;
    for (int corner = 0; corner < 4; ++corner) {
        const int x = corner % 2 == 0 ? 0 : width - arm;
        const int y = corner / 2 == 0 ? 0 : height - 6;
        frame.fillRect({x, y, arm, 6}, colour);
        frame.fillRect(
            {corner % 2 == 0 ? 0 : width - 6, corner / 2 == 0 ? 0 : height - arm, 6, arm}, colour);
    }
    return frame;
}

} // namespace

Raster drawBack() {
    Raster back(windowWidth, windowHeight);
    shapes::verticalGradient(back, {0, 0, windowWidth, windowHeight}, palette::indigo,
                             palette::night);
    const Rgb lattice = mix(palette::indigo, palette::indigoLight, 0.5);
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x)
            if ((x + y) % 24 == 0 || (x - y + 2400) % 24 == 0)
                back.set(x, y, lattice);
    return back;
}

Raster drawBackdrop() {
    Raster backdrop(windowWidth, windowHeight);
    drawRackHousing(backdrop);
    drawFloor(backdrop);
    drawMargins(backdrop);
    drawScoreLamps(backdrop);
    drawExitSign(backdrop, 22, true);
    drawExitSign(backdrop, 328, false);
    drawFunnel(backdrop);
    drawProgressTrack(backdrop);
    drawWalls(backdrop);
    return backdrop;
}

// A stud where lit lines cross or end: a cream diamond in a bronze one.
void drawStud(Raster& frame, double x, double y) {
    shapes::polygon(frame, {{x, y - 3.5}, {x + 3.5, y}, {x, y + 3.5}, {x - 3.5, y}},
                    palette::bronze);
    shapes::polygon(frame, {{x, y - 2.5}, {x + 2.5, y}, {x, y + 2.5}, {x - 2.5, y}},
                    palette::cream);
}

// Drawn at (34, 105), inside the board's top-left edges: a frame there would cut across the
// outer tiles, so the board lights up along the borders between its cells instead, a bright line
// over each border with a stud where two cross. The lines run on to the board's right and bottom
// edges; they begin where the picture does, 14 and 17 pixels inside the left and top edges, and
// a stud ends each of them there so that the start reads as made.
Raster drawBoardFocus() {
    constexpr int atX = 34;
    constexpr int atY = 105;
    Raster frame(boardX + boardSize - atX, boardY + boardSize - atY);
    // A border's own pixel starts the next cell, so each line lies evenly over both cells' edges.
    const auto lines = [&frame](int half, Rgb colour) {
        for (int k = 1; k < boardCells; ++k) {
            frame.fillRect({boardX + tileSize * k - atX - half, 0, 2 * half, frame.height()},
                           colour);
            frame.fillRect({0, boardY + tileSize * k - atY - half, frame.width(), 2 * half},
                           colour);
        }
    };
    lines(2, palette::bronze);
    lines(1, palette::gold);
    for (int i = 1; i < boardCells; ++i) {
        const double x = boardX + tileSize * i - atX;
        const double y = boardY + tileSize * i - atY;
        for (int j = 1; j < boardCells; ++j)
            drawStud(frame, x, boardY + tileSize * j - atY);
        // The lines' starts, at the picture's left and top edges.
        drawStud(frame, 3, y);
        drawStud(frame, x, 3);
    }
    return frame;
}

// Drawn at (29, 5): the rack lights up. Each riveted plate between two tubes gets a lit frame
// and each tube a bright bracket down both sides, with feet that turn in under the tube's rim;
// nothing crosses the glass the balls queue in.
Raster drawRackFocus() {
    constexpr int atX = 29;
    constexpr int atY = 5;
    Raster frame(339, 78);
    const int foot = frame.height() - 3;
    for (int column = 1; column < boardCells; ++column) {
        // The plate between tubes column - 1 and column, as the rack housing draws it.
        const int left = columnBallX(column - 1) + ballSize + 6 + 2 - atX;
        const int right = columnBallX(column) - 6 - 2 - atX;
        const Rect plate{left, 4 - atY + 1, right - left, rackHeight - 12 - 2};
        frame.frameRect(plate, palette::bronze);
        frame.frameRect({plate.x + 1, plate.y + 1, plate.w - 2, plate.h - 2}, palette::cream);
        frame.frameRect({plate.x + 2, plate.y + 2, plate.w - 4, plate.h - 4}, palette::gold);
    }
    for (int column = 0; column < boardCells; ++column) {
        // The tube's brass rim runs from 4 pixels left of its balls to 4 pixels right of them;
        // a dark edge away from the tube keeps the bright bracket apart from the rim.
        const int left = columnBallX(column) - 8 - atX;
        const int right = columnBallX(column) + ballSize + 4 - atX;
        frame.fillRect({left, 0, 1, frame.height()}, palette::bronze);
        frame.fillRect({right + 3, 0, 1, frame.height()}, palette::bronze);
        for (const int side : {left + 1, right}) {
            frame.fillRect({side, 0, 3, frame.height()}, palette::cream);
            frame.fillRect({side + 1, 0, 1, foot}, palette::brassLight);
        }
        frame.fillRect({left + 1, foot, 6, 3}, palette::cream);
        frame.fillRect({right - 3, foot, 6, 3}, palette::cream);
    }
    return frame;
}

// Drawn at (3, 492): a frame round each of the six bonus slots (56 × 56 at y 497).
Raster drawTrayFocus() {
    constexpr int atX = 3;
    constexpr int atY = 492;
    constexpr int slotX[] = {9, 74, 139, 203, 268, 333};
    constexpr int slotTop = 497;
    Raster frame(391, 65);
    for (const int x : slotX)
        frame.blit(frameAround(62, 62, palette::gold), x - 3 - atX, slotTop - 3 - atY, true);
    return frame;
}

Raster drawLostColumn() {
    const Rgb glass = mix(palette::night, palette::ember, 0.3);
    Raster marker(55, rackHeight);
    shapes::bevel(marker, {0, 0, 55, rackHeight}, 2, palette::ember, glass,
                  mix(palette::night, palette::ember, 0.15));
    shapes::verticalGradient(marker, {2, 2, 51, rackHeight - 4}, mix(glass, palette::ember, 0.25),
                             glass);
    // The column's tube, shattered: a red cross over it and the word under it.
    shapes::line(marker, {12, 12}, {43, 54}, 6, palette::bronze);
    shapes::line(marker, {43, 12}, {12, 54}, 6, palette::bronze);
    shapes::line(marker, {12, 12}, {43, 54}, 4, palette::ember);
    shapes::line(marker, {43, 12}, {12, 54}, 4, palette::ember);
    font::drawShadowedText(marker, 28 - font::textWidth("LOST", 1) / 2, 68, "LOST", palette::cream,
                           palette::night, 1);
    return marker;
}

Raster drawColumnMarker() {
    Raster marker(41, 82);
    for (int i = 0; i < 2; ++i)
        marker.frameRect({i, i, 41 - 2 * i, 82 - 2 * i}, palette::gold);
    shapes::polygon(marker, {{14, 70}, {27, 70}, {20.5, 79}}, palette::gold);
    return marker;
}

} // namespace art
