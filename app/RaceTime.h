// Race times as the league view and the results screen show them.
#pragma once

#include <string>
#include <string_view>

// The text ID of the mark between a race time's seconds and their
// thousandths in the player's language ("." in English, "," elsewhere).
inline constexpr std::string_view kDecimalMarkTextId = "DECIMAL_MARK";

// Minutes, ":", two-digit seconds, the decimal mark and three-digit
// thousandths, as a stopwatch reads: 65.25 gives "1:05.250" and 9.05 gives
// "0:09.050". The value is rounded to the nearest millisecond (halves away
// from zero) and whole hours are dropped. The colon already says it is a
// time, so no unit follows.
std::string FormatRaceTime(float seconds, std::string_view decimalMark = ".");
