#pragma once

#include <cstdint>

// A pixel position. Every proximity test of the game uses the truncated integer distance.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    // The Euclidean distance to (toX, toY), truncated toward zero.
    std::int32_t distanceTo(std::int32_t toX, std::int32_t toY) const;

    // Whether distanceTo(toX, toY) < radius, without the square root: for a whole radius the
    // truncated distance is below it exactly when dx² + dy² < radius².
    bool isCloserThan(std::int32_t toX, std::int32_t toY, std::int32_t radius) const;
};
