#include "board/Point.h"

#include <cmath>

std::int32_t Point::distanceTo(std::int32_t toX, std::int32_t toY) const {
    // The squares are summed in 64 bits so that no pair of 32-bit positions can overflow.
    const std::int64_t dx = static_cast<std::int64_t>(toX) - x;
    const std::int64_t dy = static_cast<std::int64_t>(toY) - y;
    const double squared = static_cast<double>(dx * dx + dy * dy);
    return static_cast<std::int32_t>(std::sqrt(squared));
}
