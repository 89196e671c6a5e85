#include "files/AchievementLog.h"

#include "platform/Paths.h"
#include "platform/Storage.h"

#include <cstdio>

namespace {

// Fixed for good: logs written by earlier builds must keep their meaning.
constexpr char markers[] = "ABCDEFG";
constexpr int achievementCount = sizeof markers - 1;

const char* const logFile = "ach.vsk";

} // namespace

char achievementMarker(int achievement) {
    if (achievement < 1 || achievement > achievementCount)
        return '\0';
    return markers[achievement - 1];
}

// A log made here that cannot take its marker (the disk is full) is removed again, since an
// empty log is no better than none; an existing log keeps what it had.
void appendAchievement(int achievement) {
    const char marker = achievementMarker(achievement);
    if (marker == '\0')
        return;
    std::FILE* log = platform::createFile(logFile);
    const bool made = log != nullptr;
    if (!made)
        log = platform::openFile(logFile, "a");
    if (log == nullptr)
        return;
    const bool written = std::fputc(marker, log) != EOF;
    if (std::fclose(log) != 0 || !written) {
        if (made)
            platform::deleteFile(logFile);
        return;
    }
    platform::keepPlayerFile(logFile, platform::Keeping::appendedBytes);
}
