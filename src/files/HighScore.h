#pragma once

// "highscore.vsk" holds the best final score as a decimal number and nothing else.
// Replaces it when `score` beats it; an absent or unreadable file counts as 0.
void saveHighScore(int score);
