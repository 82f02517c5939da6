// The run in a window whose size changes while it plays: the picture fills
// the whole new window and the on-screen buttons move with its corners and
// still take clicks.
#include <algorithm>
#include <string>
#include <thread>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// Mean luminance and colours of a corner of the picture (a quarter of it).
Picture Corner(const Picture& p, bool right, bool top) {
    Picture c;
    c.width = p.width / 2;
    c.height = p.height / 2;
    const int x0 = right ? p.width - c.width : 0, y0 = top ? 0 : p.height - c.height;
    for (int y = y0; y < y0 + c.height; ++y) {
        const auto* row = &p.rgb[(static_cast<std::size_t>(y) * p.width + x0) * 3];
        c.rgb.insert(c.rgb.end(), row, row + static_cast<std::size_t>(c.width) * 3);
    }
    return c;
}

// Waits until the X server reports the window at this size.
bool WaitForWindowSize(GameWindow& game, int width, int height) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (game.WindowSize() == std::make_pair(width, height)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

using ResizedWindow = RealWindow;

TEST_F(ResizedWindow, ThePictureAndTheButtonsFollowTheNewSize) {
    ASSERT_TRUE(Start());
    const auto before = game->Locate("TurnRightButton");
    ASSERT_TRUE(before) << game->Transcript();

    // At the screen's corner, so that the whole larger window is on the screen.
    ASSERT_EQ(RunTool(game->Display(), {"xdotool", "windowmove", game->WindowId(), "0", "0"}).status, 0);
    ASSERT_EQ(RunTool(game->Display(), {"xdotool", "windowsize", game->WindowId(), "1280", "720"}).status, 0);
    ASSERT_TRUE(WaitForWindowSize(*game, 1280, 720));
    ASSERT_TRUE(game->Run("frames 20"));

    // The right turn button keeps its place at the lower right corner.
    const auto after = game->Locate("TurnRightButton");
    ASSERT_TRUE(after) << game->Transcript();
    EXPECT_GT(after->first, before->first) << "it moved right with the corner";
    EXPECT_GT(after->second, before->second) << "and down";
    EXPECT_LT(after->first, 1280);
    EXPECT_LT(after->second, 720);
    ASSERT_TRUE(game->Click(after->first, after->second));
    EXPECT_TRUE(game->WaitFor("PlayerCarLow.lane", "3", 5)) << game->Transcript();

    // Every corner of the larger window is drawn, not only the old size.
    const auto picture = game->Capture();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, 1280);
    ASSERT_EQ(picture->height, 720);
    for (const bool right : {false, true})
        for (const bool top : {false, true}) {
            SCOPED_TRACE(std::string(top ? "top " : "bottom ") + (right ? "right" : "left"));
            const Picture corner = Corner(*picture, right, top);
            EXPECT_GT(corner.DistinctColours(), 30u);
            EXPECT_GT(corner.MeanLuminance(), 20);
        }
}

// Without a window manager (a bare X server, a kiosk) F11 leaves the X window
// at its size while the game lays out and draws for the whole screen, so
// only the lower left part of the picture shows and the buttons at the top
// and the right are off the window. Enable once fullscreen resizes the
// window itself there.
TEST_F(ResizedWindow, DISABLED_F11FillsTheScreenWithoutAWindowManager) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(game->Key("F11"));
    EXPECT_TRUE(WaitForWindowSize(*game, 1280, 1360));
    ASSERT_TRUE(game->Key("F11"));
    EXPECT_TRUE(WaitForWindowSize(*game, game->Width(), game->Height()));
}

}  // namespace
}  // namespace e2e
