// The endless clock (its text, colours and pulse, and the end once the car
// has stopped), the FPS label and the camera following the car.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render.h"
#include "run_fixture.h"

using runtest::RunWorld;
using runtest::Text;

TEST(RunClock, ShowsWholeSecondsAndWarnsInTheLastTen) {
    struct Case {
        float timeLeft;
        const char* text;
        engine::Color color;
        bool pulsing;
    };
    const Case cases[] = {
        {10.0f, "10", engine::Color(1, 1, 1, 1), true},
        {5.0f, "5", engine::Color(1, 0.5f, 0.5f, 1), true},
        {2.5f, "2", engine::Color(1, 0.25f, 0.25f, 1), true},  // halves to the even second
        {3.5f, "4", engine::Color(1, 0.35f, 0.35f, 1), true},
        {0.4f, "0", engine::Color(1, 0.04f, 0.04f, 1), true},
        {12.0f, "12", engine::Color(1, 1, 1, 1), false},       // back above ten: stopped, white
    };
    RunWorld world;
    Game& game = world.Start();
    // The car keeps rolling, so a clock at 0 would not end the run here, and
    // at time scale 0 the clock stands still on each value.
    world.StandInCar(20);
    X::SetTimeScale(world.GetScene(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("timeLeft " + std::to_string(c.timeLeft));
        game.timeLeft = c.timeLeft;
        world.Frame();
        EXPECT_EQ(Text(game.timeLeftTxt), c.text);
        const engine::Color color = game.timeLeftTxt->GetColor();
        EXPECT_NEAR(color.r, c.color.r, 1e-5f);
        EXPECT_NEAR(color.g, c.color.g, 1e-5f);
        EXPECT_NEAR(color.b, c.color.b, 1e-5f);
        EXPECT_NEAR(color.a, c.color.a, 1e-5f);
        ASSERT_NE(game.timeAnimation, nullptr);
        EXPECT_EQ(game.timeAnimation->IsPlaying(), c.pulsing);
    }
}

TEST(RunClock, AtZeroTheRunEndsOnlyOnceTheCarIsBelowThree) {
    RunWorld world;
    Game& game = world.Start();
    engine::RigidBody& car = world.StandInCar(20);
    game.timeLeft = 0.05f;
    world.Frames(30);
    EXPECT_EQ(game.timeLeft, 0.0f) << "the clock stops at 0";
    EXPECT_FALSE(game.IsGameOver()) << "the car still rolls at 20";

    car.SetVelocity({0, 0, 3});
    world.Frames(2);
    EXPECT_FALSE(game.IsGameOver()) << "3 is not below 3";

    car.SetVelocity({0, 0, 2.9f});
    world.Frame();
    EXPECT_TRUE(game.IsGameOver());
}

TEST(RunClock, WithoutACarTheRunEndsWhenTheTimeIsUp) {
    RunWorld world;
    Game& game = world.Start();
    world.Driver().RunSeconds(34.9);
    EXPECT_FALSE(game.IsGameOver());
    world.Driver().RunSeconds(0.2);
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_EQ(Text(game.timeLeftTxt), "0");
}

TEST(RunClock, OnlyTheEndlessRunCountsDown) {
    RunWorld world;
    Game& game = world.Start({.mode = RaceMode::CHASE});
    world.Frames(60);
    EXPECT_EQ(game.timeLeft, 0.0f);
    EXPECT_FALSE(game.IsGameOver());
}

TEST(RunFps, ShowsTwiceTheFramesOfTheFirstWindowOverHalfASecond) {
    RunWorld world;
    Game& game = world.Start();
    int frames = 0;
    while (Text(game.fps) == "FPS" && frames < 100) {
        world.Frame();
        ++frames;
    }
    // At a steady 60 frames per second the first window over 0.5 s holds
    // 30 or 31 frames, depending on how the frame times add up.
    EXPECT_TRUE(frames == 30 || frames == 31) << frames;
    EXPECT_EQ(Text(game.fps), "FPS " + std::to_string(2 * frames));
    // The next window starts from nothing.
    const std::string first = Text(game.fps);
    world.Frames(frames - 1);
    EXPECT_EQ(Text(game.fps), first);
}

TEST(RunCamera, FollowsTheCarAtItsDistanceAndHeight) {
    RunWorld world;
    Game& game = world.Start();
    world.StandInCar(0, 100);
    world.Driver().RunSeconds(3);
    const engine::Vec3 camera = game.cameraTransform->Position();
    EXPECT_NEAR(camera.z, 100 - 10, 1e-3f);
    EXPECT_NEAR(camera.y, game.normalCameraTransform->Position().y, 1e-3f);
    EXPECT_NEAR(game.gameCamera->fieldOfView, 45, 1e-3f);
    EXPECT_NEAR(engine::Angle(game.cameraTransform->Rotation(), game.normalCameraTransform->Rotation()), 0, 0.1f);
    EXPECT_FLOAT_EQ(game.DistanceTraveled(), camera.z);
}

TEST(RunCamera, CollisionShakeRunsDownAndStops) {
    RunWorld world;
    Game& game = world.Start();
    world.StandInCar(0, 0);
    world.Frames(5);
    game.screenShake = 0.1f;
    world.Frames(3);
    EXPECT_GT(game.screenShake, 0.0f);
    EXPECT_LT(game.screenShake, 0.1f);
    world.Frames(5);
    EXPECT_EQ(game.screenShake, 0.0f);
}

TEST(RunCamera, AShakeInAFastForwardedRunKeepsTheCameraBehindTheCar) {
    RunWorld world;
    Game& game = world.Start();
    world.StandInCar(0, 100);
    world.Driver().RunSeconds(3);
    X::SetTimeScale(world.GetScene(), 4);
    game.screenShake = 0.5f;
    world.Frames(20);
    const engine::Vec3 camera = game.cameraTransform->Position();
    EXPECT_LT(std::abs(camera.x), 1.0f);
    EXPECT_NEAR(camera.y, game.normalCameraTransform->Position().y, 1.0f);
}
