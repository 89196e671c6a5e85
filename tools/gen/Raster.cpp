/*
 * Holds the basic pixel operations that the drawings are built from, on one row-by-row vector.
 * Writes are clipped, either point by point in set or once for a whole rectangle, but at does not
 * check its position, so readers must stay inside the picture.
 */
#include "Raster.h"

#include <algorithm>

namespace art {

Raster::Raster(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Raster::set(int x, int y, Rgb colour) {
    if (inside(x, y))
        pixels_[index(x, y)] = colour;
}

void Raster::fill(Rgb colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Raster::fillRect(const Rect& rect, Rgb colour) {
    // A rectangle wholly outside or without size ends up with its end at or before its start, and
    // the loops do nothing.
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, width_);
    const int y1 = std::min(rect.y + rect.h, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            pixels_[index(x, y)] = colour;
}

void Raster::frameRect(const Rect& rect, Rgb colour) {
    fillRect({rect.x, rect.y, rect.w, 1}, colour);
    fillRect({rect.x, rect.y + rect.h - 1, rect.w, 1}, colour);
    fillRect({rect.x, rect.y, 1, rect.h}, colour);
    fillRect({rect.x + rect.w - 1, rect.y, 1, rect.h}, colour);
}

// Only exact key green is skipped; a shade one step away is copied. Clipping is left to set, so x
// and y may be negative.
void Raster::blit(const Raster& source, int x, int y, bool keyed) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const Rgb colour = source.at(sx, sy);
            if (!keyed || colour != keyGreen)
                set(x + sx, y + sy, colour);
        }
    }
}

Raster Raster::scaled(const Raster& source, int factor) {
    Raster result(source.width() * factor, source.height() * factor);
    // Whole-number division maps each block back to one source pixel: with factor 3, columns 0 to
    // 2 read column 0.
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            result.set(x, y, source.at(x / factor, y / factor));
    return result;
}

} // namespace art
