// The back-quote console in the real window, typed on the real keyboard: the
// typed command runs, the letters typed into it steer nothing, and the
// Escape that closes it does not pause the run.
#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using ConsoleInWindow = RealWindow;

TEST_F(ConsoleInWindow, TypedCommandsRunAndTheirKeysStayOutOfTheGame) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(game->Key("grave"));
    ASSERT_TRUE(game->WaitFor("ConsoleOverlay.open", "true", 5)) << game->Transcript();

    // "d" and "a" steer outside the console, and Enter runs the line.
    ASSERT_TRUE(game->Type("echo dddaaa"));
    ASSERT_TRUE(game->Key("Return"));
    ASSERT_TRUE(game->Run("frames 10"));
    EXPECT_EQ(game->Print("PlayerCarLow.lane"), "2") << game->Transcript();

    ASSERT_TRUE(game->Type("call Game.TurnRightClicked"));
    ASSERT_TRUE(game->Key("Return"));
    EXPECT_TRUE(game->WaitFor("PlayerCarLow.lane", "3", 5)) << game->Transcript();

    // Escape closes the console and leaves the run going.
    ASSERT_TRUE(game->Key("Escape"));
    ASSERT_TRUE(game->WaitFor("ConsoleOverlay.open", "false", 5)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 10"));
    EXPECT_EQ(game->Print("X.gamePaused"), "false");
    // The keyboard is the game's again.
    ASSERT_TRUE(game->Key("Escape"));
    EXPECT_TRUE(game->WaitFor("X.gamePaused", "true", 5)) << game->Transcript();
}

}  // namespace
}  // namespace e2e
