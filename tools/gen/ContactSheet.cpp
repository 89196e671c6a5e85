/*
 * Builds two PNG previews from the generated files: a labelled sheet of every picture, and a mock
 * game screen put together from the same sprites. writeContactSheet first replaces each raster
 * with what it reads back from runDir, so the previews show the files' contents, and the files
 * must therefore exist before it is called. The sheet then goes through layOut and checkered,
 * while composeBoard looks its sprites up by path.
 */
#include "ContactSheet.h"

#include "BmpEncoder.h"
#include "BoardGeometry.h"
#include "Compression.h"
#include "FileOutput.h"
#include "Palette.h"
#include "PixelFont.h"
#include "PngEncoder.h"
#include "ScreenArt.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace art {
namespace {

constexpr int sheetWidth = 1720;
constexpr int gap = 16;
constexpr int labelHeight = 16;
constexpr Rgb sheetColour{58, 60, 70};

// Matches the path exactly, and the result refers into `pictures`, so it lasts only as long as
// that vector is left unchanged. A sprite missing from the list throws, and nothing here catches
// it.
const Raster& find(const std::vector<Picture>& pictures, const std::string& path) {
    for (const Picture& picture : pictures)
        if (picture.path == path)
            return picture.raster;
    throw std::runtime_error("no picture " + path);
}

Raster checkered(const Picture& picture) {
    Raster shown = picture.raster;
    // Works on a copy, replacing key pixels with a grid of 4-pixel squares so that transparent
    // areas stand out. The sheet doubles the picture afterwards, which makes the squares 8 pixels
    // wide.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (picture.keyed && shown.at(x, y) == keyGreen)
                shown.set(x, y, (x / 4 + y / 4) % 2 ? Rgb{150, 150, 160} : Rgb{110, 110, 120});
    return shown;
}

// Points into the vector given to layOut; growing that vector afterwards would leave the pointer
// dangling.
struct Placement {
    const Picture* picture;
    int x;
    int y;
};

// Shelf packing: pictures left to right, a new shelf when the row is full.
std::vector<Placement> layOut(const std::vector<Picture>& pictures, int& height) {
    std::vector<Placement> placements;
    int x = gap, y = gap, shelf = 0;
    for (const Picture& picture : pictures) {
        // Pictures are shown at double size, and a narrow one still reserves the full width of its
        // label. A 17 × 17 ball needs 17 * 2 + 16 = 50 rows.
        const int w = std::max(picture.raster.width() * 2, font::textWidth(picture.path, 1));
        const int h = picture.raster.height() * 2 + labelHeight;
        if (x + w + gap > sheetWidth) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        placements.push_back({&picture, x, y});
        x += w + gap;
        // The tallest picture so far sets how far down the next shelf starts.
        shelf = std::max(shelf, h);
    }
    height = y + shelf + gap;
    return placements;
}

// The game's bar tint, on 24-bit colours: each channel shifted modulo 256.
void tint(Raster& frame, const Rect& rect, int dr, int dg, int db) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            const Rgb c = frame.at(x, y);
            // The cast to eight bits does the wrapping: with dr = -120 a red of 100 becomes -20,
            // stored as 236, and with db = 130 a blue of 200 becomes 330, stored as 74.
            frame.set(x, y,
                      {static_cast<std::uint8_t>(c.r + dr), static_cast<std::uint8_t>(c.g + dg),
                       static_cast<std::uint8_t>(c.b + db)});
        }
    }
}

// Each character names a sprite file, with d for the dead tile; a dot draws nothing, so the layers
// below show through as a hole. Every row needs at least boardCells characters.
void placeTiles(Raster& frame, const std::vector<Picture>& pictures) {
    using namespace geometry;
    // Every kind, dead tiles and holes; the last row repeats the kinds in another order.
    const char* layout[boardCells] = {"1234567", "56.7d1", "3d4412", "6.7125", "25.d36", "713654"};
    for (int row = 0; row < boardCells; ++row) {
        for (int column = 0; column < boardCells; ++column) {
            const char cell = layout[row][column];
            if (cell == '.')
                continue;
            const std::string name = cell == 'd' ? "dead" : std::string(1, cell);
            frame.blit(find(pictures, "sprites/squares/" + name + ".bmp"),
                       boardX + tileSize * column, boardY + tileSize * row, true);
        }
    }
}

