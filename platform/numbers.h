// Numbers typed by a person (command line flags, console lines): plain
// decimal only. No hexadecimal, no "inf" or "nan", no blanks around the
// digits, and nothing after them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {

// "2.5", "1e3", "-4" and the like, finite.
inline bool ParseDecimal(std::string_view text, double& out) {
    if (text.empty()) return false;
    double v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// A whole number in decimal that fits the type.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    T v{};
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}

// The most frames one request may run (a year and more at 60 frames a second).
inline constexpr std::int64_t kMaxFramesPerRequest = 2147483647;

}  // namespace engine
