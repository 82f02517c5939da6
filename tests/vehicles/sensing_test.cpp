// Traffic sensing of computer-driven cars: which side they try first, when
// they brake behind a car instead, the police emergency brake that latches,
// opponents that never brake, barriers that stop a car and cars that hide
// them, the neighbour-lane windows, and the turn signals of a wreck.
#include <gtest/gtest.h>

#include "road_world.h"

using cartest::RoadWorld;
using cartest::TestCar;

namespace {

// One sensing step has run once 0.1 s have passed after the placement.
constexpr float kSensed = 0.14f;

enum class Neighbour { None, Left, Right, Both };

struct ReactionCase {
    const char* what;
    WehicleType type;
    int lane;
    bool lastTurnLeft;
    Neighbour occupied;
    float aheadSpeed;  // the car ahead; the sensing car drives at 20
    int expectedLane;
    float expectedSpeed;
};

TEST(Sensing, ReactionsToASlowerCarAhead) {
    const ReactionCase cases[] = {
        {"last lane moves left whatever the last turn", WehicleType::TRAFFIC, 4, false, Neighbour::None, 15, 3, 20},
        {"first lane moves right", WehicleType::TRAFFIC, 0, true, Neighbour::None, 15, 1, 20},
        {"after a left turn, left first", WehicleType::TRAFFIC, 2, true, Neighbour::None, 15, 1, 20},
        {"after a left turn with the left taken, right", WehicleType::TRAFFIC, 2, true, Neighbour::Left, 15, 3, 20},
        {"after a right turn, right first", WehicleType::TRAFFIC, 2, false, Neighbour::None, 15, 3, 20},
        {"after a right turn with the right taken, left", WehicleType::TRAFFIC, 2, false, Neighbour::Right, 15, 1, 20},
        {"boxed in, traffic brakes to 0.95 of the car ahead", WehicleType::TRAFFIC, 2, false, Neighbour::Both, 15, 2,
         0.95f * 15},
        {"an equally fast car ahead counts as slower", WehicleType::TRAFFIC, 2, false, Neighbour::Both, 20, 2, 19},
        {"a faster car ahead causes nothing", WehicleType::TRAFFIC, 2, false, Neighbour::None, 25, 2, 20},
        {"boxed in, an opponent keeps its speed", WehicleType::OPPONENT, 2, false, Neighbour::Both, 15, 2, 20},
        {"an opponent swerves like traffic", WehicleType::OPPONENT, 2, true, Neighbour::None, 15, 1, 20},
    };
    for (const ReactionCase& c : cases) {
        SCOPED_TRACE(c.what);
        RoadWorld world;
        world.Spawn(WehicleType::TRAFFIC, c.lane, 28, c.aheadSpeed);
        if (c.occupied == Neighbour::Left || c.occupied == Neighbour::Both)
            world.Spawn(WehicleType::TRAFFIC, c.lane - 1, 20, 20);
        if (c.occupied == Neighbour::Right || c.occupied == Neighbour::Both)
            world.Spawn(WehicleType::TRAFFIC, c.lane + 1, 20, 20);
        TestCar& car = world.Spawn(c.type, c.lane, 20, 20);
        car.lastTurnLeft = c.lastTurnLeft;
        world.Seconds(kSensed);
        EXPECT_EQ(car.GetLane(), c.expectedLane);
        EXPECT_FLOAT_EQ(car.GetTargetSpeed(), c.expectedSpeed);
    }
}

TEST(Sensing, ABrakedTrafficCarNeverSpeedsUpAgain) {
    RoadWorld world;
    TestCar& ahead = world.Spawn(WehicleType::TRAFFIC, 2, 28, 15);
    world.Spawn(WehicleType::TRAFFIC, 1, 20, 20);
    world.Spawn(WehicleType::TRAFFIC, 3, 20, 20);
    TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 20, 20);
    world.Seconds(kSensed);
    ASSERT_FLOAT_EQ(car.GetTargetSpeed(), 14.25f);
    // The car ahead leaves; nothing raises the target again.
    ahead.Object().SetActive(false);
    world.Seconds(1);
    EXPECT_FLOAT_EQ(car.GetTargetSpeed(), 14.25f);
    EXPECT_NEAR(car.ForwardSpeed(), 14.25f, 0.6f);
}

TEST(Sensing, PoliceIgnoreThePlayerAhead) {
    RoadWorld world;
    world.PlacePlayer(2, 28, 20);
    TestCar& police = world.Spawn(WehicleType::POLICE, 2, 22, 20);
    world.Seconds(kSensed);
    EXPECT_EQ(police.GetLane(), 2);
    EXPECT_FALSE(police.IsSteering());
    EXPECT_FALSE(police.EmergencyBraking());
}

TEST(Sensing, TrafficTreatsThePlayerAheadLikeAnyCar) {
    RoadWorld world;
    world.PlacePlayer(2, 28, 15);
    TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 20, 20);
    world.Seconds(kSensed);
    EXPECT_EQ(car.GetLane(), 3);
}

