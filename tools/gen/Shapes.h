#pragma once

#include "Raster.h"

#include <utility>
#include <vector>

namespace art {

struct Point2 {
    double x = 0;
    double y = 0;
};

// Filled and outlined shapes, drawn without anti-aliasing: the balls read exact colours, and
// the pixel look is the game's style anyway. A pixel belongs to a shape when its centre does.
namespace shapes {

void disc(Raster& picture, double cx, double cy, double radius, Rgb colour);
void ring(Raster& picture, double cx, double cy, double inner, double outer, Rgb colour);
// A ring piece between two angles in degrees, clockwise from the right (y grows downward).
void arc(Raster& picture, double cx, double cy, double inner, double outer, double fromDegrees,
         double toDegrees, Rgb colour);
void roundRect(Raster& picture, const Rect& rect, int radius, Rgb colour);
void polygon(Raster& picture, const std::vector<Point2>& corners, Rgb colour);
// A straight stroke `width` pixels wide with round ends.
void line(Raster& picture, Point2 from, Point2 to, double width, Rgb colour);

// A raised box: `light` along the top and left edges, `dark` along the bottom and right,
// `depth` pixels deep, `face` inside.
void bevel(Raster& picture, const Rect& rect, int depth, Rgb light, Rgb face, Rgb dark);

// A sphere lit from the upper left: `shadow` at the rim, `face` in the middle, `shine` in the
// highlight.
void sphere(Raster& picture, double cx, double cy, double radius, Rgb shadow, Rgb face, Rgb shine);

// A vertical blend from `top` to `bottom` over `rect`.
void verticalGradient(Raster& picture, const Rect& rect, Rgb top, Rgb bottom);

} // namespace shapes
} // namespace art
