/*
 * Gathers the game's pictures into one list and writes them to disk. Four helpers append to the
 * same vector in a fixed sequence, each entry tying a drawing to the path it is saved under and to
 * two flags. Writing uses only the path, the pixels and the packed flag; the keyed flag merely
 * travels with the entry for whoever reads the list. The window icon takes a separate route and
 * becomes source text instead of a picture file.
 */
#include "PictureSet.h"

#include "BackdropArt.h"
#include "BallArt.h"
#include "BmpEncoder.h"
#include "BoardGeometry.h"
#include "BonusArt.h"
#include "Compression.h"
#include "FileOutput.h"
#include "MenuArt.h"
#include "ScreenArt.h"
#include "TileArt.h"

#include <cstdio>

namespace art {
namespace {

// Kinds count from 0 but the files from 1, so kind 0 is saved as 1.bmp and matches the first tile
// colour.
void addBoardPictures(std::vector<Picture>& pictures) {
    for (int kind = 0; kind < geometry::tileKinds; ++kind)
        pictures.push_back(
            {"sprites/squares/" + std::to_string(kind + 1) + ".bmp", drawTile(kind), true});
    pictures.push_back({"sprites/squares/dead.bmp", drawDeadTile(), true});
    pictures.push_back({"sprites/grid.bmp", drawGrid(), true});
    pictures.push_back({"sprites/grido.bmp", drawGridOverlay(), true});
}

void addFieldPictures(std::vector<Picture>& pictures) {
    // Entries that leave out the flags get the defaults, not keyed and not packed, so a sprite
    // that needs the green key must say so here.
    pictures.push_back({"sprites/back.bmp", drawBack()});
    pictures.push_back({"sprites/backdrop.bmp", drawBackdrop(), true});
    pictures.push_back({"sprites/focus/tilegrid.bmp", drawBoardFocus(), true});
    pictures.push_back({"sprites/focus/ballrelease.bmp", drawRackFocus(), true});
    pictures.push_back({"sprites/focus/bonus.bmp", drawTrayFocus(), true});
    pictures.push_back({"sprites/focus/br.bmp", drawColumnMarker(), true});
    pictures.push_back({"sprites/deadrelease.bmp", drawLostColumn()});
    pictures.push_back({"sprites/gameover.bmp", drawGameOver(), true});
    pictures.push_back({"sprites/ach/cursor/0.bmp", drawPointer(), true});
}

// Minus balls come before plus balls in the list. Values and bonus kinds already count from 1, so
// unlike the tile kinds they go into the file names unchanged.
void addBallsAndBonuses(std::vector<Picture>& pictures) {
    for (int value = 1; value <= 4; ++value) {
        pictures.push_back(
            {"sprites/balls/m" + std::to_string(value) + ".bmp", drawBall(false, value), true});
    }
    for (int value = 1; value <= 4; ++value)
        pictures.push_back(
            {"sprites/balls/p" + std::to_string(value) + ".bmp", drawBall(true, value), true});
    for (int kind = 1; kind <= bonusKinds; ++kind)
        pictures.push_back({"sprites/bonuses/" + std::to_string(kind) + ".bmp", drawBonus(kind)});
}

void addMenuPictures(std::vector<Picture>& pictures) {
    pictures.push_back({"sprites/menu1.bmp", drawMenuBar(), true});
    pictures.push_back({"sprites/settings.bmp", drawSettings(), true});
    // The one packed entry: its file holds a gzipped BMP, hence both flags are given.
    pictures.push_back({"sprites/credits.vsk", drawCredits(), true, true});
    for (int level = 0; level < difficultyFaces; ++level) {
        pictures.push_back(
            {"sprites/settings/face" + std::to_string(level + 1) + ".bmp", drawFace(level)});
    }
    pictures.push_back({"sprites/settings/soundon.bmp", drawSoundSwitch(true)});
    pictures.push_back({"sprites/settings/soundoff.bmp", drawSoundSwitch(false)});
    pictures.push_back({"sprites/menuback.bmp", drawTitleScreen()});
}

} // namespace

std::vector<Picture> drawAllPictures() {
    std::vector<Picture> pictures;
    addFieldPictures(pictures);
    addBoardPictures(pictures);
    addBallsAndBonuses(pictures);
    addMenuPictures(pictures);
    return pictures;
}

void writePictures(const std::string& runDir, const std::vector<Picture>& pictures) {
    for (const Picture& picture : pictures) {
        const std::vector<std::uint8_t> bmp = encodeBmp(picture.raster);
        // Packing changes only the bytes on disk. The BMP inside is encoded the same way as for
        // the other pictures.
        writeFileBytes(runDir + "/" + picture.path, picture.packed ? gzipBytes(bmp) : bmp);
    }
}

void writeIconInclude(const std::string& path) {
    const Raster icon = drawIcon();
    std::string text =
        "// Drawn by vesk_gen: 32 x 32 pixels, red, green, blue, rows from the top.\n";
    // The longest entry, "255," with its closing zero, takes 5 characters.
    char number[8];
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const Rgb colour = icon.at(x, y);
            // The channels are widened to int, so they print as numbers through %d. Each value is
            // followed by a comma, the last one too, which a C array initialiser accepts. A 32 ×
            // 32 icon gives 3072 values, one picture row to a line.
            for (int channel : {colour.r, colour.g, colour.b}) {
                std::snprintf(number, sizeof number, "%d,", channel);
                text += number;
            }
        }
        text += '\n';
    }
    writeFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace art