TEST(Sensing, NoCarBrakesOrSwervesForAPoliceCar) {
    RoadWorld world;
    world.Spawn(WehicleType::POLICE, 2, 28, 10);
    TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 20, 20);
    world.Seconds(kSensed);
    EXPECT_EQ(car.GetLane(), 2);
    EXPECT_FLOAT_EQ(car.GetTargetSpeed(), 20);
}

TEST(Sensing, BoxedInPoliceBrakeOnceAndStaySlow) {
    RoadWorld world;
    // The player far behind: the chase rule would speed the police car up.
    world.PlacePlayer(0, -40, 30);
    world.Spawn(WehicleType::TRAFFIC, 2, 27, 18);
    world.Spawn(WehicleType::TRAFFIC, 1, 20, 25);
    world.Spawn(WehicleType::TRAFFIC, 3, 20, 25);
    world.GetScene().GetLog().Clear();
    TestCar& police = world.Spawn(WehicleType::POLICE, 2, 20, 25);
    EXPECT_FALSE(police.EmergencyBraking());
    world.Seconds(kSensed);
    EXPECT_TRUE(police.EmergencyBraking());
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 0.95f * 18);
    EXPECT_TRUE(world.GetScene().GetLog().Contains("emergency brake"));
    // The chase rule no longer touches the target.
    world.Seconds(1);
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 0.95f * 18);
    // Disabling ends the latch.
    police.Object().SetActive(false);
    EXPECT_FALSE(police.EmergencyBraking());
}

TEST(Sensing, APoliceBrakeFromTheFirstLookAtSpawnIsCleared) {
    RoadWorld world;
    world.PlacePlayer(0, -40, 30);
    world.Spawn(WehicleType::TRAFFIC, 2, 27, 18);
    world.Spawn(WehicleType::TRAFFIC, 1, 20, 25);
    world.Spawn(WehicleType::TRAFFIC, 3, 20, 25);
    world.Frames(2);
    // A pooled police car left standing behind the boxed-in car: its first
    // look, inside the spawn, brakes, and the spawn then clears the latch.
    TestCar& police = world.AddCar<TestCar>("police", {0, 0, 20}, world.trafficLayer);
    police.Object().SetActive(false);
    world.GetScene().GetLog().Clear();
    police.SetWehicleProperties(WehicleType::POLICE, 2, Direction::NORMAL, 25, world.game);
    EXPECT_TRUE(world.GetScene().GetLog().Contains("emergency brake"));
    EXPECT_FALSE(police.EmergencyBraking());
    // So the chase sets its target again: far in front of the player, in
    // another lane, it keeps the player's pace.
    world.Frames(1);
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 30);
}

TEST(Sensing, ABarrierAheadStopsTheCarForGood) {
    struct Case {
        WehicleType type;
        float barrierAhead;  // from the car
        bool stops;
    };
    // Barriers are looked for up to twice the look-ahead: 40 for traffic,
    // 80 for opponents. (A police car's target is set by the chase every
    // frame, so a barrier stops it only until the next frame.)
    const Case cases[] = {
        {WehicleType::TRAFFIC, 38, true},
        {WehicleType::TRAFFIC, 43, false},
        {WehicleType::OPPONENT, 75, true},
        {WehicleType::OPPONENT, 83, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barrierAhead);
        RoadWorld world;
        world.AddBarrierBlock(20 + c.barrierAhead);
        TestCar& car = world.Spawn(c.type, 2, 20, 0.01f);
        world.Seconds(kSensed);
        EXPECT_EQ(car.GetTargetSpeed() == 0, c.stops);
    }
}

TEST(Sensing, ACarInBetweenHidesTheBarrier) {
    RoadWorld world;
    world.AddBarrierBlock(58);
    // Nobody reacts to a police car, and this one is too far from the
    // barrier to stop for it.
    world.PlacePlayer(0, -200, 30);
    world.Spawn(WehicleType::POLICE, 2, 35, 30);
    TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 20, 20);
    world.Seconds(kSensed);
    EXPECT_FLOAT_EQ(car.GetTargetSpeed(), 20);
    EXPECT_EQ(car.GetLane(), 2);
}

