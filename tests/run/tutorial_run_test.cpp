// The first run's tutorial, played with the keys a player presses: its
// windows in order, its own cars only, nitro refused until the tutorial asks
// for it, the police car and the road block, and the garage at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run/content_run.h"
#include "ui/TutorialScreen.h"
#include "vehicles/PlayerCarLow.h"

namespace {

using engine::Key;
using runtest::RunWorld;

TutorialScreen* OpenWindow(RunWorld& world) {
    for (const auto& o : world.GetScene().Objects())
        if (auto* s = o->GetComponent<TutorialScreen>(); s && !s->IsClosed() && !o->IsBeingDestroyed()) return s;
    return nullptr;
}

// Runs frames until a window is open (or the limit passes), checking on
// every frame what must hold throughout the tutorial.
TutorialScreen* RunUntilWindow(RunWorld& world, int maxFrames, int* mostTraffic) {
    for (int i = 0; i < maxFrames; ++i) {
        if (TutorialScreen* s = OpenWindow(world)) return s;
        world.Frame();
        if (X::Instance(world.GetScene())->GameRoot())
            *mostTraffic = std::max(*mostTraffic, world.GetGame().ActiveTrafficCount());
    }
    return OpenWindow(world);
}

struct Answer {
    std::string text;  // the window expected
    Key key;           // what the player presses
};

}  // namespace

TEST(RunTutorial, PlaysThroughWithTheKeysAndEndsInTheGarage) {
    RunWorld world(runtest::WithContent());
    Game& game = world.Start({.car = 0, .tutorialStep = 1});
    X& x = world.Manager();
    ASSERT_NE(game.carScript, nullptr);

    const Answer answers[] = {
        {"TUTORIAL_1", Key::Space}, {"TUTORIAL_2", Key::Right}, {"TUTORIAL_3", Key::Right},
        {"NULL", Key::Left},        {"TUTORIAL_4", Key::Space}, {"TUTORIAL_5", Key::Right},
        {"TUTORIAL_6", Key::Space},
    };
    int mostTraffic = 0;
    int step = 1;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.text);
        TutorialScreen* window = RunUntilWindow(world, 60 * 40, &mostTraffic);
        ASSERT_NE(window, nullptr) << "no window at step " << x.tutorialStep;
        EXPECT_EQ(window->Props().TEXT, a.text);
        EXPECT_EQ(x.tutorialStep, step);
        // The game stood still before the player reached the car ahead.
        EXPECT_EQ(game.screenShake, 0) << "a collision before the window";
        if (a.text == "TUTORIAL_1") {
            // Nitro is refused until the tutorial asks for it.
            game.carScript->nitroLevel = game.carScript->nitroCapacity;
            game.NitroClicked();
            EXPECT_FALSE(game.carScript->nitroActive);
            game.carScript->nitroLevel = 0;
        }
        if (a.text == "TUTORIAL_4") {
            EXPECT_TRUE(game.tutorialNitro);
            EXPECT_GE(game.carScript->nitroLevel, game.carScript->nitroCapacity) << "three overtakes fill the tank";
        }
        // Pausing is refused while the tutorial runs.
        game.PauseGame();
        EXPECT_FALSE(x.gamePaused);
        // Time stands still until the player answers.
        world.Frames(40);
        EXPECT_LT(world.GetScene().GetTime().TimeScale(), 0.01f);
        const engine::Handle<TutorialScreen> answered(window);
        world.Input().KeyTap(a.key);
        world.Frame();
        EXPECT_TRUE(!answered || answered->IsClosed()) << "closed (and gone at the end of the frame)";
        if (a.text == "TUTORIAL_4") EXPECT_TRUE(game.carScript->nitroActive) << "the nitro fired";
        ++step;
        EXPECT_EQ(x.tutorialStep, step);
        if (a.text == "TUTORIAL_6") break;
        ASSERT_FALSE(game.IsGameOver()) << "the run ended in the tutorial";
    }
    EXPECT_LE(mostTraffic, 3) << "only the tutorial's own cars";
    EXPECT_EQ(world.Prefs().GetInt("T_1", 0), 1);
    world.Frames(2);
    EXPECT_EQ(world.RunRoots(), 0) << "the garage is loading";
}

TEST(RunTutorial, TrafficReachingThePlayerAtTheNitroStepOpensNothing) {
    RunWorld world(runtest::WithContent());
    Game& game = world.Start({.car = 0, .tutorialStep = 1});
    X& x = world.Manager();
    x.StopAllRoutines();
    game.StopAllRoutines();  // no routine: the test places the car itself
    x.tutorialStep = 5;
    game.AddTutorialTraffic(game.carScript->GetLane(), 30);
    int mostTraffic = 0;
    EXPECT_EQ(RunUntilWindow(world, 60 * 4, &mostTraffic), nullptr);
    EXPECT_EQ(x.tutorialStep, 5);
}
