#include "files/HighScore.h"

#include "platform/Paths.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

const char* const scoreFile = "highscore.vsk";
// Written beside the score file first, then renamed over it, so a crash or a full disk
// never leaves a player without their old best.
const char* const pendingFile = "highscore.vsk.tmp";

// Reads a decimal number the way "%d" would (leading white space, optional sign, digits), but
// a number too large for 32 bits is clamped instead of being undefined. No number reads as 0.
int readNumber(std::FILE* file) {
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c))
        c = std::fgetc(file);
    const bool negative = c == '-';
    if (c == '-' || c == '+')
        c = std::fgetc(file);
    const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    while (c != EOF && std::isdigit(c) && magnitude <= limit) {
        magnitude = magnitude * 10 + (c - '0');
        c = std::fgetc(file);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int storedScore() {
    std::FILE* file = platform::openFile(scoreFile, "r");
    if (file == nullptr)
        return 0;
    const int best = readNumber(file);
    std::fclose(file);
    return best;
}

// True only when every byte reached the disk; a full disk shows up at the flush or the close.
bool writePendingScore(std::FILE* file, int score) {
    bool written = std::fprintf(file, "%i", score) > 0;
    written = std::fflush(file) == 0 && written;
    written = written && fsync(fileno(file)) == 0;
    return std::fclose(file) == 0 && written;
}

bool movePendingOverScore() {
    return std::rename(platform::mapPath(pendingFile).c_str(),
                       platform::mapPath(scoreFile).c_str()) == 0;
}

} // namespace

void saveHighScore(int score) {
    if (score <= storedScore())
        return;
    std::FILE* pending = platform::openFile(pendingFile, "w");
    if (pending == nullptr)
        return;
    if (!writePendingScore(pending, score) || !movePendingOverScore())
        platform::deleteFile(pendingFile);
}
