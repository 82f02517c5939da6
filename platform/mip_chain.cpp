// CPU mipmaps; see mip_chain.h.
#include "platform/mip_chain.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The source pixels one target pixel covers along an axis, with weights
// summing to 1.
struct Taps {
    int first = 0;
    float weight[3] = {0, 0, 0};
    int count = 0;
};

std::vector<Taps> AxisTaps(int from, int to) {
    std::vector<Taps> taps(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step, end = (i + 1) * step;
        Taps& t = taps[static_cast<std::size_t>(i)];
        t.first = static_cast<int>(std::floor(begin));
        for (int s = t.first; s < end && t.count < 3; ++s) {
            const double overlap = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            t.weight[t.count++] = static_cast<float>(overlap / step);
        }
    }
    return taps;
}

}  // namespace

MipLevel HalveRgba(std::span<const std::uint8_t> rgba, int width, int height) {
    MipLevel level;
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return level;
    const std::vector<Taps> xs = AxisTaps(width, level.width), ys = AxisTaps(height, level.height);
    const bool even = width % 2 == 0 && height % 2 == 0;
    const auto row = static_cast<std::size_t>(width) * 4;
    std::uint8_t* out = level.rgba.data();
    for (int y = 0; y < level.height; ++y) {
        const Taps& ty = ys[static_cast<std::size_t>(y)];
        for (int x = 0; x < level.width; ++x, out += 4) {
            const Taps& tx = xs[static_cast<std::size_t>(x)];
            if (even) {
                // The common case, exactly: the rounded mean of a 2 × 2 block.
                const std::uint8_t* a = rgba.data() + static_cast<std::size_t>(ty.first) * row + tx.first * 4;
                const std::uint8_t* b = a + row;
                for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
                continue;
            }
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < ty.count; ++j) {
                const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(ty.first + j) * row;
                for (int i = 0; i < tx.count; ++i) {
                    const float w = ty.weight[j] * tx.weight[i];
                    const std::uint8_t* p = src + static_cast<std::size_t>(tx.first + i) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                }
            }
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
    return level;
}

std::vector<MipLevel> MipChainBelow(std::span<const std::uint8_t> rgba, int width, int height) {
    std::vector<MipLevel> chain;
    while (width > 1 || height > 1) {
        const std::span<const std::uint8_t> source = chain.empty() ? rgba : std::span<const std::uint8_t>(chain.back().rgba);
        MipLevel next = HalveRgba(source, width, height);
        width = next.width;
        height = next.height;
        chain.push_back(std::move(next));
    }
    return chain;
}

}  // namespace engine
