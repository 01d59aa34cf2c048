#pragma once
// The level clock of the city and maze modes, as minutes and seconds.
#include <string>

struct LevelClock {
    int minutes = 0;
    int seconds = 0;
    // "MM:SS" with at least two digits each; a negative part keeps its minus sign.
    std::string text() const;
    bool atZero() const { return minutes == 0 && seconds == 0; }
};

// minutes = floor(t / 60); seconds = (t modulo 60, sign of t) rounded to nearest,
// halves to even; 60 seconds carry into the minutes.
LevelClock readLevelClock(float totalSeconds);
