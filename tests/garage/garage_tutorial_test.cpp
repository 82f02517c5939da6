// The garage tutorial's own parts: the starting coins counted up to 4253 in
// 51 frames, and its routine played through: the welcome pair, the coins,
// the seven windows of the first car, the input switched off before the
// last window, and the flag that ends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/GarageTutorial.h"
#include "platform/ui/ui_manager.h"
#include "tests/run/run_fixture.h"
#include "ui/TutorialScreen.h"

namespace {

TutorialScreen* OpenWindow(runtest::RunWorld& world) {
    for (const auto& o : world.GetScene().Objects())
        if (auto* s = o->GetComponent<TutorialScreen>(); s && !s->IsClosed() && !o->IsBeingDestroyed()) return s;
    return nullptr;
}

}  // namespace

TEST(GarageTutorialCoins, ReachExactly4253AfterFiftyOneFrames) {
    int coins = 0;
    int frames = 0;
    while (coins < kGarageTutorialStartingMoney) {
        coins = CountUpCoins(coins, kGarageTutorialStartingMoney);
        ++frames;
        if (frames == 50) EXPECT_EQ(coins, 4250);
    }
    EXPECT_EQ(frames, 51);
    EXPECT_EQ(coins, 4253);
    EXPECT_EQ(CountUpCoins(5000, kGarageTutorialStartingMoney), 4253) << "never past the sum";
}

TEST(GarageTutorialRoutine, ShowsItsWindowsInOrderAndEndsTheTutorials) {
    // The windows are the garage's; a run's 2D camera holds them here.
    runtest::RunWorld world;
    world.Start();
    X& x = world.Manager();
    x.tutorialStep = kGarageTutorialFirstStep;
    x.coins = 0;
    engine::Scene& scene = world.GetScene();
    engine::SceneObject* camera = x.obj2DCam.Get();
    auto target = [&](const char* name) { return scene.CreateObject(name, camera); };
    GarageTutorialTargets targets{target("Next"), target("Locked"), target("Buy"),
                                  target("Yes"),  target("Last"),   target("Play")};
    std::vector<int> shown;
    int choices = 0;
    GarageTutorialHooks hooks{[&](int entry) { shown.push_back(entry); }, [&] { ++choices; }};
    x.StartRoutine(GarageTutorialRoutine(x, targets, hooks));

    std::vector<std::string> texts;
    std::vector<int> coinsSeen;
    bool inputOffBeforeLast = false;
    for (int frame = 0; frame < 60 * 30 && x.tutorialStep != -1; ++frame) {
        world.Frame();
        if (x.coins > 0 && x.coins < kGarageTutorialStartingMoney) coinsSeen.push_back(x.coins);
        auto* ui = scene.FindComponent<engine::UIManager>();
        if (x.tutorialStep == kGarageTutorialLastStep && ui && !ui->Enabled()) inputOffBeforeLast = true;
        TutorialScreen* window = OpenWindow(world);
        if (!window) continue;
        texts.push_back(window->Props().TEXT);
        if (window->Props().TEXT == "TUTORIAL_9") EXPECT_EQ(x.coins, 4253) << "the coins come before the car";
        window->Props().clickable && window->Props().tutorialObj ? window->TutorialActionPressed() : window->Confirm();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"TUTORIAL_7", "TUTORIAL_8", "TUTORIAL_9", "NULL", "TUTORIAL_10", "NULL",
                                               "TUTORIAL_11", "TUTORIAL_12", "TUTORIAL_13", "NULL"}));
    EXPECT_EQ(coinsSeen.size(), 50u) << "fifty frames below the sum, the 51st reaches it";
    EXPECT_EQ(x.coins, 4253);
    EXPECT_EQ(shown, (std::vector<int>{3}));
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(inputOffBeforeLast);
    EXPECT_EQ(x.tutorialStep, -1);
    EXPECT_EQ(world.Prefs().GetInt("T_2", 0), 1);
}
