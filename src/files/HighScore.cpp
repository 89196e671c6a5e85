#include "files/HighScore.h"

#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "platform/Storage.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

namespace {

const char* const scoreFile = "highscore.vsk";
// Written beside the score file first, then renamed over it, so a crash or a full disk
// never leaves a player without their old best. Only the copy of the game that holds the folder
// lock uses it, so no other copy removes or renames it half-written.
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

// The best score to beat, or nothing when the score file exists but must be left alone: one
// this player cannot read is not a score of 0, and one made read-only was made so on purpose.
std::optional<int> replaceableScore() {
    std::FILE* file = platform::openFile(scoreFile, "r");
    if (file == nullptr)
        return errno == ENOENT ? std::optional<int>(0) : std::nullopt;
    const int best = readNumber(file);
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    if (!read || !platform::isWritable(scoreFile))
        return std::nullopt;
    return best;
}

// True only when every byte reached the disk; a full disk shows up at the flush or the close.
bool writeNewFile(std::FILE* file, const std::string& text) {
    const bool written = std::fputs(text.c_str(), file) >= 0;
    const bool flushed = platform::flushToDisk(file);
    return std::fclose(file) == 0 && written && flushed;
}

enum class Pending { replaced, failed, unusable };

Pending replaceThroughPendingFile(const std::string& text) {
    // Left by a crash, or planted, whatever has the name would keep every later save on the
    // in-place path. unlink takes away a link, never what it points to, and leaves a folder be.
    platform::deleteFile(pendingFile);
    std::FILE* pending = platform::createFile(pendingFile);
    if (pending == nullptr)
        return Pending::unusable;
    // The replacement must look like the file it replaces, or the player finds their score file
    // suddenly owned by someone else or readable by all.
    if (!platform::takeOverOwnerAndMode(scoreFile, pending)) {
        std::fclose(pending);
        platform::deleteFile(pendingFile);
        return Pending::unusable;
    }
    if (writeNewFile(pending, text) && platform::replaceFile(pendingFile, scoreFile))
        return Pending::replaced;
    platform::deleteFile(pendingFile);
    return Pending::failed;
}

// Puts `text` over `old` in steps that each leave a readable score behind: first the new number
// right-aligned over the whole old text (white space before a number reads as that number), then
// the number alone at the start, the rest cut off. When the disk refuses the first step, the old
// text is put back. True when the file holds one whole text, new or old.
bool replaceText(int fd, const std::string& old, const std::string& text) {
    const std::size_t padding = old.size() > text.size() ? old.size() - text.size() : 0;
    if (!platform::writeFromStart(fd, std::string(padding, ' ') + text))
        return platform::writeFromStart(fd, old) && platform::cutFile(fd, old.size());
    if (padding == 0)
        return true;
    if (!platform::writeFromStart(fd, text))
        return false;
    return platform::cutFile(fd, text.size());
}

// Overwrites the score without a pending file.
void overwriteScore(int fd, const std::string& text) {
    const std::optional<std::string> old = platform::readWhole(fd);
    if (old && replaceText(fd, *old, text))
        platform::flushToDisk(fd);
}

// For a folder that takes no new files but holds a score file the player may write.
void writeInPlace(const std::string& text) {
    const int fd = platform::openDescriptor(scoreFile, "r+");
    if (fd >= 0) {
        overwriteScore(fd, text);
        platform::closeDescriptor(fd);
        return;
    }
    if (errno != ENOENT)
        return;
    std::FILE* created = platform::createFile(scoreFile);
    if (created != nullptr && !writeNewFile(created, text))
        platform::deleteFile(scoreFile);
}

} // namespace

// Two copies of the game ending together would both read the old best and the last to write
// would win, even with the worse score: the lock makes reading, comparing and writing one step.
void saveHighScore(int score) {
    const platform::FolderLock lock;
    const std::optional<int> best = replaceableScore();
    if (!best || score <= *best)
        return;
    const std::string text = std::to_string(score);
    if (replaceThroughPendingFile(text) == Pending::unusable)
        writeInPlace(text);
    platform::keepPlayerFile(scoreFile, platform::Keeping::largestNumber);
}
