// The race of a run built from the game's content: the league's opponents
// (templates, lanes and speeds), the race position and its text, the finish
// at the race distance with the league records, the progress bar's markers;
// and the checkpoint gate of the other modes (gaps, clock bonus, count, the
// trigger that only the player's car passes, no gate in races or the
// tutorial).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/car_templates.h"
#include "content_run.h"
#include "platform/physics.h"
#include "platform/ui/sprite.h"
#include "run/Checkpoint.h"

using runtest::HoldPlayerAt;
using runtest::RunWorld;
using runtest::Text;
using runtest::WithContent;

namespace {

void SetZ(engine::SceneObject& o, float z) {
    engine::Vec3 p = o.GetTransform().Position();
    o.GetTransform().SetPosition({p.x, p.y, z});
}

TEST(RaceOpponents, EachLeagueSetsFourOpponentsBesideThePlayerAtItsSpeeds) {
    struct Case {
        int league;
        float speeds[4];  // base speeds of slots 0 to 3
    };
    const Case cases[] = {
        {1, {44, 47, 44, 53}},
        {2, {47, 53, 59, 62}},
        {3, {59, 62, 65, 68}},
        {4, {65, 68, 71, 71}},
    };
    const int lanes[] = {3, 1, 0, 4};
    std::vector<std::string> templateNames;
    for (const engine::Template& t : OpponentCarTemplates()) templateNames.push_back(t.name + "(Clone)");
    for (const Case& c : cases) {
        SCOPED_TRACE("league " + std::to_string(c.league));
        RunWorld world(WithContent());
        Game& game = world.Start({.mode = RaceMode::RACE, .league = c.league});
        ASSERT_EQ(game.opponentPool.size(), 4u);
        const float playerZ = game.player->GetTransform().Position().z;
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const Wehicle& car = *game.opponentPool[slot];
            EXPECT_TRUE(car.Object().ActiveSelf());
            EXPECT_EQ(car.wehicleType, WehicleType::OPPONENT);
            EXPECT_EQ(car.GetLane(), lanes[slot]);
            EXPECT_NEAR(car.GetTargetSpeed(), c.speeds[slot], 1.0f);
            EXPECT_FLOAT_EQ(car.GetTransform().Position().x, Wehicle::kLaneX[lanes[slot]]);
            EXPECT_FLOAT_EQ(car.GetTransform().Position().z, playerZ);
            // Slots 0 and 1 come from the league's first template pair, 2 and
            // 3 from the pair after it.
            const int first = 2 * c.league - 2 + (slot < 2 ? 0 : 2);
            const std::string& name = car.Object().Name();
            EXPECT_TRUE(name == templateNames[first] || name == templateNames[first + 1]) << name;
        }
        EXPECT_EQ(game.GetPlayerRacePosition(), 1);
    }
}

TEST(RaceOpponents, SpeedsSpreadOverOneEitherSideOfTheBase) {
    float low = 1e9f, high = -1e9f;
    for (int seed = 1; seed <= 12; ++seed) {
        RunWorld world(WithContent());
        world.GetScene().GetRandom().Seed(static_cast<std::uint64_t>(seed));
        Game& game = world.Start({.mode = RaceMode::RACE, .league = 2});
        for (const Wehicle* car : game.opponentPool) {
            const float off = car->GetTargetSpeed() -
                              (car->GetLane() == 3 ? 47.0f : car->GetLane() == 1 ? 53.0f : car->GetLane() == 0 ? 59.0f : 62.0f);
            low = std::min(low, off);
            high = std::max(high, off);
        }
    }
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_LT(low, -0.5f);
    EXPECT_GT(high, 0.5f);
}

