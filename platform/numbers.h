// Numbers typed by a person (command line flags, console lines): plain
// decimal only. No hexadecimal, no "inf" or "nan", no blanks around the
// digits, and nothing after them.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace engine {

// The decimal form checked by hand (sign, digits with at most one point, an
// exponent), then read by strtod: for libraries whose from_chars reads no
// floating point (the web toolchain's). Same answers as ParseDecimal.
inline bool ParseDecimalByHand(std::string_view text, double& out) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;  // no '+': a person's "+5" is refused, as from_chars does
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') ++digits;
        else if (text[i] == '.' && !point) point = true;
        else break;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        std::size_t exponentDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != text.size()) return false;
    const std::string copy(text);
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

// "2.5", "1e3", "-4" and the like, finite.
inline bool ParseDecimal(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
    if (text.empty()) return false;
    double v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
#else
    return ParseDecimalByHand(text, out);
#endif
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
