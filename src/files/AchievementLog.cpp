#include "files/AchievementLog.h"

#include "platform/Paths.h"
#include "platform/Storage.h"

#include <cstdio>

namespace {

// Fixed for good: logs written by earlier builds must keep their meaning.
constexpr char markers[] = "ABCDEFG";
constexpr int achievementCount = sizeof markers - 1;

} // namespace

char achievementMarker(int achievement) {
    if (achievement < 1 || achievement > achievementCount)
        return '\0';
    return markers[achievement - 1];
}

void appendAchievement(int achievement) {
    const char marker = achievementMarker(achievement);
    if (marker == '\0')
        return;
    std::FILE* log = platform::openFile("ach.vsk", "a");
    if (log == nullptr)
        return;
    std::fputc(marker, log);
    std::fclose(log);
    platform::storePlayerFiles();
}
