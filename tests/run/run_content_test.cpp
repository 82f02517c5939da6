// A run with the game's own cars and road: the player's car drives off,
// takes a lane change from the keyboard, the road and traffic come, and the
// endless run ends after the clock once the car has rolled to a stop.
#include <gtest/gtest.h>

#include "content/car_templates.h"
#include "platform/render.h"
#include "run/Segment.h"
#include "run_fixture.h"

using runtest::RunWorld;
using runtest::Text;

TEST(RunWithContent, AnEndlessRunDrivesAndEndsAfterTheClock) {
    RunWorld world{StartSceneTemplates{}};
    Game& game = world.Start();
    ASSERT_NE(game.carScript, nullptr);
    EXPECT_EQ(game.poolSegments.size(), 10u);
    EXPECT_EQ(game.trafficPool.size(), 60u);
    EXPECT_EQ(game.policePool.size(), 30u);
    EXPECT_EQ(game.barrierPool.size(), 10u);
    EXPECT_EQ(game.SegmentsGenerated(), 5);

    world.Driver().RunSeconds(5);
    const float z = game.player->GetTransform().Position().z;
    EXPECT_GT(z, 50.0f) << "the car drove off";
    EXPECT_EQ(Text(game.distanceTxt), std::to_string(std::lrint(z)));
    EXPECT_NEAR(game.cameraTransform->Position().z, z - 10, 0.5f);
    EXPECT_GT(game.SegmentsGenerated(), 5) << "the road grows ahead";

    world.Input().KeyTap(engine::Key::Right);
    world.Frame();
    EXPECT_EQ(game.carScript->GetLane(), 3);

    world.Driver().RunSeconds(60);
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_EQ(game.timeLeft, 0.0f);
    EXPECT_TRUE(game.resultScreen->ActiveInHierarchy());
    EXPECT_GT(game.resultDistanceTraveled, 500.0f);
}

// Where the light is low every car's lamps carry a soft halo; in daylight
// the halos are not built at all.
TEST(RunWithContent, CarLampsGlowOnlyWhereTheLightIsLow) {
    struct Case {
        int location;
        bool glows;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("location " + std::to_string(c.location));
        RunWorld world{StartSceneTemplates{}};
        runtest::RunOptions options;
        options.location = c.location;
        Game& game = world.Start(options);
        auto glows = [](const engine::SceneObject& car) {
            const engine::SceneObject* glow = car.FindChild(car_names::kLampGlow);
            return glow && glow->GetComponent<engine::MeshRenderer>() != nullptr;
        };
        EXPECT_EQ(glows(*game.player), c.glows);
        for (const Wehicle* car : game.trafficPool) EXPECT_EQ(glows(car->Object()), c.glows);
        for (const engine::SceneObject* car : game.policePool) EXPECT_EQ(glows(*car), c.glows);
    }
}
