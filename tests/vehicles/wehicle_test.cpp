// Car driving in a physics scene without a run: lane changes and their
// timing, refused moves at the road's edges, which drift a new lane change
// cancels, the return to a lane centre after a knock, and speed control
// above the target speed.
#include <gtest/gtest.h>

#include <cmath>

#include "car_fixture.h"

using cartest::CarWorld;
using cartest::StepCounter;
using cartest::Velocity;
using engine::Vec3;

namespace {

// The car starts at rest on lane 2's centre, x 0, and moves one lane to the right. The step counts
// are exact, so a change to the push, the damping or the point where steering ends shows up here.
// A stronger push needs fewer steps: 27 at strength 1, 19 at strength 2.
TEST(WehicleLaneChange, OneLaneFromRestTakesTheStepsOfItsStrength) {
    struct Case {
        WehicleType type;
        float strength;
        int steps;
    };
    // Traffic always changes lanes with strength 0.5, whatever it was given.
    const Case cases[] = {
        {WehicleType::TRAFFIC, 2.0f, 43},
        {WehicleType::PLAYER, 1.0f, 27},
        {WehicleType::PLAYER, 2.0f, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        CarWorld world;
        Wehicle& car = world.AddCar("car", {0, 0, 0});
        car.SetWehicleProperties(c.type, 2, Direction::NORMAL, 0, nullptr);
        car.SetSteering(c.strength);
        auto* counter = car.Object().AddComponent<StepCounter>(car);

        car.MoveRight();
        ASSERT_TRUE(car.IsSteering());
        // Sixty frames outlast the slowest case, 43 steps, so every lane change has ended when the
        // counter is read.
        world.Frames(60);
        EXPECT_EQ(counter->endedAt, c.steps);
        EXPECT_EQ(car.GetLane(), 3);
        // Lane 3's centre is at 2.5, and steering ends a little before it: the bounds put the car
        // between x 2.24 and 2.44.
        const float shortfall = 2.5f - cartest::X(car);
        EXPECT_GE(shortfall, 0.06f);
        EXPECT_LE(shortfall, 0.26f);
        // At rest inside the tolerance: no correction follows.
        EXPECT_EQ(Velocity(car).x, 0.0f);
        // Another 1.2 s is more than the half second after which a car off its centre is steered
        // back, so a timer still at zero shows that this shortfall is tolerated.
        world.Frames(60);
        EXPECT_FALSE(car.IsSteering());
        EXPECT_EQ(car.OutOfPosDuration(), 0.0f);
        EXPECT_EQ(car.GetLane(), 3);
    }
}

TEST(WehicleLaneChange, MovesPastTheRoadEdgeChangeNothing) {
    struct Case {
        int lane;
        bool left;
    };
    for (const Case c : {Case{0, true}, Case{4, false}}) {
        SCOPED_TRACE(c.lane);
        CarWorld world;
        Wehicle& car = world.AddCar("car", {0, 0, 0});
        car.SetWehicleProperties(WehicleType::PLAYER, c.lane, Direction::NORMAL, 0, nullptr);
        // The last turn went the other way and the car drifts outward.
        if (c.left) {
            car.MoveRight();
            car.MoveToLane(0);
        } else {
            car.MoveLeft();
            car.MoveToLane(4);
        }
        // Two seconds let the moves of the setup finish. Otherwise IsSteering could be true
        // because of them and not because of the move under test.
        world.Frames(100);
        ASSERT_FALSE(car.IsSteering());
        // Read after the setup instead of assumed, so the check below compares the flag with its
        // value just before the refused move.
        const bool lastTurnLeft = car.LastTurnLeft();
        const Vec3 drift{c.left ? -1.0f : 1.0f, 0, 0};
        car.RB->SetVelocity(drift);

        if (c.left) car.MoveLeft();
        else car.MoveRight();

        EXPECT_EQ(car.GetLane(), c.lane);
        EXPECT_FALSE(car.IsSteering());
        EXPECT_EQ(car.LastTurnLeft(), lastTurnLeft);
        // No frame runs after the request, so the sideways speed must still be exactly the one set
        // above.
        EXPECT_EQ(Velocity(car).x, drift.x);
    }
}

TEST(WehicleLaneChange, NewRequestCancelsOnlyTheDriftAgainstIt) {
    struct Case {
        const char* what;
        float driftX;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*request)(Wehicle&);
        float expectedX;
    };
    const Case cases[] = {
        {"MoveLeft stops a rightward drift", 3, [](Wehicle& w) { w.MoveLeft(); }, 0},
        {"MoveLeft keeps a leftward drift", -3, [](Wehicle& w) { w.MoveLeft(); }, -3},
        {"MoveRight stops a leftward drift", -3, [](Wehicle& w) { w.MoveRight(); }, 0},
        {"MoveRight keeps a rightward drift", 3, [](Wehicle& w) { w.MoveRight(); }, 3},
        // MoveToLane cancels a leftward drift whichever side the target is on.
        {"MoveToLane left stops a leftward drift", -3, [](Wehicle& w) { w.MoveToLane(0); }, 0},
        {"MoveToLane right keeps a rightward drift", 3, [](Wehicle& w) { w.MoveToLane(4); }, 3},
        {"MoveToLane left keeps a rightward drift", 3, [](Wehicle& w) { w.MoveToLane(0); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarWorld world;
        Wehicle& car = world.AddCar("car", {0, 0, 0});
        car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 0, nullptr);
        car.RB->SetVelocity({c.driftX, 0, 0});
        // The velocity is checked without running a frame, so the table shows what the request
        // itself does. Negative x is left; a cancelled drift becomes exactly 0 and is not
        // reversed.
        c.request(car);
        EXPECT_TRUE(car.IsSteering());
        EXPECT_EQ(Velocity(car).x, c.expectedX);
    }
}

TEST(WehicleLaneChange, MoveToLaneLeftWhileDriftingLeftStartsFromRest) {
    CarWorld world;
    Wehicle& car = world.AddCar("car", {0, 0, 0});
    car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 0, nullptr);
    car.SetSteering(1.0f);
    car.RB->SetVelocity({-3, 0, 0});
    car.MoveToLane(1);
    // One frame adds a single push of 1 to the left at strength 1. Had the drift of -3 been kept,
    // the speed would lie well beyond -1.
    world.Frames(1);
    // Damped rest plus one push to the left.
    EXPECT_NEAR(Velocity(car).x, -1.0f, 1e-5f);
    world.Frames(60);
    EXPECT_EQ(car.GetLane(), 1);
    EXPECT_NEAR(cartest::X(car), -2.5f, 0.4f);
}

TEST(WehicleLaneValidation, KnockedOffItsLaneTheCarSteersToTheNearestCentreAfterHalfASecond) {
    struct Case {
        float knockedToX;
        int closestLane;
    };
    // Lane 2's centre is at 0; 1.9 is nearer to lane 3 (2.5) than to lane 2.
    for (const Case c : {Case{1.0f, 2}, Case{1.9f, 3}, Case{-0.6f, 2}}) {
        SCOPED_TRACE(c.knockedToX);
        CarWorld world;
        Wehicle& car = world.AddCar("car", {0, 0, 0});
        car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 0, nullptr);
        world.Frames(1);
        // Only the position changes, so the car still counts as being in lane 2. From 1.9 it is
        // 0.6 to lane 3 and 1.9 to lane 2, so lane 3 wins; from -0.6 it is 0.6 to lane 2 and 1.9
        // to lane 1, so lane 2 stays.
        car.GetTransform().SetPosition({c.knockedToX, 0, 0});
        world.Frames(24);  // 0.48 s off the centre
        EXPECT_FALSE(car.IsSteering());
        EXPECT_EQ(car.GetLane(), 2);
        // The limit lies a little under the 0.48 s that have passed, so the timer need not match
        // the frame count exactly.
        EXPECT_GT(car.OutOfPosDuration(), 0.45f);
        world.Frames(3);  // past 0.5 s
        EXPECT_EQ(car.GetLane(), c.closestLane);
        // The timer starts again from zero once the correction begins, 27 frames or 0.54 s after
        // the knock.
        EXPECT_EQ(car.OutOfPosDuration(), 0.0f);
        world.Frames(100);
        EXPECT_NEAR(cartest::X(car), Wehicle::kLaneX[c.closestLane], 0.4f);
    }
}

