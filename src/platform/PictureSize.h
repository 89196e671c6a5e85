#pragma once

// The game's picture: the canvas every frame is composed on, the plain window that shows it
// and the backdrops the data generator draws. Everything else is placed in its pixels.
namespace platform {

constexpr int pictureWidth = 398;
constexpr int pictureHeight = 558;

} // namespace platform
