#include "files/AchievementLog.h"

#include "platform/FolderLock.h"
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
// empty log is no better than none; an existing log keeps what it had. Another copy of the game
// reaching an achievement at the same moment waits for the lock, so it never adds its marker to
// a log about to be removed; and even a new log takes its marker at its end, after anything
// another writer added.
void appendAchievement(int achievement) {
    const char marker = achievementMarker(achievement);
    if (marker == '\0')
        return;
    const platform::FolderLock lock;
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
