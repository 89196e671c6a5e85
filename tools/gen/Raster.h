#pragma once

#include <cstdint>
#include <vector>

namespace art {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// The transparent colour of every keyed sprite and the one colour a ball cannot pass.
constexpr Rgb keyGreen{0, 255, 0};
constexpr Rgb solidBlack{0, 0, 0};

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// A picture being drawn: 24-bit colours, rows from the top. Every write outside the picture is
// dropped, so shapes may hang over the edges.
class Raster {
  public:
    Raster(int width, int height, Rgb fill = keyGreen);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgb at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, Rgb colour);
    void fill(Rgb colour);
    void fillRect(const Rect& rect, Rgb colour);
    // A one-pixel outline just inside `rect`.
    void frameRect(const Rect& rect, Rgb colour);

    // Copies `source` with its top-left corner at (x, y); with `keyed`, its pure green pixels
    // are skipped, the way SDL blits a sprite with the green colour key.
    void blit(const Raster& source, int x, int y, bool keyed);
    // `source` enlarged by a whole factor, each pixel becoming a square.
    static Raster scaled(const Raster& source, int factor);

  private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

} // namespace art