TEST(RacePosition, OnePlacePerActiveOpponentStrictlyAhead) {
    struct Case {
        const char* what;
        float offsets[4];  // opponent z minus player z
        bool active[4];
        const char* text;
    };
    const Case cases[] = {
        {"all behind", {-5, -10, -1, -20}, {true, true, true, true}, "1st"},
        {"one ahead", {5, -10, -1, -20}, {true, true, true, true}, "2nd"},
        {"two ahead and two behind", {5, 10, -1, -20}, {true, true, true, true}, "3rd"},
        {"level is not ahead", {5, 10, 0, -20}, {true, true, true, true}, "3rd"},
        {"three ahead", {5, 10, 0.01f, -20}, {true, true, true, true}, "4th"},
        {"all ahead", {5, 10, 1, 20}, {true, true, true, true}, "5th"},
        {"an opponent off the road does not count", {5, 10, 1, 20}, {true, false, true, false}, "3rd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunWorld world(WithContent());
        Game& game = world.Start({.mode = RaceMode::RACE, .league = 1});
        SetZ(*game.player, 1000);
        for (int slot = 0; slot < 4; ++slot) {
            SetZ(game.opponentPool[slot]->Object(), 1000 + c.offsets[slot]);
            game.opponentPool[slot]->Object().SetActive(c.active[slot]);
        }
        game.UpdateRace();
        EXPECT_EQ(Text(game.racePositionTxt), c.text);
        EXPECT_EQ(game.GetPosText(), c.text);
        EXPECT_FALSE(game.IsGameOver());
    }
}

TEST(RaceFinish, PassingTheRaceDistanceEndsTheRaceAndRecordsTheLeague) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::RACE, .league = 2});
    world.Frames(60);
    // Exactly on the finish is not past it.
    SetZ(*game.player, 3000);
    const float opponentZ[] = {3100, 3050, 2900, 2800};
    for (int slot = 0; slot < 4; ++slot) SetZ(game.opponentPool[slot]->Object(), opponentZ[slot]);
    game.UpdateRace();
    EXPECT_FALSE(game.IsGameOver());
    EXPECT_EQ(Text(game.racePositionTxt), "3rd");

    SetZ(*game.player, 3000.01f);
    game.UpdateRace();
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_FLOAT_EQ(game.raceDuration, game.GameDuration());
    // The place and time reach the store with the prize, in the results
    // screen's first frame: the race's end is one transaction.
    world.Frames(2);
    EXPECT_EQ(world.Prefs().GetInt("league_2", 0), 3);
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat("league_time_2", 0), game.raceDuration);
    EXPECT_EQ(world.Prefs().GetInt("league_1", 0), 6);

    // The text keeps the place the race ended in.
    for (Wehicle* opponent : game.opponentPool) SetZ(opponent->Object(), 100);
    world.Frames(3);
    EXPECT_EQ(Text(game.racePositionTxt), "3rd");
    EXPECT_EQ(world.Prefs().GetInt("league_2", 0), 3);
}

TEST(RaceFinish, TheFrameLoopEndsTheRaceInTheFrameThePlayerCrosses) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::RACE, .league = 1});
    world.Frames(30);
    HoldPlayerAt(game, 2998);
    game.carScript->SetTargetSpeed(30);
    game.carScript->RB->SetVelocity({0, 0, 30});
    // Over in the very frame the car is first past the finish.
    for (int frame = 0; frame < 30 && game.player->GetTransform().Position().z <= 3000; ++frame) {
        EXPECT_FALSE(game.IsGameOver());
        world.Frame();
    }
    EXPECT_GT(game.player->GetTransform().Position().z, 3000);
    EXPECT_TRUE(game.IsGameOver());
    world.Frames(2);  // the results screen settles the race
    EXPECT_EQ(world.Prefs().GetInt("league_1", 0), 1);  // the opponents were far behind
}

TEST(RaceProgress, MarkersRunFromTheBarsLeftEndToItsRightEndAndStopAtTheFinish) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::RACE, .league = 1});
    // The bar's own first five children, in order; the player's is the last.
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(game.raceProgressCarPositions[i], nullptr);
        EXPECT_EQ(&game.raceProgressCarPositions[i]->Owner(), game.raceProgressSprite->Object().Children()[i]);
    }
    const float width = game.raceProgressSprite->Dimensions().x / 100;
    ASSERT_GT(width, 0);

    SetZ(*game.player, 1500);
    SetZ(game.opponentPool[0]->Object(), 750);
    SetZ(game.opponentPool[1]->Object(), 3000);  // on the finish: its marker waits
    game.opponentPool[2]->Object().SetActive(false);  // placed all the same
    SetZ(game.opponentPool[2]->Object(), 0);
    const engine::Vec3 waiting = game.raceProgressCarPositions[1]->LocalPosition();
    game.UpdateRaceProgress();
    const engine::Vec3 player = game.raceProgressCarPositions[4]->LocalPosition();
    EXPECT_NEAR(player.x, 0, 1e-5f);
    EXPECT_NEAR(player.z, -0.051f, 1e-6f);
    const engine::Vec3 first = game.raceProgressCarPositions[0]->LocalPosition();
    EXPECT_NEAR(first.x, -width / 4, 1e-5f);
    EXPECT_NEAR(first.z, -0.05f, 1e-6f);
    EXPECT_EQ(game.raceProgressCarPositions[1]->LocalPosition(), waiting);
    EXPECT_NEAR(game.raceProgressCarPositions[2]->LocalPosition().x, -width / 2, 1e-5f);

    // Past the finish the player's marker stays where it was.
    SetZ(*game.player, 3100);
    game.UpdateRaceProgress();
    EXPECT_EQ(game.raceProgressCarPositions[4]->LocalPosition(), player);
}