TEST(WehicleLaneValidation, CloseToTheCentreNoCorrectionFollows) {
    CarWorld world;
    Wehicle& car = world.AddCar("car", {0, 0, 0});
    car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 0, nullptr);
    // Just inside the 0.4 that the other tests allow around a centre. The 100 frames that follow
    // last four times the correction delay, so a running timer would have led to steering.
    car.GetTransform().SetPosition({0.39f, 0, 0});
    world.Frames(100);
    EXPECT_FALSE(car.IsSteering());
    EXPECT_EQ(car.OutOfPosDuration(), 0.0f);
}

TEST(WehicleSpeed, TrafficAboveItsTargetSlowsAtTenPerSecondWithoutForce) {
    CarWorld world;
    Wehicle& car = world.AddCar("car", {0, 0, 0}, world.trafficLayer);
    // Switched off first because the spawn activates traffic itself, as with a car taken from a
    // pool.
    car.Object().SetActive(false);
    car.SetWehicleProperties(WehicleType::TRAFFIC, 2, Direction::NORMAL, 30, nullptr);
    ASSERT_EQ(Velocity(car).z, 30.0f);
    // The target is lowered only after the spawn, which has set the velocity straight to 30; this
    // leaves the car 10 above its target.
    car.SetTargetSpeed(20);
    world.Frames(3);  // let the smoothed frame time settle at 0.02
    const float before = Velocity(car).z;
    world.Frames(25);  // 0.5 s
    // Only the difference counts, so the speed lost in the three settling frames does not matter:
    // 25 frames of 0.02 s at 10 per second take off 5.
    EXPECT_NEAR(before - Velocity(car).z, 5.0f, 1e-3f);
    // At the same rate this further second would bring the car from about 24.4 down to 14.4, so
    // ending near 20 shows that the slowing stops at the target.
    world.Frames(50);
    // Once at or below its target the force holds it there.
    EXPECT_NEAR(Velocity(car).z, 20.0f, 0.5f);
}

