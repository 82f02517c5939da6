// An endless run played with the mouse alone in the real window: the
// on-screen turn buttons, the nitro button, the pause and continue buttons
// and the pause window's music and sound switches, found where the game
// reports them on screen.
#include <fstream>
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using MouseOnlyRun = RealWindow;

// Each click is checked against the lane the previous one left, so the order of the steps matters
// and the run has to begin in lane 2.
TEST_F(MouseOnlyRun, TurnButtonsChangeOneLanePerClick) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(game->Print("PlayerCarLow.lane"), "2") << game->Transcript();
    struct Step {
        const char* button;
        const char* lane;
    };
    // Starting from 2, the lanes go 1, 0, 0, 1, 2. The third left click comes at lane 0 and must
    // leave the car there.
    const Step steps[] = {{"TurnLeftButton", "1"}, {"TurnLeftButton", "0"}, {"TurnLeftButton", "0"},
                          {"TurnRightButton", "1"}, {"TurnRightButton", "2"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to lane " + s.lane);
        ASSERT_TRUE(game->ClickObject(s.button)) << game->Transcript();
        // For the click at the edge the lane already reads 0, so WaitFor could succeed at once.
        // These frames give a wrong move time to show first.
        ASSERT_TRUE(game->Run("frames 10"));
        EXPECT_TRUE(game->WaitFor("PlayerCarLow.lane", s.lane, 5)) << game->Transcript();
    }
}

// The press, the move and the release are sent as separate xdotool calls, with frames run between
// them so that the game can see each stage by itself.
TEST_F(MouseOnlyRun, APressDraggedOffATurnButtonChangesNoLane) {
    ASSERT_TRUE(Start());
    const auto button = game->Locate("TurnRightButton");
    ASSERT_TRUE(button) << game->Transcript();
    const std::string x = std::to_string(button->first), y = std::to_string(button->second);
    // The release point is the middle of the window, 480,270 at the default 960 by 540.
    const std::string away = std::to_string(game->Width() / 2), middle = std::to_string(game->Height() / 2);
    ASSERT_EQ(RunTool(game->Display(), {"xdotool", "mousemove", "--window", game->WindowId(), x, y,
                                        "mousedown", "1"})
                  .status,
              0);
    ASSERT_TRUE(game->Run("frames 10"));
    ASSERT_EQ(RunTool(game->Display(), {"xdotool", "mousemove", "--window", game->WindowId(), away, middle})
                  .status,
              0);
    ASSERT_TRUE(game->Run("frames 10"));
    ASSERT_EQ(RunTool(game->Display(), {"xdotool", "mouseup", "1"}).status, 0);
    // No change is expected, so there is no new value to wait for. The lane is read once, after
    // enough frames for a late turn to appear.
    ASSERT_TRUE(game->Run("frames 20"));
    EXPECT_EQ(game->Print("PlayerCarLow.lane"), "2") << game->Transcript();
}

TEST_F(MouseOnlyRun, NitroButtonFiresAFullTank) {
    ASSERT_TRUE(Start());
    // Four overtakes are called from the console, so filling the tank does not depend on traffic.
    // The level must read 500 before the button is clicked.
    ASSERT_TRUE(game->Run("call Game.Overtake\ncall Game.Overtake\ncall Game.Overtake\ncall Game.Overtake"));
    ASSERT_TRUE(game->WaitFor("PlayerCarLow.nitroLevel", "500", 5)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 5"));
    ASSERT_TRUE(game->ClickObject("NitroButton")) << game->Transcript();
    EXPECT_TRUE(game->WaitFor("PlayerCarLow.nitroActive", "true", 5)) << game->Transcript();
}

TEST_F(MouseOnlyRun, PauseButtonPausesAndContinueResumes) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(game->ClickObject("PauseButton")) << game->Transcript();
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "true", 5)) << game->Transcript();
    // The position is kept as printed text and used twice: it must be identical after 20 paused
    // frames and different after 20 frames of the resumed run.
    const auto z = game->Print("Game.playerZ");
    ASSERT_TRUE(game->Run("frames 20"));
    EXPECT_EQ(game->Print("Game.playerZ"), z) << "the world stands still";

    ASSERT_TRUE(game->ClickObject("ContinueButton")) << game->Transcript();
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "false", 5)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 20"));
    EXPECT_NE(game->Print("Game.playerZ"), z) << "the run goes on";
    // And the pause button works a second time.
    ASSERT_TRUE(game->ClickObject("PauseButton")) << game->Transcript();
    EXPECT_TRUE(game->WaitFor("X.gamePaused", "true", 5)) << game->Transcript();
}

