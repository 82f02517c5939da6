// Race-time text; see RaceTime.h.
#include "app/RaceTime.h"

#include <cmath>
#include <cstdint>

std::string FormatRaceTime(float seconds) {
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
    text += '.';
    text += std::to_string(ms);
    text += 's';
    return text;
}
