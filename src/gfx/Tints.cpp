#include "gfx/Tints.h"

#include "gfx/Pixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A pixel with any channel above this counts as bright.
constexpr int kBrightLimit = 50;

// Red, green and blue as SDL_GetRGB reports them.
using Rgb = std::array<Uint8, 3>;

Rgb splitPixel(SDL_PixelFormat* format, std::uint32_t pixel) {
    Rgb c;
    SDL_GetRGB(pixel, format, &c[0], &c[1], &c[2]);
    return c;
}

Rgb readRgb(SDL_Surface* surface, int x, int y) {
    return splitPixel(surface->format, readPixel(surface, x, y));
}

void writeRgb(SDL_Surface* surface, int x, int y, const Rgb& c) {
    writePixel(surface, x, y, SDL_MapRGB(surface->format, c[0], c[1], c[2]));
}

bool isBright(const Rgb& c) {
    return c[0] > kBrightLimit || c[1] > kBrightLimit || c[2] > kBrightLimit;
}

// Channels wrap modulo 256, so an offset acts only through its low 8 bits.
Rgb lowBytes(int dR, int dG, int dB) {
    return {static_cast<Uint8>(dR), static_cast<Uint8>(dG), static_cast<Uint8>(dB)};
}

Rgb shifted(const Rgb& c, const Rgb& offsets) {
    return {static_cast<Uint8>(c[0] + offsets[0]), static_cast<Uint8>(c[1] + offsets[1]),
            static_cast<Uint8>(c[2] + offsets[2])};
}

// The part of `rect` that lies on the surface. Callers size their rectangles by the pictures
// they tint, and a picture taller or wider than the room left for it reaches past the edge.
SDL_Rect clippedToSurface(const SDL_Surface* surface, SDL_Rect rect) {
    const int left = std::max<int>(rect.x, 0), top = std::max<int>(rect.y, 0);
    const int right = std::min<int>(rect.x + rect.w, surface->w);
    const int bottom = std::min<int>(rect.y + rect.h, surface->h);
    if (right <= left || bottom <= top)
        return packRect(0, 0, 0, 0);
    return packRect(left, top, right - left, bottom - top);
}

// Row by row from the top, left to right: every pixel of the rectangle exactly once.
template <typename Visit> void forEachPixel(SDL_Rect rect, Visit visit) {
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            visit(x, y);
}

void tintPerPixel(SDL_Surface* surface, SDL_Rect rect, const Rgb& offsets, bool brightOnly) {
    forEachPixel(rect, [&](int x, int y) {
        const Rgb c = readRgb(surface, x, y);
        writeRgb(surface, x, y, brightOnly && !isBright(c) ? c : shifted(c, offsets));
    });
}

// ---------------------------------------------------------------------------------------------
// The 16-bit fast path. A ripple tints every bright pixel of the whole canvas on every frame,
// and two calls into SDL per pixel are far too slow for that. The result must still be exactly
// SDL_MapRGB(SDL_GetRGB(pixel) + offsets), and the classic library and the compatibility
// library over SDL2 widen 5- and 6-bit fields to 8 bits differently, so nothing here assumes a
// formula: each field value is decoded once by SDL_GetRGB and each 8-bit value encoded once by
// SDL_MapRGB, and the tint works on those tables.

// One colour channel of a 16-bit format: where its field sits and SDL's own translation
// between field values and 8-bit channel values.
struct Channel16 {
    Uint16 mask = 0;
    int shift = 0;
    int fields = 1;
    std::array<Uint8, 256> decoded{};  // field value -> 8-bit channel (SDL_GetRGB)
    std::array<Uint16, 256> encoded{}; // 8-bit channel -> field bits in place (SDL_MapRGB)
};

struct Layout16 {
    std::array<Uint32, 4> masks{}; // R, G, B, A of the format these tables describe
    bool usable = false;
    std::array<Channel16, 3> channels;
    std::array<int, 3> byPosition = {0, 1, 2}; // channel indices, lowest field first
    Uint16 colourBits = 0;                     // the bits that belong to red, green or blue
    Uint16 fixedBits = 0; // what SDL_MapRGB sets whatever the colour (the alpha mask)
    // The lowest field starts at bit 0 and has a multiple of four values, so the whole-table
    // fill can write each run of its values four entries to a 64-bit word.
    bool fillsByWords = false;
};

