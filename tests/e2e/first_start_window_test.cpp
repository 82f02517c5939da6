// A new player's first start in the real window: the tutorial run from an
// empty profile, each window answered with a real key press or a mouse
// click on the button the window points at, the end of the tutorial stored,
// and the next start going straight to the garage.
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using FirstStartWindow = RealWindow;

struct Answer {
    const char* text;
    const char* key;        // an X key name, or empty: a click
    const char* clickOn;    // the object clicked instead of a key
};

}  // namespace

TEST_F(FirstStartWindow, TheTutorialRunAnsweredWithKeysAndClicksEndsInTheGarage) {
    GameWindow::Options options;
    options.width = 720;
    options.height = 1280;
    options.extraArgs = {"--seed", "1"};  // no mode: the game boots as a player's does
    ASSERT_TRUE(Start(options));
    const Answer answers[] = {
        {"TUTORIAL_1", "space", ""},
        {"TUTORIAL_2", "", "TurnRightButton"},  // the lifted button, clicked
        {"TUTORIAL_3", "Right", ""},
        {"NULL", "Left", ""},
        {"TUTORIAL_4", "", "NitroButton"},
        {"TUTORIAL_5", "Right", ""},
        {"TUTORIAL_6", "Return", ""},
    };
    int step = 1;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.text);
        ASSERT_TRUE(game->WaitFor("X.tutorialActive", "true", 60)) << game->Transcript();
        EXPECT_EQ(game->Print("TutorialScreen.TEXT").value_or(""), a.text);
        if (*a.key) {
            ASSERT_TRUE(game->Key(a.key));
        } else {
            auto at = game->Locate(a.clickOn);
            ASSERT_TRUE(at.has_value()) << game->Transcript();
            ASSERT_TRUE(game->Click(at->first, at->second));
        }
        ++step;
        EXPECT_TRUE(game->WaitFor("X.tutorialStep", std::to_string(step), 10)) << game->Transcript();
    }
    EXPECT_EQ(game->Pref("T_1").value_or(""), "1");
    game->Send("quit\n");
    game->WaitForExit();

    // The next start: the garage, no tutorial.
    ASSERT_TRUE(Start(options));
    EXPECT_EQ(game->Print("X.tutorialStep").value_or(""), "-1");
}

}  // namespace e2e
