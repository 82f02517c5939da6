// CPU mipmaps; see mip_chain.h.
#include "platform/mip_chain.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The taps of each of `to` smaller pixels reading `from` source pixels.
void AxisTaps(int from, int to, std::vector<MipTaps>& taps) {
    // assign sets every count back to 0 while reusing the vector's storage.
    taps.assign(static_cast<std::size_t>(to), MipTaps{});
    // Halving with rounding down makes a step of at most 3 (3 pixels to 1), so three taps are
    // enough. From 5 to 2 the step is 2.5: pixel 0 reads sources 0, 1, 2 with weights 0.4, 0.4,
    // 0.2, and pixel 1 reads 2, 3, 4 with 0.2, 0.4, 0.4.
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double begin = i * step, end = (i + 1) * step;
        MipTaps& t = taps[static_cast<std::size_t>(i)];
        t.first = static_cast<int>(std::floor(begin));
        for (int s = t.first; s < end && t.count < 3; ++s) {
            const double overlap = std::min<double>(end, s + 1) - std::max<double>(begin, s);
            t.weight[t.count++] = static_cast<float>(overlap / step);
        }
    }
}

}  // namespace

// `xs` and `ys` are scratch space that callers can reuse between levels. `rgba` must not view
// level.rgba, which is resized and overwritten here.
void HalveRgbaInto(std::span<const std::uint8_t> rgba, int width, int height, MipLevel& level,
                   std::vector<MipTaps>& xs, std::vector<MipTaps>& ys) {
    // A side that has reached 1 stays at 1 while the other goes on shrinking.
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
    // Bad dimensions or too little data yield a level of the computed size filled with transparent
    // black, and nothing is read from the source.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        std::fill(level.rgba.begin(), level.rgba.end(), std::uint8_t{0});
        return;
    }
    const auto row = static_cast<std::size_t>(width) * 4;
    std::uint8_t* out = level.rgba.data();
    if (width % 2 == 0 && height % 2 == 0) {
        // The common case, exactly: the rounded mean of each 2 × 2 block.
        for (int y = 0; y < level.height; ++y) {
            const std::uint8_t* a = rgba.data() + static_cast<std::size_t>(2 * y) * row;
            for (int x = 0; x < level.width; ++x, out += 4, a += 8) {
                const std::uint8_t* b = a + row;
                // Adding 2 before the division rounds to nearest: a sum of 6 gives 8 / 4 = 2,
                // where plain division would give 1.
                for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
            }
        }
        return;
    }
    // At least one side is odd here. An even side gets two taps of 0.5 and a side of 1 a single
    // tap of 1, so the same loop covers them.
    AxisTaps(width, level.width, xs);
    AxisTaps(height, level.height, ys);
    for (int y = 0; y < level.height; ++y) {
        const MipTaps& ty = ys[static_cast<std::size_t>(y)];
        for (int x = 0; x < level.width; ++x, out += 4) {
            const MipTaps& tx = xs[static_cast<std::size_t>(x)];
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < ty.count; ++j) {
                const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(ty.first + j) * row;
                for (int i = 0; i < tx.count; ++i) {
                    // The weights of each axis add up to 1, so their products do too and overall
                    // brightness is kept.
                    const float w = ty.weight[j] * tx.weight[i];
                    const std::uint8_t* p = src + static_cast<std::size_t>(tx.first + i) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += w * p[c];
                }
            }
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
}

MipLevel HalveRgba(std::span<const std::uint8_t> rgba, int width, int height) {
    MipLevel level;
    std::vector<MipTaps> xs, ys;
    HalveRgbaInto(rgba, width, height, level, xs, ys);
    return level;
}

// The levels are copied out because the span points into `maker`, which is destroyed on return.
std::vector<MipLevel> MipChainBelow(std::span<const std::uint8_t> rgba, int width, int height) {
    MipChainMaker maker;
    const std::span<const MipLevel> chain = maker.Below(rgba, width, height);
    return std::vector<MipLevel>(chain.begin(), chain.end());
}

// The result excludes the source image: 5 × 3 gives 2 × 1 and 1 × 1, while 1 × 1 gives an empty
// span. The span stays valid only until the next call or the maker's end.
std::span<const MipLevel> MipChainMaker::Below(std::span<const std::uint8_t> rgba, int width, int height) {
    std::size_t count = 0;
    while (width > 1 || height > 1) {
        // Levels beyond the ones in use keep their storage for a larger
        // texture later.
        if (count == levels_.size()) levels_.emplace_back();
        // Taken only after emplace_back, which may move the levels and invalidate earlier
        // references to them.
        const std::span<const std::uint8_t> source =
            count == 0 ? rgba : std::span<const std::uint8_t>(levels_[count - 1].rgba);
        MipLevel& next = levels_[count];
        HalveRgbaInto(source, width, height, next, xs_, ys_);
        width = next.width;
        height = next.height;
        ++count;
    }
    // Limited to `count`, since levels_ may still hold smaller levels from an earlier, larger
    // texture.
    return std::span<const MipLevel>(levels_.data(), count);
}

}  // namespace engine
