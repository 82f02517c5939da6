// An endless run in the real window, played with the keyboard: the first
// picture and the F12 screenshot, lane changes with the arrow keys and A/D,
// a held key that changes one lane only, nitro with Space or Up, pausing with
// Escape (the picture darkens and the world stands still) and resuming with
// Escape or the continue button, and the pause when the window loses the
// keyboard focus.
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

// Width and height from a PNG file's header (the first chunk, uncompressed).
std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(24, '\0');
    if (!in.read(head.data(), 24) || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto word = [&](int at) {
        int v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return std::make_pair(word(16), word(20));
}

using KeyboardRun = RealWindow;

TEST_F(KeyboardRun, TheFirstFramesShowARoadSceneAndF12SavesIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(game->Run("frames 30")) << game->Transcript();
    const auto picture = game->Capture();
    ASSERT_TRUE(picture) << "xwd could not read the window";
    EXPECT_EQ(picture->width, game->Width());
    EXPECT_EQ(picture->height, game->Height());
    // A road, a car, the sky and the interface: many colours, neither black nor white.
    EXPECT_GT(picture->DistinctColours(), 200u);
    EXPECT_GT(picture->MeanLuminance(), 20);
    EXPECT_LT(picture->MeanLuminance(), 235);

    const auto shot = game->Screenshot();
    ASSERT_TRUE(shot) << "no screenshot in the pictures folder\n" << game->Transcript();
    EXPECT_EQ(PngSize(*shot), std::make_pair(game->Width(), game->Height())) << *shot;
    // A picture of one colour packs into a few kilobytes; a drawn scene does not.
    EXPECT_GT(fs::file_size(*shot), 30'000u) << *shot;
    EXPECT_EQ(game->Print("Game.gameOver"), "false") << "F12 is no key of the game";
}

TEST_F(KeyboardRun, EachArrowOrLetterPressChangesOneLane) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(game->Print("PlayerCarLow.lane"), "2") << game->Transcript();
    struct Step {
        const char* key;
        const char* lane;  // after the press
    };
    // Lanes 0 to 4; a press toward the edge from an outer lane is refused.
    const Step steps[] = {{"Right", "3"}, {"Right", "4"}, {"Right", "4"}, {"Left", "3"}, {"a", "2"},
                          {"a", "1"},     {"Left", "0"},  {"Left", "0"},  {"d", "1"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " to lane " + s.lane);
        ASSERT_TRUE(game->Key(s.key));
        // Let the press and the lane move reach the game, then read the lane.
        ASSERT_TRUE(game->Run("frames 10"));
        EXPECT_TRUE(game->WaitFor("PlayerCarLow.lane", s.lane, 5)) << game->Transcript();
    }
}

TEST_F(KeyboardRun, AHeldKeyChangesOneLaneOnly) {
    ASSERT_TRUE(Start());
    ASSERT_EQ(game->Print("PlayerCarLow.lane"), "2") << game->Transcript();
    ASSERT_TRUE(game->KeyDown("Right"));
    // Held for a second of the game's frames: long enough for the keyboard's repeats.
    ASSERT_TRUE(game->Run("seconds 1"));
    ASSERT_TRUE(game->KeyUp("Right"));
    ASSERT_TRUE(game->Run("frames 10"));
    EXPECT_EQ(game->Print("PlayerCarLow.lane"), "3") << game->Transcript();
}

TEST_F(KeyboardRun, SpaceOrUpFiresNitroOnlyWithAFullTank) {
    ASSERT_TRUE(Start());
    // One overtake: a tenth of the tank, and no nitro button yet.
    ASSERT_TRUE(game->Run("call Game.Overtake"));
    ASSERT_TRUE(game->Key("space"));
    ASSERT_TRUE(game->Run("frames 10"));
    EXPECT_EQ(game->Print("PlayerCarLow.nitroActive"), "false") << game->Transcript();
    EXPECT_FALSE(game->Locate("NitroButton")) << "the nitro button shows only with a full tank";

    for (const char* key : {"space", "Up"}) {
        SCOPED_TRACE(key);
        // Overtakes fill it: four in a row while the combo lasts, more when
        // it ran out meanwhile on a busy machine (each adds at least 50).
        for (int i = 0; i < 10 && game->Print("PlayerCarLow.nitroLevel") != "500"; ++i)
            ASSERT_TRUE(game->Run("call Game.Overtake"));
        ASSERT_EQ(game->Print("PlayerCarLow.nitroLevel"), "500") << game->Transcript();
        ASSERT_TRUE(game->Run("frames 5"));
        EXPECT_TRUE(game->Locate("NitroButton")) << game->Transcript();
        ASSERT_TRUE(game->Key(key));
        EXPECT_TRUE(game->WaitFor("PlayerCarLow.nitroActive", "true", 5)) << game->Transcript();
        // A full tank burns for three to five seconds of game time, then the burn ends.
        EXPECT_TRUE(game->WaitFor("PlayerCarLow.nitroActive", "false", 20)) << game->Transcript();
        EXPECT_FALSE(game->Locate("NitroButton")) << "an empty tank hides the button again";
    }
}

TEST_F(KeyboardRun, EscapePausesTheRunAndDarkensThePictureUntilResumed) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(game->Run("frames 20"));
    const auto running = game->Capture();
    ASSERT_TRUE(running);

    ASSERT_TRUE(game->Key("Escape"));
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "true", 5)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 20"));  // the window has faded in
    const auto paused = game->Capture();
    ASSERT_TRUE(paused);
    EXPECT_LT(paused->MeanLuminance(), running->MeanLuminance() * 0.85)
        << "running " << running->MeanLuminance() << ", paused " << paused->MeanLuminance();
    EXPECT_TRUE(game->Locate("ContinueButton")) << game->Transcript();
    // Time stands still: the car does not move while the window is up.
    const auto z = game->Print("Game.playerZ");
    ASSERT_TRUE(game->Run("frames 30"));
    EXPECT_EQ(game->Print("Game.playerZ"), z);
    // A lane press reaches no car while paused.
    ASSERT_TRUE(game->Key("Right"));
    ASSERT_TRUE(game->Run("frames 10"));
    EXPECT_EQ(game->Print("PlayerCarLow.lane"), "2");

    // Escape again resumes; the same press does not open the window again.
    ASSERT_TRUE(game->Key("Escape"));
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "false", 5)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 30"));
    EXPECT_EQ(game->Print("X.gamePaused"), "false");
    EXPECT_NE(game->Print("Game.playerZ"), z) << "the run goes on";
    EXPECT_FALSE(game->Locate("ContinueButton")) << "the pause window has gone";

    // Paused again, the continue button resumes too.
    ASSERT_TRUE(game->Key("Escape"));
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "true", 5)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 20"));
    ASSERT_TRUE(game->ClickObject("ContinueButton")) << game->Transcript();
    EXPECT_TRUE(game->WaitFor("X.gamePaused", "false", 5)) << game->Transcript();
}