// A field must be one contiguous run of at most 8 bits that no other field overlaps, or the
// tables cannot describe the format.
bool describeChannel(Channel16& channel, Uint32 mask, int shift) {
    channel.mask = static_cast<Uint16>(mask);
    channel.shift = shift;
    channel.fields = static_cast<int>(mask >> shift) + 1;
    const bool contiguous = (channel.fields & (channel.fields - 1)) == 0 &&
                            mask == static_cast<Uint32>(channel.fields - 1) << shift;
    return mask <= 0xFFFF && contiguous && channel.fields <= 256;
}

void learnChannel(Channel16& channel, int index, SDL_PixelFormat* format) {
    for (int field = 0; field < channel.fields; ++field)
        channel.decoded[field] =
            splitPixel(format, static_cast<Uint32>(field) << channel.shift)[index];
    for (int value = 0; value < 256; ++value) {
        Rgb c{};
        c[index] = static_cast<Uint8>(value);
        channel.encoded[value] = SDL_MapRGB(format, c[0], c[1], c[2]) & channel.mask;
    }
}

Layout16 buildLayout16(SDL_PixelFormat* format) {
    Layout16 layout;
    layout.masks = {format->Rmask, format->Gmask, format->Bmask, format->Amask};
    const std::array<int, 3> shifts = {format->Rshift, format->Gshift, format->Bshift};
    layout.usable = format->BytesPerPixel == 2 && (format->Rmask & format->Gmask) == 0 &&
                    (format->Rmask & format->Bmask) == 0 && (format->Gmask & format->Bmask) == 0;
    for (int i = 0; i < 3 && layout.usable; ++i)
        layout.usable = describeChannel(layout.channels[i], layout.masks[i], shifts[i]);
    if (!layout.usable)
        return layout;
    for (int i = 0; i < 3; ++i)
        learnChannel(layout.channels[i], i, format);
    std::sort(layout.byPosition.begin(), layout.byPosition.end(),
              [&](int a, int b) { return shifts[a] < shifts[b]; });
    const Channel16& lowest = layout.channels[layout.byPosition[0]];
    layout.fillsByWords = lowest.shift == 0 && lowest.fields % 4 == 0;
    layout.colourBits = static_cast<Uint16>(format->Rmask | format->Gmask | format->Bmask);
    layout.fixedBits = SDL_MapRGB(format, 0, 0, 0) & ~layout.colourBits;
    return layout;
}

// The tables of the format seen last (the game tints only surfaces of one format), or null when
// the format has no fast path. Keyed by the masks, which decide SDL's translation entirely.
const Layout16* fastLayout(SDL_PixelFormat* format) {
    static Layout16 layout;
    static bool built = false;
    const std::array<Uint32, 4> masks = {format->Rmask, format->Gmask, format->Bmask,
                                         format->Amask};
    if (format->BytesPerPixel != 2)
        return nullptr;
    if (!built || layout.masks != masks) {
        layout = buildLayout16(format);
        built = true;
    }
    return layout.usable ? &layout : nullptr;
}

using FieldTable = std::array<Uint16, 256>;

// One call's recolouring of a 16-bit pixel, built per channel from the call's offsets.
struct Tint16 {
    const Layout16* layout;
    std::array<FieldTable, 3> changed; // field -> its bits after the offset
    std::array<FieldTable, 3> kept;    // field -> its bits re-encoded as they are
    std::array<FieldTable, 3> bright;  // field -> 0xFFFF if it makes the pixel change, else 0

    int field(int channel, Uint16 pixel) const {
        const Channel16& c = layout->channels[channel];
        return (pixel & c.mask) >> c.shift;
    }

    Uint16 apply(Uint16 pixel) const {
        const int r = field(0, pixel), g = field(1, pixel), b = field(2, pixel);
        const auto& bits = (bright[0][r] | bright[1][g] | bright[2][b]) ? changed : kept;
        return layout->fixedBits | bits[0][r] | bits[1][g] | bits[2][b];
    }
};

