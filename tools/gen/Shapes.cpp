/*
 * Turns geometric shapes into pixels by testing pixel centres. Most shapes pass a bounding box and
 * an inside test to fillWhere, which relies on forEachPixel to clip the box to the picture, so
 * shapes may hang over the edges. A disc is a ring without a hole, and a ring is an arc of the
 * full circle. The sphere calls forEachPixel itself because its colour changes from pixel to
 * pixel, while bevel and verticalGradient are built from plain filled rectangles.
 */
#include "Shapes.h"

#include "Colour.h"

#include <algorithm>
#include <cmath>

namespace art::shapes {
namespace {

constexpr double pi = 3.14159265358979323846;

// Calls `visit` with every pixel of the picture inside the box, and the pixel's centre.
template <typename Visit>
void forEachPixel(const Raster& picture, double left, double top, double right, double bottom,
                  Visit visit) {
    // Rounding outward may visit a few pixels too many but misses none, and the caller's test
    // decides. A box wholly off the picture ends up with its last index below its first, so
    // nothing is visited.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(picture.width() - 1, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(picture.height() - 1, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            visit(x, y, x + 0.5, y + 0.5);
}

// Paints `colour` on every pixel of the box whose centre `inside` accepts.
template <typename Inside>
void fillWhere(Raster& picture, double left, double top, double right, double bottom, Rgb colour,
               Inside inside) {
    forEachPixel(picture, left, top, right, bottom, [&](int x, int y, double cx, double cy) {
        if (inside(cx, cy))
            picture.set(x, y, colour);
    });
}

double angleOf(double dx, double dy) {
    // atan2 returns -180 to 180; negative results move up a turn, so straight up (0, -1) becomes
    // 270 instead of -90.
    double degrees = std::atan2(dy, dx) * 180.0 / pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

} // namespace

void disc(Raster& picture, double cx, double cy, double radius, Rgb colour) {
    // No distance is below -1, so nothing is cut out of the middle.
    ring(picture, cx, cy, -1.0, radius, colour);
}

void ring(Raster& picture, double cx, double cy, double inner, double outer, Rgb colour) {
    arc(picture, cx, cy, inner, outer, 0.0, 360.0, colour);
}

void arc(Raster& picture, double cx, double cy, double inner, double outer, double fromDegrees,
         double toDegrees, Rgb colour) {
    fillWhere(picture, cx - outer, cy - outer, cx + outer, cy + outer, colour,
              [&](double x, double y) {
                  const double distance = std::hypot(x - cx, y - cy);
                  if (distance > outer || distance < inner)
                      return false;
                  const double angle = angleOf(x - cx, y - cy);
                  // When the start is greater than the end, the arc passes through 0: from 350 to
                  // 10 accepts 355 and 5. Both bounds must lie within 0 to 360, the range angleOf
                  // returns.
                  return fromDegrees <= toDegrees ? angle >= fromDegrees && angle <= toDegrees
                                                  : angle >= fromDegrees || angle <= toDegrees;
              });
}

void roundRect(Raster& picture, const Rect& rect, int radius, Rgb colour) {
    // These bounds shrink the rectangle by the radius. The radius must not exceed half the width
    // or height, or std::clamp gets its limits in the wrong order.
    const double left = rect.x + radius;
    const double right = rect.x + rect.w - radius;
    const double top = rect.y + radius;
    const double bottom = rect.y + rect.h - radius;
    fillWhere(picture, rect.x, rect.y, rect.x + rect.w - 1, rect.y + rect.h - 1, colour,
              [&](double x, double y) {
                  const double nearestX = std::clamp(x, left, right);
                  const double nearestY = std::clamp(y, top, bottom);
                  // In a box at (1, 1) with radius 5, the corner pixel's centre is 6.36 from the
                  // nearest inner point and stays unpainted. The 0.01 keeps centres on the curve
                  // from being lost to rounding.
                  return std::hypot(x - nearestX, y - nearestY) <= radius + 0.01;
              });
}

void polygon(Raster& picture, const std::vector<Point2>& corners, Rgb colour) {
    // At least one corner is required, as the first one seeds the bounds.
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point2& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    fillWhere(picture, left, top, right, bottom, colour, [&](double x, double y) {
        bool inside = false; // even-odd crossing test
        // j trails i and starts at the last corner, so the outline closes by itself.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point2& a = corners[i];
            const Point2& b = corners[j];
            // The first condition skips horizontal edges, so the division never meets a zero
            // height. An odd number of edges to the right of the centre means it is inside.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    });
}

void line(Raster& picture, Point2 from, Point2 to, double width, Rgb colour) {
    const double half = width / 2.0;
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    // The tiny floor avoids dividing by zero when both ends coincide; the stroke is then a dot.
    const double lengthSquared = std::max(dx * dx + dy * dy, 1e-9);
    fillWhere(picture, std::min(from.x, to.x) - half, std::min(from.y, to.y) - half,
              std::max(from.x, to.x) + half, std::max(from.y, to.y) + half, colour,
              [&](double x, double y) {
                  // t is the nearest point along the stroke, and clamping it to the ends is what
                  // rounds them.
                  const double t =
                      std::clamp(((x - from.x) * dx + (y - from.y) * dy) / lengthSquared, 0.0, 1.0);
                  return std::hypot(x - (from.x + t * dx), y - (from.y + t * dy)) <= half;
              });
}

void bevel(Raster& picture, const Rect& rect, int depth, Rgb light, Rgb face, Rgb dark) {
    picture.fillRect(rect, face);
    for (int i = 0; i < depth; ++i) {
        picture.fillRect({rect.x + i, rect.y + i, rect.w - 2 * i, 1}, light);
        picture.fillRect({rect.x + i, rect.y + i, 1, rect.h - 2 * i}, light);
        // Dark comes after light, so it takes the shared corner pixels at the top right and bottom
        // left.
        picture.fillRect({rect.x + i, rect.y + rect.h - 1 - i, rect.w - 2 * i, 1}, dark);
        picture.fillRect({rect.x + rect.w - 1 - i, rect.y + i, 1, rect.h - 2 * i}, dark);
    }
}

void sphere(Raster& picture, double cx, double cy, double radius, Rgb shadow, Rgb face, Rgb shine) {
    forEachPixel(picture, cx - radius, cy - radius, cx + radius, cy + radius,
                 [&](int x, int y, double px, double py) {
                     const double nx = (px - cx) / radius;
                     const double ny = (py - cy) / radius;
                     const double rim = nx * nx + ny * ny;
                     if (rim > 1.0)
                         return;
                     // Light from the upper left and a little in front.
                     const double nz = std::sqrt(1.0 - rim);
                     // At the centre only nz counts, giving 0.62: plain face colour with almost no
                     // shine. The high power confines the gleam to where `lit` is close to 1.
                     const double lit = std::clamp(-0.5 * nx - 0.6 * ny + 0.62 * nz, 0.0, 1.0);
                     const double gleam = std::pow(lit, 14.0);
                     const Rgb body = lit < 0.55 ? mix(shadow, face, lit / 0.55) : face;
                     picture.set(x, y, mix(body, shine, std::min(1.0, gleam * 1.6)));
                 });
}

void verticalGradient(Raster& picture, const Rect& rect, Rgb top, Rgb bottom) {
    for (int row = 0; row < rect.h; ++row) {
        // Dividing by h - 1 makes the last row exactly `bottom`; a single row takes `top`.
        const double t = rect.h > 1 ? static_cast<double>(row) / (rect.h - 1) : 0.0;
        picture.fillRect({rect.x, rect.y + row, rect.w, 1}, mix(top, bottom, t));
    }
}

} // namespace art::shapes
