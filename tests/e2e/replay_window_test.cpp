// A run recording played in a real window: it opens at the recorded size and
// draws the recorded run (its first four seconds here; the headless tests
// check that a replay comes out as recorded to the last frame).
#include <gtest/gtest.h>

#include <fstream>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {

TEST_F(RealWindow, ARecordingReplaysInTheWindowAsItWasDriven) {
    const fs::path shot = folder.Path() / "replay.png";
    const ToolResult played = RunTool(display.Name(),
                                      {GameProgram().string(), "--replay",
                                       std::string(NITRO_TEST_DATA_DIR) + "/endless_keys_format1.nlrun",
                                       "--frames", "240", "--screenshot", shot.string()},
                                      Seconds(60));
    EXPECT_EQ(played.status, 0) << played.out;
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 10000u);  // a drawn road, not an empty frame
}

}  // namespace e2e