Tint16 makeTint16(const Layout16& layout, const Rgb& offsets, bool brightOnly) {
    Tint16 tint;
    tint.layout = &layout;
    for (int i = 0; i < 3; ++i) {
        const Channel16& channel = layout.channels[i];
        for (int field = 0; field < channel.fields; ++field) {
            const Uint8 value = channel.decoded[field];
            tint.changed[i][field] = channel.encoded[static_cast<Uint8>(value + offsets[i])];
            tint.kept[i][field] = channel.encoded[value];
            tint.bright[i][field] = !brightOnly || value > kBrightLimit ? 0xFFFF : 0;
        }
    }
    return tint;
}

// The entries of one run of the lowest field's values, the higher fields fixed: their bits
// (changed or kept) and whether they already make the pixel change. Four 16-bit entries are
// worked on at once in a 64-bit word, which no entry can carry into another.
void fillRun(Uint16* run, const Tint16& tint, int lowest, Uint16 bright, Uint16 changed,
             Uint16 kept) {
    constexpr std::uint64_t kFourLanes = 0x0001000100010001;
    const auto word = [](const Uint16* entries) {
        std::uint64_t w;
        std::memcpy(&w, entries, sizeof w);
        return w;
    };
    const int fields = tint.layout->channels[lowest].fields;
    const std::uint64_t runChanged = changed * kFourLanes, runKept = kept * kFourLanes;
    for (int i = 0; i < fields; i += 4) {
        std::uint64_t entries = runChanged | word(&tint.changed[lowest][i]);
        // Most runs have a bright higher channel already, and then every entry is changed:
        // skipping the choice there halves the cost of the whole fill.
        if (!bright) {
            const std::uint64_t change = word(&tint.bright[lowest][i]);
            entries = (entries & change) | ((runKept | word(&tint.kept[lowest][i])) & ~change);
        }
        std::memcpy(run + i, &entries, sizeof entries);
    }
}

// The whole tint as one table over all 65,536 pixel values. It is filled anew on every call
// (the ripple's offsets drift every frame) one run of the lowest field at a time, which costs
// a small part of what the pixel-by-pixel fill would.
void fillLookup(const Tint16& tint, std::array<Uint16, 65536>& lookup) {
    const Layout16& layout = *tint.layout;
    if (!layout.fillsByWords) {
        for (int value = 0; value < 65536; ++value)
            lookup[value] = tint.apply(static_cast<Uint16>(value));
        return;
    }
    const int lo = layout.byPosition[0], mid = layout.byPosition[1], hi = layout.byPosition[2];
    const Channel16 &high = layout.channels[hi], &middle = layout.channels[mid];
    for (int fh = 0; fh < high.fields; ++fh) {
        for (int fm = 0; fm < middle.fields; ++fm) {
            fillRun(&lookup[fh << high.shift | fm << middle.shift], tint, lo,
                    tint.bright[hi][fh] | tint.bright[mid][fm],
                    layout.fixedBits | tint.changed[hi][fh] | tint.changed[mid][fm],
                    layout.fixedBits | tint.kept[hi][fh] | tint.kept[mid][fm]);
        }
    }
    // Bits outside every colour field (an unused top bit, alpha) do not change the colour.
    if (layout.colourBits != 0xFFFF)
        for (int value = 0; value < 65536; ++value)
            lookup[value] = lookup[value & layout.colourBits];
}

// Each row four pixels at a time in a 64-bit word, then one by one at its end: a load and a
// store per four pixels leave the table look-ups as nearly the whole cost.
template <typename Recolour>
void recolourRows(SDL_Surface* surface, SDL_Rect rect, Recolour recolour) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        Uint8* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + rect.x * 2;
        int x = 0;
        for (; x + 4 <= rect.w; x += 4, p += 8) {
            std::uint64_t four;
            std::memcpy(&four, p, sizeof four);
            const auto lane = [&](int shift) {
                return std::uint64_t{recolour(static_cast<Uint16>(four >> shift))} << shift;
            };
            four = lane(0) | lane(16) | lane(32) | lane(48);
            std::memcpy(p, &four, sizeof four);
        }
        for (; x < rect.w; ++x, p += 2) {
            Uint16 pixel;
            std::memcpy(&pixel, p, sizeof pixel);
            pixel = recolour(pixel);
            std::memcpy(p, &pixel, sizeof pixel);
        }
    }
}