TEST(Sensing, NeighbourLaneWindowsByType) {
    struct Case {
        WehicleType type;
        float otherDz;  // the neighbour's z minus this car's z
        bool left;      // the neighbour is on the left
        bool seen;
    };
    // Police: left 3 behind to 10 ahead, right 1 behind to 7 ahead;
    // opponents 2 behind to 20 ahead; traffic 15 behind to 26 ahead. The
    // window's ends themselves are outside.
    const Case cases[] = {
        {WehicleType::POLICE, -2.9f, true, true},    {WehicleType::POLICE, -3.1f, true, false},
        {WehicleType::POLICE, 9.9f, true, true},     {WehicleType::POLICE, 10.1f, true, false},
        {WehicleType::POLICE, -0.9f, false, true},   {WehicleType::POLICE, -1.1f, false, false},
        {WehicleType::POLICE, 6.9f, false, true},    {WehicleType::POLICE, 7.1f, false, false},
        {WehicleType::OPPONENT, -1.9f, true, true},  {WehicleType::OPPONENT, -2.1f, false, false},
        {WehicleType::OPPONENT, 19.9f, false, true}, {WehicleType::OPPONENT, 20.1f, true, false},
        {WehicleType::TRAFFIC, -14.9f, true, true},  {WehicleType::TRAFFIC, -15.1f, false, false},
        {WehicleType::TRAFFIC, 25.9f, false, true},  {WehicleType::TRAFFIC, 26.1f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " dz " << c.otherDz << (c.left ? " left" : " right"));
        RoadWorld world;
        // Fast, so nothing in front of it matters.
        TestCar& car = world.Spawn(c.type, 2, 100, 0);
        TestCar& other = world.Spawn(WehicleType::TRAFFIC, c.left ? 1 : 3, 100 + c.otherDz, 0);
        world.Frames(1);
        EXPECT_EQ(c.left ? car.IsCarOnLeft() : car.IsCarOnRight(), c.seen);
        EXPECT_FALSE(c.left ? car.IsCarOnRight() : car.IsCarOnLeft());
        (void)other;
    }
}

TEST(Sensing, NeighboursCountByTheirTargetLaneAndPoliceNeverCount) {
    RoadWorld world;
    TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 100, 0);
    // Still in lane 0 but already heading for lane 1.
    TestCar& changing = world.Spawn(WehicleType::TRAFFIC, 0, 100, 0);
    changing.MoveRight();
    EXPECT_TRUE(car.IsCarOnLeft());
    // A police car beside it is not a candidate.
    world.Spawn(WehicleType::POLICE, 3, 100, 0);
    EXPECT_FALSE(car.IsCarOnRight());
    // The player's car is.
    world.PlacePlayer(3, 104, 0);
    EXPECT_TRUE(car.IsCarOnRight());
}

TEST(Sensing, OuterLanesHaveNoNeighbourOutside) {
    RoadWorld world;
    TestCar& left = world.Spawn(WehicleType::TRAFFIC, 0, 100, 0);
    TestCar& right = world.Spawn(WehicleType::TRAFFIC, 4, 100, 0);
    EXPECT_FALSE(left.IsCarOnLeft());
    EXPECT_FALSE(right.IsCarOnRight());
}

TEST(Signals, HazardLightsBlinkBothSidesInStep) {
    RoadWorld world;
    TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 100, 0);
    engine::SceneObject* left = world.GetScene().CreateObject("signals_left", &car.Object());
    engine::SceneObject* right = world.GetScene().CreateObject("signals_right", &car.Object());
    // Lights are found and switched off at spawn.
    car.SetWehicleProperties(WehicleType::TRAFFIC, 2, Direction::NORMAL, 0, world.game);
    EXPECT_FALSE(left->ActiveSelf());
    EXPECT_FALSE(right->ActiveSelf());

    car.StartRoutine(car.LeftSignals());
    ASSERT_TRUE(car.SignalsLeftActive());
    car.StartRoutine(car.HazardLights());
    EXPECT_TRUE(car.SignalsHazardActive());
    EXPECT_FALSE(car.SignalsLeftActive()) << "the hazard lights end a single-side blink";
    EXPECT_TRUE(left->ActiveSelf());
    EXPECT_TRUE(right->ActiveSelf());
    // A second start changes nothing.
    car.StartRoutine(car.HazardLights());
    // Halfway through each half second.
    world.Seconds(0.26f);
    for (bool on : {false, true, false}) {
        world.Seconds(0.5f);
        EXPECT_EQ(left->ActiveSelf(), on);
        EXPECT_EQ(right->ActiveSelf(), on);
    }
    // Spawning again clears the flags and the lights.
    car.Object().SetActive(false);
    car.SetWehicleProperties(WehicleType::TRAFFIC, 2, Direction::NORMAL, 0, world.game);
    EXPECT_FALSE(car.SignalsHazardActive());
    EXPECT_FALSE(left->ActiveSelf());
}

TEST(Signals, ASingleSideBlinksUntilItsFlagIsCleared) {
    RoadWorld world;
    TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 100, 0);
    engine::SceneObject* right = world.GetScene().CreateObject("signals_right", &car.Object());
    car.SetWehicleProperties(WehicleType::TRAFFIC, 2, Direction::NORMAL, 0, world.game);
    car.StartRoutine(car.RightSignals());
    EXPECT_TRUE(right->ActiveSelf());
    world.Seconds(0.76f);
    EXPECT_FALSE(right->ActiveSelf());
    world.Seconds(0.5f);
    EXPECT_TRUE(right->ActiveSelf());
    car.StopRightSignals();
    world.Seconds(0.5f);
    EXPECT_FALSE(right->ActiveSelf());
    world.Seconds(1);
    EXPECT_FALSE(right->ActiveSelf());
}

}  // namespace
