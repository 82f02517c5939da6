// Race times as the league view and the results screen show them.
#pragma once

#include <string>

// Minutes, ":", two-digit seconds, ".", milliseconds, "s". The value is
// rounded to the nearest millisecond (halves away from zero); whole hours
// are dropped, and the milliseconds are written without leading zeros, so
// 65.25 gives "1:05.250s" and 9.05 gives "0:09.50s".
std::string FormatRaceTime(float seconds);
