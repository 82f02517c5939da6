// The nitro gauge and button of the run's display, and the round gauges'
// turn toward their progress.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/text_mesh.h"
#include "run/ComboReadout.h"
#include "run/DepthMaskProgress.h"
#include "run_fixture.h"

using runtest::RunWorld;

TEST(RunNitroGauge, TheButtonShowsAndPulsesOnlyWithAFullTank) {
    RunWorld world(runtest::WithTestCars());
    Game& game = world.Start();
    PlayerCarLow& car = *game.carScript;
    car.nitroLevel = car.nitroCapacity / 4;
    world.Frame();
    EXPECT_FLOAT_EQ(game.nitroDepthProgress->progress, 0.25f);
    EXPECT_FALSE(game.btnNitro->ActiveSelf());

    car.nitroLevel = car.nitroCapacity;
    world.Frame();
    EXPECT_FLOAT_EQ(game.nitroDepthProgress->progress, 1.0f);
    EXPECT_TRUE(game.btnNitro->ActiveSelf());
    EXPECT_TRUE(game.nitroAnimation->IsPlaying());

    car.nitroLevel = car.nitroCapacity - 1;
    world.Frame();
    EXPECT_FALSE(game.btnNitro->ActiveSelf());
    EXPECT_FALSE(game.nitroAnimation->IsPlaying());
}

TEST(RoundGauge, TargetGoesFromTheMinimumTheShortWayRound) {
    struct Case {
        float minAngle, maxAngle, progress, target;
    };
    const Case cases[] = {
        {90, -90, 0.5f, 0},     // a half turn stays a half turn
        {90, -90, 1.0f, -90},
        {0, 270, 1.0f, -90},    // 270 degrees one way is 90 the other
        {10, 50, 0.25f, 20},
        {10, 50, 2.0f, 50},     // progress is kept to 0..1
        {10, 50, -1.0f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minAngle) + " to " + std::to_string(c.maxAngle) + " at " +
                     std::to_string(c.progress));
        EXPECT_NEAR(DepthMaskProgress::TargetAngle(c.minAngle, c.maxAngle, c.progress), c.target, 1e-4f);
    }
}

TEST(RoundGauge, TurnsTowardItsProgressEachFrame) {
    engine::Scene scene;
    engine::HeadlessDriver driver(scene);
    engine::SceneObject* o = scene.CreateObject("Gauge");
    auto* gauge = o->AddComponent<DepthMaskProgress>();
    gauge->minAngle = 0;
    gauge->maxAngle = 100;
    gauge->progress = 1;
    o->GetTransform().SetLocalEulerAngles({20, 30, 0});
    driver.RunFrame();
    // A sixth of the way (1/60 s x 10), and no tilt.
    const engine::Vec3 e = o->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.z, 100.0f / 6.0f, 0.01f);
    EXPECT_NEAR(std::fmod(e.x + 180.0f, 360.0f) - 180.0f, 0, 0.01f);
    EXPECT_NEAR(std::fmod(e.y + 180.0f, 360.0f) - 180.0f, 0, 0.01f);
    driver.RunFrames(120);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 100, 0.01f);
}

TEST(RunComboReadout, ShowsTheMultiplierOnlyWhileAComboRuns) {
    RunWorld world(runtest::WithTestCars());
    Game& game = world.Start();
    world.Frame();
    const ComboReadout& readout = *game.sprComboCount->Object().Parent()->GetComponent<ComboReadout>();
    // No combo at the start: no "0x" on the dial.
    EXPECT_EQ(readout.Alpha(), 0);
    EXPECT_EQ(game.sprComboCount->GetColor().a, 0);

    game.carScript->nitroLevel = 0;
    game.Overtake();
    world.Driver().RunSeconds(0.3);
    EXPECT_EQ(game.comboCount, 1);
    EXPECT_EQ(readout.Alpha(), 1);
    EXPECT_GT(game.sprComboCount->GetColor().a, 0.99f);

    // The combo runs out 1.5 s after its last overtake, and the readout goes.
    world.Driver().RunSeconds(1.5);
    EXPECT_EQ(game.comboCount, 0);
    EXPECT_EQ(readout.Alpha(), 0);
    EXPECT_EQ(game.sprComboCount->GetColor().a, 0);
}
