// The CPU mipmap chain: sizes down to 1 × 1 and area-weighted averages,
// for even and odd sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/mip_chain.h"

using namespace engine;

namespace {

// An image whose red channel is `values` (row by row), other channels fixed.
std::vector<std::uint8_t> RedImage(const std::vector<int>& values) {
    std::vector<std::uint8_t> rgba;
    // Values must lie within 0 to 255 to survive the cast. The other three channels differ from
    // one another, so a mix-up of channels shows.
    for (int v : values) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(v), 10, 200, 255});
    return rgba;
}

}  // namespace

TEST(MipChain, HalvingAveragesTheCoveredPixelsByArea) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> red;
        int outWidth, outHeight;
        std::vector<int> expected;
    };
    // Sizes halve rounding down, but never below 1. In the 5-wide case each output pixel covers
    // 2.5 source pixels, so the middle one counts half on each side: (0 + 0 + 125) / 2.5 = 50 and
    // (125 + 100 + 100) / 2.5 = 130. In the 3 × 3 case one pixel of 255 spreads over nine, giving
    // 28.
    const std::vector<Case> cases = {
        {"2 x 2 blocks, rounded", 4, 2, {0, 1, 100, 200, 2, 1, 100, 201}, 2, 1, {1, 150}},
        {"odd width: the middle pixel is shared", 3, 1, {0, 90, 180}, 1, 1, {90}},
        {"5 wide: a third of the middle each side", 5, 2, {0, 0, 250, 100, 100, 0, 0, 250, 100, 100}, 2, 1, {50, 130}},
        {"one pixel high stays one high", 4, 1, {10, 20, 30, 40}, 2, 1, {15, 35}},
        {"odd in both directions", 3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}, 1, 1, {28}},
    };
    for (const Case& c : cases) {
        const MipLevel level = HalveRgba(RedImage(c.red), c.width, c.height);
        EXPECT_EQ(level.width, c.outWidth) << c.what;
        EXPECT_EQ(level.height, c.outHeight) << c.what;
        // This stops the test on a wrong size, because the loop below indexes by the expected
        // count.
        ASSERT_EQ(level.rgba.size(), c.expected.size() * 4) << c.what;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // Red may round either way, but the constant channels must come out exact: weights
            // that do not add up to one would shift them.
            EXPECT_NEAR(level.rgba[i * 4], c.expected[i], 1) << c.what << ", pixel " << i;
            EXPECT_EQ(level.rgba[i * 4 + 1], 10) << c.what;
            EXPECT_EQ(level.rgba[i * 4 + 2], 200) << c.what;
            EXPECT_EQ(level.rgba[i * 4 + 3], 255) << c.what;
        }
    }
}

TEST(MipChain, TheChainRunsDownToOnePixelAndKeepsTheMean) {
    // 512 × 128 and an odd 6 × 5: every level as GL sizes them.
    const std::vector<MipLevel> wide = MipChainBelow(std::vector<std::uint8_t>(512 * 128 * 4, 77), 512, 128);
    // The source image is not part of the chain. Widths run 256, 128, 64, 32, 16, 8, 4, 2, 1,
    // which makes nine levels. The height reaches 1 at index 6 and stays there while the width
    // goes on halving.
    ASSERT_EQ(wide.size(), 9u);
    EXPECT_EQ(wide[0].width, 256);
    EXPECT_EQ(wide[0].height, 64);
    EXPECT_EQ(wide[6].width, 4);
    EXPECT_EQ(wide[6].height, 1);
    EXPECT_EQ(wide.back().width, 1);
    EXPECT_EQ(wide.back().height, 1);
    for (const MipLevel& level : wide) EXPECT_EQ(level.rgba[0], 77);

    std::vector<int> ramp;
    // The ramp ends at 29 * 8 = 232, so it fits a byte, and its mean is 14.5 * 8 = 116.
    for (int i = 0; i < 30; ++i) ramp.push_back(i * 8);
    const std::vector<MipLevel> odd = MipChainBelow(RedImage(ramp), 6, 5);
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0].width, 3);
    EXPECT_EQ(odd[0].height, 2);
    EXPECT_EQ(odd[1].width, 1);
    EXPECT_EQ(odd[1].height, 1);
    // The mean of the ramp (116) survives both steps.
    EXPECT_NEAR(odd[1].rgba[0], 116, 1);

    // A 1 × 1 image has nothing below it, so the chain is empty.
    EXPECT_TRUE(MipChainBelow(RedImage({5}), 1, 1).empty());
}

TEST(MipChain, AMakerReusedForOtherSizesGivesWhatAFreshChainGives) {
    // One maker, textures one after another (larger, smaller, odd, the
    // first again): each chain as if made anew, nothing left of the last.
    std::vector<int> ramp;
    // 37 shares no factor with 256, so all 91 values differ and a pixel taken from the wrong place
    // shows up.
    for (int i = 0; i < 13 * 7; ++i) ramp.push_back((i * 37) % 256);
    struct Image {
        std::vector<std::uint8_t> rgba;
        int width, height;
    };
    const std::vector<Image> images = {
        {std::vector<std::uint8_t>(64 * 32 * 4, 200), 64, 32},
        {RedImage(ramp), 13, 7},
        {std::vector<std::uint8_t>(8 * 8 * 4, 9), 8, 8},
        {std::vector<std::uint8_t>(64 * 32 * 4, 200), 64, 32},
        {RedImage({5}), 1, 1},
    };
    // The maker lives outside the loop on purpose, so that anything it keeps from one image could
    // spoil the next. The final 1 × 1 image must give no levels although earlier ones gave
    // several.
    MipChainMaker maker;
    for (const Image& image : images) {
        SCOPED_TRACE(std::to_string(image.width) + "x" + std::to_string(image.height));
        const std::vector<MipLevel> fresh = MipChainBelow(image.rgba, image.width, image.height);
        // A span owns nothing, so the levels are compared before the maker is asked for the next
        // chain.
        const std::span<const MipLevel> reused = maker.Below(image.rgba, image.width, image.height);
        ASSERT_EQ(reused.size(), fresh.size());
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_EQ(reused[i].width, fresh[i].width);
            EXPECT_EQ(reused[i].height, fresh[i].height);
            EXPECT_EQ(reused[i].rgba, fresh[i].rgba) << "level " << i + 1;
        }
    }
}
