// Police cars and removal behind the camera: the chase speed rule (block
// the player's lane from in front, catch up from behind), lane moves toward
// the player on a countdown, and when traffic and police leave the road.
#include <gtest/gtest.h>

#include "road_world.h"

using cartest::RoadWorld;
using cartest::TestCar;

namespace {

TEST(PoliceChase, InFrontInThePlayersLaneItBlocksAtHalfThePlayersSpeed) {
    RoadWorld world;
    world.PlacePlayer(2, 0, 30);
    TestCar& police = world.Spawn(WehicleType::POLICE, 2, 9, 30);
    world.Frames(1);
    EXPECT_TRUE(police.PoliceBlockingPlayer());
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 15);
    // The player changes lane: the police keep pace instead, and stay
    // counted as in front even once they are less than 8 ahead.
    world.player->SetLane(3);
    world.Frames(1);
    EXPECT_FALSE(police.PoliceBlockingPlayer());
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 30);
}

TEST(PoliceChase, FromBehindItCatchesUpFastForTwoSecondsThenKeepsPace) {
    RoadWorld world;
    world.PlacePlayer(0, 100, 30);
    world.player->RB->isKinematic = true;  // the player holds still for the test
    TestCar& police = world.Spawn(WehicleType::POLICE, 3, 0, 30);
    world.Frames(1);
    EXPECT_FALSE(police.PoliceBlockingPlayer());
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 45);
    world.Seconds(1.9f);
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 45);
    world.Seconds(0.2f);
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 30);
}

TEST(PoliceChase, LessThanEightAheadCountsAsBehind) {
    RoadWorld world;
    world.PlacePlayer(2, 0, 30);
    TestCar& police = world.Spawn(WehicleType::POLICE, 2, 7.5f, 30);
    world.Frames(1);
    EXPECT_FALSE(police.PoliceBlockingPlayer());
    EXPECT_FLOAT_EQ(police.GetTargetSpeed(), 45);
}

TEST(PoliceLaneMoves, TowardThePlayersLaneAfterTheCountdown) {
    RoadWorld world;
    world.PlacePlayer(0, 0, 0);
    // Level with the player, three lanes to its right; nothing moves.
    TestCar& police = world.Spawn(WehicleType::POLICE, 3, 0, 0);
    world.Seconds(2.4f);
    EXPECT_EQ(police.GetLane(), 3);
    world.Seconds(0.2f);
    EXPECT_EQ(police.GetLane(), 2);
    EXPECT_GT(police.PoliceMoveDelay(), 1.3f);
    EXPECT_LE(police.PoliceMoveDelay(), 1.5f);
    // Later moves come every 1.5 s.
    world.Seconds(1.3f);
    EXPECT_EQ(police.GetLane(), 2);
    world.Seconds(0.3f);
    EXPECT_EQ(police.GetLane(), 1);
}

TEST(PoliceLaneMoves, BehindThePlayerTheCountdownWaits) {
    RoadWorld world;
    world.PlacePlayer(0, 50, 0);
    world.player->RB->isKinematic = true;
    TestCar& police = world.Spawn(WehicleType::POLICE, 3, 0, 0);
    police.SetTargetSpeed(0);
    world.Seconds(4);
    EXPECT_EQ(police.GetLane(), 3);
    EXPECT_FLOAT_EQ(police.PoliceMoveDelay(), 2.5f);
}

TEST(PoliceLaneMoves, AnOccupiedLaneOnTheWayCostsAWholeCountdown) {
    RoadWorld world;
    world.PlacePlayer(0, 0, 0);
    TestCar& police = world.Spawn(WehicleType::POLICE, 3, 0, 0);
    // Beside the police car on its left.
    world.Spawn(WehicleType::TRAFFIC, 2, 2, 0);
    world.Seconds(2.6f);
    EXPECT_EQ(police.GetLane(), 3);
    EXPECT_GT(police.PoliceMoveDelay(), 1.3f);
}

TEST(RemovalBehindTheCamera, TrafficGoesAtOnceAndClearsTheWantedMeter) {
    RoadWorld world;
    TestCar& car = world.Spawn(WehicleType::TRAFFIC, 1, 50, 0);
    world.game->wantedMeter = 5;
    // 0.02 × 32 = 0.64 behind the camera is still on the road.
    world.camera->GetTransform().SetPosition({0, 4, 50.63f});
    world.Frames(1);
    EXPECT_TRUE(car.Object().ActiveSelf());
    EXPECT_EQ(world.game->wantedMeter, 5);
    world.camera->GetTransform().SetPosition({0, 4, 50.66f});
    world.Frames(1);
    EXPECT_FALSE(car.Object().ActiveSelf());
    EXPECT_EQ(world.game->wantedMeter, 0);
}

TEST(RemovalBehindTheCamera, PoliceStayForTheirFirstThreeSeconds) {
    RoadWorld world;
    world.PlacePlayer(0, 200, 0);
    world.player->RB->isKinematic = true;
    TestCar& police = world.Spawn(WehicleType::POLICE, 4, 0, 0);
    police.RB->isKinematic = true;  // standing where it was put
    world.camera->GetTransform().SetPosition({0, 4, 10});
    world.Seconds(2.9f);
    EXPECT_TRUE(police.Object().ActiveSelf());
    world.Seconds(0.2f);
    EXPECT_FALSE(police.Object().ActiveSelf());
}

TEST(RemovalBehindTheCamera, PlayerAndOpponentsNeverGoThisWay) {
    RoadWorld world;
    world.PlacePlayer(0, 0, 0);
    TestCar& opponent = world.Spawn(WehicleType::OPPONENT, 4, 0, 0);
    world.camera->GetTransform().SetPosition({0, 4, 100});
    world.Seconds(4);
    EXPECT_TRUE(opponent.Object().ActiveSelf());
    EXPECT_TRUE(world.player->Object().ActiveSelf());
}

}  // namespace
