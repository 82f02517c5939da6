// Numbers as the game writes them in texts: the shortest form that reads
// back as the same float ("50", "17.5", "0.1"). Where the standard library
// has no floating-point to_chars (the web toolchain's), the shortest of
// "%.1g" to "%.9g" that reads back the same (without an exponent) is used.
#pragma once

#include <string>

namespace engine {

std::string ShortestNumberText(float value);
// The printf form on its own, so the desktop tests check it against to_chars.
std::string ShortestNumberTextByPrintf(float value);

}  // namespace engine
