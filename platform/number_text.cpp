// Shortest round-trip number text; see the header.
#include "platform/number_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {

std::string ShortestNumberTextByPrintf(float value) {
    char buffer[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        // "5e+01" reads back as 50 too, but the game writes "50".
        const bool exponent = std::string_view(buffer).find('e') != std::string_view::npos;
        if (std::strtof(buffer, nullptr) == value && (!exponent || digits == 9)) break;
    }
    return buffer;
}

std::string ShortestNumberText(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[48];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return ShortestNumberTextByPrintf(value);
#endif
}

}  // namespace engine
