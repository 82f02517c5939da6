// The smaller levels of a texture's mipmap chain, made on the CPU. Mesa's
// software renderer makes them with a shader it first has to compile, which
// cost more than a tenth of a second at the first texture of a run; a box
// filter here costs about a millisecond for a 512 × 512 texture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4
};

// The level below one of `width` × `height` RGBA pixels: half the size in
// each direction (rounded down, at least 1), each pixel the area-weighted
// average of the source pixels it covers (an odd size spreads a source
// pixel over two). Channels are averaged as stored, as GL's own
// glGenerateMipmap does.
MipLevel HalveRgba(std::span<const std::uint8_t> rgba, int width, int height);

// Every level below the full image, down to 1 × 1, in order.
std::vector<MipLevel> MipChainBelow(std::span<const std::uint8_t> rgba, int width, int height);

}  // namespace engine