// ---- Checkpoint gate ----

Checkpoint* Gate(RunWorld& world) {
    Checkpoint* gate = world.GetScene().FindComponent<Checkpoint>();
    return gate && !gate->Object().IsBeingDestroyed() ? gate : nullptr;
}

TEST(CheckpointGate, EachPassAddsTenSecondsAndTheGapsGrowByEightPercent) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::ENDLESS});
    Checkpoint* gate = Gate(world);
    ASSERT_NE(gate, nullptr);
    const float kFrame = 1.0f / 60;

    struct Pass {
        float gateZ;
        const char* text;
    };
    const Pass passes[] = {{500, "1x"}, {1040, "2x"}, {1623.2f, "3x"}, {2253.056f, "4x"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(passes[i].text);
        EXPECT_NEAR(gate->GetTransform().Position().z, passes[i].gateZ, 1e-2f);
        EXPECT_TRUE(gate->boxCollider->Enabled());
        // Short of the gate: nothing.
        HoldPlayerAt(game, passes[i].gateZ - 20);
        world.Frame();
        EXPECT_EQ(game.checkpointCounter, i);
        // Just past it: ten seconds more on the clock, the count and its text.
        game.timeLeft = 20;
        HoldPlayerAt(game, passes[i].gateZ + 0.5f);
        world.Frame();
        EXPECT_NEAR(game.timeLeft, 30 - kFrame, 1e-4f);
        EXPECT_EQ(game.checkpointCounter, i + 1);
        EXPECT_EQ(Text(game.checkpointCounterTxt), passes[i].text);
        EXPECT_FALSE(gate->boxCollider->Enabled());
        // It waits three seconds where it is, counting nothing more.
        world.Driver().RunSeconds(2.9);
        EXPECT_NEAR(gate->GetTransform().Position().z, passes[i].gateZ, 1e-2f);
        EXPECT_EQ(game.checkpointCounter, i + 1);
        world.Driver().RunSeconds(0.2);
    }
    game.GameOver();
    EXPECT_EQ(game.resultCheckpoints, 4);
}

TEST(CheckpointGate, ThePlayersCarPassesThroughTheTriggerAndTrafficDoesNot) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::ENDLESS});
    Checkpoint* gate = Gate(world);
    ASSERT_NE(gate, nullptr);

    // A traffic car drives through the gate while the player is far behind.
    HoldPlayerAt(game, 300);
    Wehicle& traffic = *game.trafficPool[0];
    traffic.SetWehicleProperties(WehicleType::TRAFFIC, 1, Direction::NORMAL, 20, &game);
    SetZ(traffic.Object(), 490);
    world.Driver().RunSeconds(1.5);
    ASSERT_GT(traffic.GetTransform().Position().z, 505);
    EXPECT_EQ(game.checkpointCounter, 0);

    // The player's car: its nose meets the trigger before its centre is past
    // the gate.
    HoldPlayerAt(game, 490);
    game.carScript->SetTargetSpeed(30);
    game.carScript->RB->SetVelocity({0, 0, 30});
    float passedAt = 0;
    for (int frame = 0; frame < 120 && game.checkpointCounter == 0; ++frame) {
        world.Frame();
        passedAt = game.player->GetTransform().Position().z;
    }
    EXPECT_EQ(game.checkpointCounter, 1);
    EXPECT_LT(passedAt, 500);
}

TEST(CheckpointGate, OnlyOutsideRacesAndTheRunTutorial) {
    struct Case {
        RaceMode mode;
        int tutorialStep;
        bool gate;
    };
    const Case cases[] = {
        {RaceMode::ENDLESS, -1, true},  {RaceMode::CHASE, -1, true},  {RaceMode::BARRIER_1, -1, true},
        {RaceMode::BARRIER_2, -1, true}, {RaceMode::RACE, -1, false}, {RaceMode::ENDLESS, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.tutorialStep);
        RunWorld world(WithContent());
        world.Start({.mode = c.mode, .tutorialStep = c.tutorialStep});
        world.Frames(2);
        Checkpoint* gate = Gate(world);
        EXPECT_EQ(gate != nullptr, c.gate);
        if (gate) EXPECT_FLOAT_EQ(gate->GetTransform().Position().z, 500);
    }
}

}  // namespace
