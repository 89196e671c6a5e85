#include "platform/WindowIconPixels.h"

#include "platform/WindowIcon.h"

namespace platform {

// A plain icon until the data generator draws the real one: a ring on a dark square.
const unsigned char* windowIconPixels() {
    static unsigned char pixels[iconSize * iconSize * 3];
    static bool drawn = false;
    if (!drawn) {
        for (int y = 0; y < iconSize; ++y) {
            for (int x = 0; x < iconSize; ++x) {
                const int dx = 2 * x - 31;
                const int dy = 2 * y - 31;
                const int d2 = dx * dx + dy * dy;
                const bool ring = d2 >= 18 * 18 && d2 < 26 * 26;
                unsigned char* p = pixels + (y * iconSize + x) * 3;
                p[0] = ring ? 240 : 24;
                p[1] = ring ? 200 : 28;
                p[2] = ring ? 40 : 60;
            }
        }
        drawn = true;
    }
    return pixels;
}

} // namespace platform
