#include "board/Point.h"

#include <cmath>

std::int32_t Point::distanceTo(std::int32_t toX, std::int32_t toY) const {
    // The squares are summed in 64 bits so that no pair of 32-bit positions can overflow.
    const std::int64_t dx = static_cast<std::int64_t>(toX) - x;
    const std::int64_t dy = static_cast<std::int64_t>(toY) - y;
    const double squared = static_cast<double>(dx * dx + dy * dy);
    return static_cast<std::int32_t>(std::sqrt(squared));
}

bool Point::isCloserThan(std::int32_t toX, std::int32_t toY, std::int32_t radius) const {
    const std::int64_t dx = static_cast<std::int64_t>(toX) - x;
    const std::int64_t dy = static_cast<std::int64_t>(toY) - y;
    // A side as long as the radius settles it, and keeps the squares far from overflowing.
    if (dx <= -radius || dx >= radius || dy <= -radius || dy >= radius)
        return false;
    return dx * dx + dy * dy < static_cast<std::int64_t>(radius) * radius;
}
