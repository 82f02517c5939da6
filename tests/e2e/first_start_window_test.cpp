// A new player's first start in the real window: the tutorial run from an
// empty profile and the guided garage visit after it, each window answered
// with a real key press or a mouse click on the button the window points at,
// the end of each tutorial stored, and the next start going straight to the
// garage.
#include <chrono>
#include <string>
#include <thread>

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

TEST_F(FirstStartWindow, BothTutorialsAnsweredWithKeysAndClicksThenASecondStartInTheGarage) {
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

    // The guided garage visit: the coins counted up, the first car chosen
    // and bought, a run started from the mode panel.
    ASSERT_TRUE(game->WaitFor("X.tutorialStep", "20", 30)) << game->Transcript();
    const Answer garage[] = {
        {"TUTORIAL_7", "", "TutorialConfirm"},
        {"TUTORIAL_8", "Return", ""},
        {"TUTORIAL_9", "", "NextCar"},
        {"NULL", "", "LockedCar"},
        {"TUTORIAL_10", "", "BuyCarButton"},
        {"NULL", "Return", ""},  // the purchase dialog's yes
        {"TUTORIAL_11", "Return", ""},
        {"TUTORIAL_12", "", "TutorialConfirm"},
        {"TUTORIAL_13", "", "PlayButton"},
        {"NULL", "", "endless"},  // the mode panel's endless run
    };
    step = 20;
    for (const Answer& a : garage) {
        SCOPED_TRACE(a.text);
        ASSERT_TRUE(game->WaitFor("X.tutorialActive", "true", 30)) << game->Transcript();
        EXPECT_EQ(game->Print("TutorialScreen.TEXT").value_or(""), a.text);
        if (step == 22) {
            EXPECT_EQ(game->Print("X.coins").value_or(""), "4253");
        }
        if (step == 29) std::this_thread::sleep_for(std::chrono::seconds(1));  // the mode panel slides in
        if (*a.key) {
            ASSERT_TRUE(game->Key(a.key));
        } else {
            ASSERT_TRUE(game->ClickObject(a.clickOn)) << game->Transcript();
        }
        step = step == 29 ? -1 : step + 1;
        EXPECT_TRUE(game->WaitFor("X.tutorialStep", std::to_string(step), 10)) << game->Transcript();
    }
    EXPECT_EQ(game->Pref("T_2").value_or(""), "1");
    EXPECT_TRUE(game->WaitFor("X.carSelected", "0", 5));
    EXPECT_TRUE(game->WaitFor("Game.iOvertakes", "0", 20)) << "a run started: " << game->Transcript();
    game->Send("quit\n");
    game->WaitForExit();

    // The next start: the garage, no tutorial.
    ASSERT_TRUE(Start(options));
    ASSERT_TRUE(game->WaitFor("Garage.loadingCar", "false", 30)) << game->Transcript();
    EXPECT_EQ(game->Print("X.tutorialStep").value_or(""), "-1");
    EXPECT_EQ(game->Print("X.tutorialActive").value_or(""), "false");
    EXPECT_EQ(game->Print("X.coins").value_or(""), "4253");
}

}  // namespace e2e
