// Race-time text; see RaceTime.h.
#include "app/RaceTime.h"

#include <cmath>
#include <algorithm>
#include <cstdint>

std::string FormatRaceTime(float seconds, std::string_view decimalMark) {
    // Rounded in double so that a float such as 9.05f (9.0500002) lands on
    // the millisecond it stands for.
    const auto totalMs = static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0));
    // Components of the span, each keeping the sign of the whole (as a clock
    // would read a negative span), hours and days dropped.
    const std::int64_t ms = totalMs % 1000;
    const std::int64_t secs = (totalMs / 1000) % 60;
    const std::int64_t minutes = (totalMs / 60000) % 60;

    std::string text = std::to_string(minutes);
    text += ':';
    if (secs < 10) text += '0';
    text += std::to_string(secs);
    text += decimalMark;
    // Thousandths always in three digits: 50 ms is .050, not .50 (which
    // would read as half a second).
    const std::string thousandths = std::to_string(ms < 0 ? -ms : ms);
    text.append(3 - std::min<std::size_t>(3, thousandths.size()), '0');
    text += thousandths;
    text += 's';
    return text;
}
