#pragma once

// "ach.vsk" collects one marker character per achievement reached, over every game played.
// Achievement n (1..7) has the marker achievementMarker(n); any other number has none ('\0')
// and appends nothing.
char achievementMarker(int achievement);
void appendAchievement(int achievement);
