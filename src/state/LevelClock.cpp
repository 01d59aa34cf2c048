/*
 * Splits a float count of seconds into whole minutes and rounded seconds, and prints them as
 * two-digit text.
 */
#include "state/LevelClock.h"

#include <cmath>

namespace {
std::string twoDigits(int v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2) digits.insert(0, "0");
    return (v < 0 ? "-" : "") + digits;
}
} // namespace

std::string LevelClock::text() const { return twoDigits(minutes) + ":" + twoDigits(seconds); }

LevelClock readLevelClock(float totalSeconds) {
    LevelClock c;
    c.minutes = static_cast<int>(std::floor(totalSeconds / 60));
    // nearbyint rounds halves to even under the default rounding mode.
    c.seconds = static_cast<int>(std::nearbyint(std::fmod(totalSeconds, 60.0f)));
    // A remainder such as 59.7 rounds to 60; the carry makes 119.7 read 02:00 rather than 01:60.
    if (c.seconds == 60) {
        c.seconds = 0;
        c.minutes += 1;
    }
    return c;
}
