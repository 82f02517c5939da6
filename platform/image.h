// Images: writing RGBA pixels to PNG files (screenshots, test output).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// RGBA pixels, width × height × 4 bytes, rows from bottom to top (as GL
// reads them back). Returns false (and writes nothing useful) on failure.
bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgbaBottomUp);

}  // namespace engine