TEST_F(KeyboardRun, LosingTheFocusPausesTheRunUntilThePlayerResumes) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(game->Run("frames 10"));
    ASSERT_EQ(game->Print("X.gamePaused"), "false");
    // The keyboard goes to the screen's root window, as when the player
    // switches to another program.
    const ToolResult root = RunTool(game->Display(), {"xwininfo", "-root"});
    const auto at = root.out.find("Window id: ");
    ASSERT_NE(at, std::string::npos) << root.out;
    const std::string rootId = root.out.substr(at + 11, root.out.find(' ', at + 11) - (at + 11));
    ASSERT_EQ(RunTool(game->Display(), {"xdotool", "windowfocus", rootId}).status, 0);
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "true", 5)) << game->Transcript();

    // Coming back leaves the run paused, with the pause window up.
    ASSERT_EQ(RunTool(game->Display(), {"xdotool", "windowfocus", "--sync", game->WindowId()}).status, 0);
    ASSERT_TRUE(game->Run("frames 20"));
    EXPECT_EQ(game->Print("X.gamePaused"), "true");
    EXPECT_TRUE(game->Locate("ContinueButton")) << game->Transcript();
    ASSERT_TRUE(game->Key("Escape"));
    EXPECT_TRUE(game->WaitFor("X.gamePaused", "false", 5)) << game->Transcript();
}

}  // namespace
}  // namespace e2e