// Measured: from about this many pixels on, filling the whole table and looking every pixel up
// in it is cheaper than recolouring each pixel from the channel tables.
constexpr int kLookupMinPixels = 7000;

void tintRectangle(SDL_Surface* surface, SDL_Rect rect, const Rgb& offsets, bool brightOnly) {
    if (rect.w == 0 || rect.h == 0)
        return;
    const Layout16* layout = fastLayout(surface->format);
    if (layout == nullptr) {
        tintPerPixel(surface, rect, offsets, brightOnly);
        return;
    }
    const Tint16 tint = makeTint16(*layout, offsets, brightOnly);
    if (static_cast<long>(rect.w) * rect.h < kLookupMinPixels) {
        recolourRows(surface, rect, [&](Uint16 pixel) { return tint.apply(pixel); });
        return;
    }
    static std::array<Uint16, 65536> lookup;
    fillLookup(tint, lookup);
    recolourRows(surface, rect, [&](Uint16 pixel) { return lookup[pixel]; });
}

// ---------------------------------------------------------------------------------------------
// Rings

// 0, 3, ..., 357 degrees: the angle is a float advanced by adding 3, and turned into radians
// with a single-precision factor a hair below pi / 180, so the points land where they always
// have.
constexpr int kRingSteps = 120;

struct RingAngles {
    std::array<double, kRingSteps> cosines;
    std::array<double, kRingSteps> sines;
};

RingAngles ringAngles() {
    RingAngles angles;
    int step = 0;
    for (float degrees = 0.0f; degrees < 360.0f; degrees += 3.0f, ++step) {
        const float theta = degrees * 0.017453277f;
        angles.cosines[step] = std::cos(static_cast<double>(theta));
        angles.sines[step] = std::sin(static_cast<double>(theta));
    }
    return angles;
}

// The offset a ring of radius r adds with a channel offset d: d - (r mod d), so it cycles as
// the rings shrink. The full 32-bit offset counts here, not only its low byte.
Uint8 ringChannel(Uint8 channel, int d, int r) {
    if (d <= 0 || r <= 0)
        return channel;
    return static_cast<Uint8>(channel + static_cast<unsigned>(d - r % d));
}

} // namespace

void tintBrightRect(SDL_Surface* surface, SDL_Rect rect, int dR, int dG, int dB) {
    tintRectangle(surface, clippedToSurface(surface, rect), lowBytes(dR, dG, dB), true);
}

void tintRect(SDL_Surface* surface, SDL_Rect rect, int dR, int dG, int dB) {
    tintRectangle(surface, clippedToSurface(surface, rect), lowBytes(dR, dG, dB), false);
}

void tintBrightRectPerPixel(SDL_Surface* surface, SDL_Rect rect, int dR, int dG, int dB) {
    tintPerPixel(surface, clippedToSurface(surface, rect), lowBytes(dR, dG, dB), true);
}

void tintRectPerPixel(SDL_Surface* surface, SDL_Rect rect, int dR, int dG, int dB) {
    tintPerPixel(surface, clippedToSurface(surface, rect), lowBytes(dR, dG, dB), false);
}

void tintRings(SDL_Surface* surface, int cx, int cy, int radius, int dR, int dG, int dB) {
    if (radius < 0)
        return;
    const RingAngles angles = ringAngles();
    // Every step reads, changes and writes its pixel, even where neighbouring steps or other
    // rings land on the same one: small rings change their few pixels many times over.
    for (int r = radius; r >= 0; --r) {
        for (int step = 0; step < kRingSteps; ++step) {
            const int px = static_cast<int>(r * angles.cosines[step] + 0.5 + cx);
            const int py = static_cast<int>(r * angles.sines[step] + 0.5 + cy);
            if (!onSurface(surface, px, py))
                continue;
            const Rgb c = readRgb(surface, px, py);
            writeRgb(
                surface, px, py,
                {ringChannel(c[0], dR, r), ringChannel(c[1], dG, r), ringChannel(c[2], dB, r)});
        }
    }
}