TEST(WehicleSpeed, PlayerAboveItsTargetIsBrakedByForceTowardIt) {
    CarWorld world;
    Wehicle& car = world.AddCar("car", {0, 0, 0});
    car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 35, nullptr);
    // Set by hand because the spawn leaves a player's car at rest; 50 is 15 above the target.
    car.RB->SetVelocity({0, 0, 50});
    // A frame's force acts in the next physics step.
    world.Frames(2);
    const float after1 = Velocity(car).z;
    EXPECT_LT(after1, 50.0f);
    // The pull is proportional to the gap, so the braking eases off.
    world.Frames(1);
    const float after2 = Velocity(car).z;
    EXPECT_GT(after1 - after2, 0.0f);
    // The second loss must be smaller than the first, since the gap to 35 has already shrunk. A
    // constant braking rate would fail here.
    EXPECT_LT(after1 - after2, 50.0f - after1);
    // Twelve seconds, because a pull that fades with the gap closes the last part slowly.
    world.Frames(600);
    EXPECT_NEAR(Velocity(car).z, 35.0f, 0.5f);
}

TEST(WehicleSpeed, PlayerFromRestAcceleratesTowardItsTarget) {
    CarWorld world;
    Wehicle& car = world.AddCar("car", {0, 0, 0});
    car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 35, nullptr);
    EXPECT_EQ(Velocity(car).z, 0.0f);
    // After one second the speed must lie strictly between 5 and 35: the car gathers speed and
    // does not jump to its target as spawned traffic does.
    world.Frames(50);
    EXPECT_GT(Velocity(car).z, 5.0f);
    EXPECT_LT(Velocity(car).z, 35.0f);
}

TEST(WehicleSpawn, TrafficIsActivatedAtItsTargetSpeedInItsLane) {
    CarWorld world;
    Wehicle& car = world.AddCar("car", {7, 0, 12}, world.trafficLayer);
    car.Object().SetActive(false);
    // Leftover motion, like the x of 7 above, that the spawn has to overwrite. Lane 1 puts the car
    // at x -2.5, while z stays 12 because the spawn sets only the sideways place.
    car.RB->SetVelocity({1, 0, 3});
    car.SetWehicleProperties(WehicleType::TRAFFIC, 1, Direction::NORMAL, 17.5f, nullptr);
    EXPECT_TRUE(car.Object().ActiveSelf());
    EXPECT_EQ(car.GetLane(), 1);
    EXPECT_EQ(cartest::X(car), -2.5f);
    EXPECT_EQ(cartest::Z(car), 12.0f);
    EXPECT_EQ(Velocity(car).x, 0.0f);
    EXPECT_EQ(Velocity(car).z, 17.5f);
    EXPECT_TRUE(car.IsThrottle());
    EXPECT_FALSE(car.IsCrashed());
    EXPECT_EQ(car.LifeTime(), 0.0f);
}

TEST(WehicleSpawn, PlayerIsNotActivatedAndKeepsItsRest) {
    CarWorld world;
    Wehicle& car = world.AddCar("car", {0, 0, 0});
    car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 35, nullptr);
    // The 35 is stored as a target only. Unlike traffic, the player's car gets no starting
    // velocity and has to be accelerated to it.
    EXPECT_EQ(Velocity(car).z, 0.0f);
    EXPECT_EQ(car.GetTargetSpeed(), 35.0f);
}

}  // namespace
