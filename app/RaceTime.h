// Race times as the league view and the results screen show them.
#pragma once

#include <string>
#include <string_view>

// The text ID of the mark between a race time's seconds and their
// thousandths in the player's language ("." in English, "," elsewhere).
inline constexpr std::string_view kDecimalMarkTextId = "DECIMAL_MARK";

// Minutes, ":", two-digit seconds, the decimal mark, three-digit
// thousandths and "s": 65.25 gives "1:05.250s" and 9.05 gives "0:09.050s".
// The value is rounded to the nearest millisecond (halves away from zero)
// and whole hours are dropped.
std::string FormatRaceTime(float seconds, std::string_view decimalMark = ".");
