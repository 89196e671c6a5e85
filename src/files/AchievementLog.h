#pragma once

// "ach.vsk" collects one marker character per achievement reached, over every game played.
// Achievement n (1..7) has the marker achievementMarker(n).
char achievementMarker(int achievement);
void appendAchievement(int achievement);