void placeBallsAndTray(Raster& frame, const std::vector<Picture>& pictures) {
    const char* balls[] = {"p1", "m2", "p3", "m4", "m1", "p4", "p2", "m3"};
    // x 43 is the board's left edge at 20 plus the 23 pixels to a tile's lane. The first six balls
    // sit one per column with their bottoms at the board's top, 71 + 17 = 88; the last two go one
    // ball higher, at y 54, in the first two columns.
    for (int i = 0; i < 8; ++i)
        frame.blit(find(pictures, std::string("sprites/balls/") + balls[i] + ".bmp"),
                   43 + 59 * (i % 6), 71 - 17 * (i / 6), true);
    frame.blit(find(pictures, "sprites/balls/p2.bmp"), 43 + 59, 130, true);
    frame.blit(find(pictures, "sprites/balls/m3.bmp"), 43 + 59 * 3 + 20, 171, true);
    frame.fillRect({43 + 59 * 2, 88, 17, 4}, solidBlack); // the rack's selection bar
    frame.blit(find(pictures, "sprites/deadrelease.bmp"), 24 + 59 * 5, 0, false);
    // Listed one by one because the spacing is uneven: 65 pixels, but 64 between the third and
    // fourth.
    const int slotX[] = {9, 74, 139, 203, 268, 333};
    for (int slot = 0; slot < 6; ++slot)
        frame.blit(find(pictures, "sprites/bonuses/" + std::to_string(slot + 1) + ".bmp"),
                   slotX[slot], 497, false);
}

Raster composeBoard(const std::vector<Picture>& pictures) {
    using namespace geometry;
    // Layers go from back to front. The tints come after the balls and the backdrop because they
    // alter whatever pixels are already in the frame, and grido goes over the tiles that grid lies
    // under.
    Raster frame(windowWidth, windowHeight, solidBlack);
    frame.blit(find(pictures, "sprites/back.bmp"), 0, 0, false);
    frame.blit(find(pictures, "sprites/backdrop.bmp"), 0, 0, true);
    frame.blit(find(pictures, "sprites/grid.bmp"), boardX, boardY, true);
    placeTiles(frame, pictures);
    frame.blit(find(pictures, "sprites/grido.bmp"), boardX, boardY, true);
    placeBallsAndTray(frame, pictures);
    tint(frame, {79, 446, 150, 27}, -120, -21, 130); // progress at five eighths
    tint(frame, {14, 300, 6, 152}, -120, -21, 130);  // a score of about 2000
    tint(frame, {378, 300, 6, 152}, -120, -21, 130);
    frame.blit(find(pictures, "sprites/ach/cursor/0.bmp"), 250, 330, true);
    return frame;
}

// Reads the file, unpacks it if it is gzipped, and decodes it into picture.raster. A missing file,
// a damaged stream and a bitmap that decodeBmp refuses all give false.
bool readBack(const std::string& runDir, Picture& picture) {
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(runDir + "/" + picture.path, bytes))
        return false;
    std::vector<std::uint8_t> unpacked;
    if (picture.packed && !gunzipBytes(bytes, unpacked))
        return false;
    return decodeBmp(picture.packed ? unpacked : bytes, picture.raster);
}

} // namespace

// Takes the list by value, so swapping in the read-back rasters and adding the icons does not
// touch the caller's list. The first unreadable picture ends the call before either PNG is
// written.
bool writeContactSheet(const std::string& outDir, const std::string& runDir,
                       std::vector<Picture> pictures) {
    for (Picture& picture : pictures) {
        if (!readBack(runDir, picture)) {
            std::fprintf(stderr, "vesk_gen: cannot read back %s/%s\n", runDir.c_str(),
                         picture.path.c_str());
            return false;
        }
    }
    // The icons are added after the read-back loop, which would otherwise look for files under
    // these names, and before layOut, which keeps pointers into the vector.
    pictures.push_back({"window icon", drawIcon()});
    pictures.push_back({"small menu icon", drawSmallIcon()});
    int height = 0;
    const std::vector<Placement> placements = layOut(pictures, height);
    Raster sheet(sheetWidth, height, sheetColour);
    for (const Placement& placement : placements) {
        const Raster& raster = placement.picture->raster;
        sheet.blit(Raster::scaled(checkered(*placement.picture), 2), placement.x, placement.y,
                   false);
        font::drawText(sheet, placement.x, placement.y + raster.height() * 2 + 4,
                       placement.picture->path, palette::cream, 1);
    }
    writeFileBytes(outDir + "/contact.png", encodePng(sheet));
    writeFileBytes(outDir + "/board.png", encodePng(Raster::scaled(composeBoard(pictures), 2)));
    return true;
}

} // namespace art