TEST_F(MouseOnlyRun, ThePauseWindowsSwitchesStoreMusicAndSoundsAtOnce) {
    ASSERT_TRUE(Start());
    // Both settings must start on, because the first click on each switch is expected to store 0.
    ASSERT_EQ(game->Print("X.music"), "true") << game->Transcript();
    ASSERT_EQ(game->Print("X.sounds"), "true");
    ASSERT_TRUE(game->ClickObject("PauseButton")) << game->Transcript();
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "true", 5)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 15"));  // the window has popped up

    struct Step {
        const char* button;
        const char* key;
        const char* stored;
    };
    // Each switch is turned both off and on again. The sequence ends with music at 0 and sounds at
    // 1, two different values that the next start has to read back.
    const Step steps[] = {{"MusicToggle", "music", "0"},
                          {"SoundToggle", "sounds", "0"},
                          {"SoundToggle", "sounds", "1"},
                          {"MusicToggle", "music", "1"},
                          {"MusicToggle", "music", "0"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + s.stored);
        ASSERT_TRUE(game->ClickObject(s.button)) << game->Transcript();
        ASSERT_TRUE(game->Run("frames 5"));
        // The preference is read while the pause window is still open, so a switch that stored its
        // value only on closing or quitting would fail here.
        EXPECT_EQ(game->Pref(s.key), s.stored) << game->Transcript();
    }
    EXPECT_EQ(game->Print("X.gamePaused"), "true") << "the switches leave the window up";

    // The next start of the game keeps the music off.
    game->Send("quit");
    // The first program must have ended before another one opens the same data folder. A timeout
    // gives nullopt, which also differs from 0 and fails.
    ASSERT_EQ(game->WaitForExit(), 0) << game->Transcript();
    const fs::path script = folder.Path() / "read_settings.txt";
    std::ofstream(script) << "print X.music\nprint X.sounds\n";
    // A new process on the same data folder can know these settings only from what was stored. It
    // runs headless, and RunTool ends it if it outlasts the time limit.
    const ToolResult next = RunTool(display.Name(), {GameProgram().string(), "--headless", "--frames", "2", "--data-dir",
                                                     game->DataDir().string(), "--script", script.string()});
    // The newline in the searched text ties the match to the end of the printed value.
    EXPECT_NE(next.out.find("X.music = false\n"), std::string::npos) << next.out;
    EXPECT_NE(next.out.find("X.sounds = true\n"), std::string::npos) << next.out;
}

// The pause window covers only the middle of the screen; the dimming over
// the whole run keeps clicks from the turn buttons beside it, as the
// keyboard's lane keys are ignored while paused.
TEST_F(MouseOnlyRun, TurnButtonsDoNothingWhileThePauseWindowIsUp) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(game->ClickObject("PauseButton")) << game->Transcript();
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "true", 5)) << game->Transcript();
    ASSERT_TRUE(game->ClickObject("TurnLeftButton"));
    ASSERT_TRUE(game->Run("frames 10"));
    // The run starts in lane 2, so a left click that got through would show 1 here.
    EXPECT_EQ(game->Print("PlayerCarLow.lane"), "2");
}

}  // namespace
}  // namespace e2e
