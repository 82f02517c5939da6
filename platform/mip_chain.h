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

// Where one smaller pixel reads along an axis: the first source pixel and
// the weights of the up to three it covers (more than two only for odd
// sizes), summing to 1.
struct MipTaps {
    int first = 0;
    float weight[3] = {0, 0, 0};
    int count = 0;
};

// Makes the chains of one texture after another in the same storage: once
// it has made one for a texture as large, making another allocates nothing.
// A renderer keeps one, so that a texture changed while the game runs (a
// glyph page that has just been given a letter) is uploaded again without
// touching the heap.
class MipChainMaker {
public:
    // The levels below the full image, as MipChainBelow gives them; they
    // stay valid until the next call.
    std::span<const MipLevel> Below(std::span<const std::uint8_t> rgba, int width, int height);

private:
    std::vector<MipLevel> levels_;  // the last chain made; its storage is reused
    std::vector<MipTaps> xs_, ys_;  // the taps of the level being made
};

// HalveRgba into `level`, reusing its storage and the taps' scratch.
void HalveRgbaInto(std::span<const std::uint8_t> rgba, int width, int height, MipLevel& level,
                   std::vector<MipTaps>& xs, std::vector<MipTaps>& ys);

}  // namespace engine
