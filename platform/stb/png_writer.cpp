// PNG output through stb_image_write; the only place that compiles it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/image.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgbaBottomUp) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (rgbaBottomUp.size() < stride * static_cast<std::size_t>(height)) return false;
    // PNG rows go top to bottom: start at the last row and step backwards.
    const std::uint8_t* lastRow = rgbaBottomUp.data() + stride * static_cast<std::size_t>(height - 1);
    return stbi_write_png(path.c_str(), width, height, 4, lastRow, -static_cast<int>(stride)) != 0;
}

}  // namespace engine
