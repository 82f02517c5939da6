// The autopilot: the lane it chooses from what it sees of each lane, what it
// sees of cars placed around the player's car, and whole runs of every mode
// driven by it: lane changes and nitro through the player's operations, few
// contacts, the retry at the results, a pause continued in the attract mode,
// and the same run for the same seed.
#include <gtest/gtest.h>

#include <string>

#include "content_run.h"
#include "run/Autopilot.h"

using runtest::RunWorld;
using runtest::WithContent;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kClear = Autopilot::kClearSeconds;

// A road view from the time to contact in each lane; lanes marked in
// `beside` have a car alongside.
Autopilot::RoadView View(std::array<float, 5> seconds, std::array<bool, 5> beside = {}) {
    Autopilot::RoadView view{};
    for (std::size_t k = 0; k < view.size(); ++k) {
        view[k].timeToContact = seconds[k];
        view[k].besideTaken = beside[k];
    }
    return view;
}

TEST(AutopilotChoice, ChoosesTheFreestLaneItCanReachOneLaneAtATime) {
    Autopilot pilot;  // default tuning: comfortable above 3.5 s
    struct Case {
        const char* what;
        std::array<float, 5> seconds;
        std::array<bool, 5> beside;
        int lane;
        int move;
        int onlyDirection = 0;
    };
    const Case cases[] = {
        {"room ahead: stay", {kClear, kClear, 5, kClear, kClear}, {}, 2, 0},
        {"blocked, both sides free: the left is looked at first", {kClear, kClear, 1, kClear, kClear}, {}, 2, -1},
        {"blocked, the right side freer", {1, 2, 1, kClear, kClear}, {}, 2, 1},
        {"blocked, the far left reachable through a free lane", {kClear, 2, 1, kClear, kClear}, {}, 2, -1},
        {"blocked, a car beside on the left", {kClear, kClear, 1, kClear, kClear}, {false, true}, 2, 1},
        {"blocked, cars beside on both sides", {kClear, kClear, 1, kClear, kClear}, {false, true, false, true}, 2, 0},
        {"blocked in the leftmost lane", {1, kClear, kClear, kClear, kClear}, {}, 0, 1},
        {"blocked in the rightmost lane", {kClear, kClear, kClear, kClear, 1}, {}, 4, -1},
        {"the only free lane two away, through a lane with time to cross", {2, 1.6f, 1, 2, kClear}, {}, 2, 1},
        {"a lane too close to cross stops the way on", {kClear, 0.5f, 1, 0.4f, kClear}, {}, 2, 0},
        {"a gain too small to be worth it", {1, 1.2f, 1, 1.1f, 1}, {}, 2, 0},
        {"about to hit, cars beside: the roomier side anyway", {kClear, 3, 0.3f, 2, kClear}, {false, true, false, true}, 2, -1},
        {"a lane change under way goes on its own way", {kClear, kClear, 1, kClear, kClear}, {}, 2, 1, 1},
        {"and is never turned back", {kClear, kClear, 1, 1, 1}, {}, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pilot.ChooseMove(View(c.seconds, c.beside), c.lane, c.onlyDirection), c.move);
    }
}

// A traffic car from the pool set down at (lane, z) driving at `speed`.
Wehicle& PlaceTraffic(Game& game, std::size_t slot, int lane, float z, float speed) {
    Wehicle& car = *game.trafficPool.at(slot);
    car.SetWehicleProperties(WehicleType::TRAFFIC, lane, Direction::NORMAL, speed, &game);
    engine::Transform& t = car.GetTransform();
    t.SetPosition({Wehicle::kLaneX[static_cast<std::size_t>(lane)], t.Position().y, z});
    return car;
}

TEST(AutopilotView, SeesTheCarsAheadAndBesideInEachLane) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::ENDLESS});
    world.Frame();
    for (Wehicle* car : game.trafficPool) car->Object().SetActive(false);
    runtest::HoldPlayerAt(game, 0);
    game.carScript->RB->SetVelocity({0, 0, 30});

    PlaceTraffic(game, 0, 2, 30, 10);  // ahead in the player's lane, 20 slower
    PlaceTraffic(game, 1, 3, 2, 30);   // beside on the right
    PlaceTraffic(game, 2, 0, -20, 50); // behind on the far left, coming up fast
    PlaceTraffic(game, 3, 4, 200, 0);  // far ahead, out of view

    const Autopilot::RoadView view = Autopilot::Look(game, 0.7f);
    // (14 units of closing during a 0.7 s lane change.)
    EXPECT_FLOAT_EQ(view[2].gapAhead, 30);
    EXPECT_FLOAT_EQ(view[2].speedAhead, 10);
    EXPECT_NEAR(view[2].timeToContact, (30 - 4.6f) / 20, 1e-4f);
    EXPECT_FALSE(view[2].besideTaken);
    EXPECT_TRUE(view[3].besideTaken);
    EXPECT_EQ(view[3].timeToContact, Autopilot::kClearSeconds);  // going as fast as the player
    // 20 behind but 20 faster: it closes 14 during a lane change, and 4.6
    // more would be a touch.
    EXPECT_FALSE(view[0].besideTaken);
    EXPECT_FALSE(view[1].besideTaken);
    EXPECT_EQ(view[1].gapAhead, Autopilot::kClearAhead);
    EXPECT_EQ(view[4].gapAhead, Autopilot::kClearAhead);

    // With a slower lane change, the car coming up from behind is in the way.
    EXPECT_TRUE(Autopilot::Look(game, 1.5f)[0].besideTaken);
}

// A run of `mode` driven by the autopilot for `seconds`.
struct DrivenRun {
    RunStats stats;
    float distance = 0;
    int lanePresses = 0;
    int nitroPresses = 0;
    int retries = 0;
    int errors = 0;
    bool over = false;
};

DrivenRun Drive(RaceMode mode, float seconds, int league = 1) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = mode, .league = league});
    auto* pilot = world.GetScene().CreateObject("Autopilot")->AddComponent<Autopilot>();
    const int run = game.Object().InstanceId();
    DrivenRun r;
    for (int frame = 0; frame < static_cast<int>(seconds * kFramesPerSecond); ++frame) {
        world.Frame();
        Game* now = world.Manager().GameScript();
        if (!now || now->Object().InstanceId() != run) break;  // retried
        r.stats = now->stats;
        r.over = now->IsGameOver();
        r.distance = now->player->GetTransform().Position().z;
    }
    r.lanePresses = pilot->lanePresses;
    r.nitroPresses = pilot->nitroPresses;
    r.retries = pilot->retries;
    r.errors = static_cast<int>(world.GetScene().GetLog().Written(engine::LogLevel::Error));
    return r;
}

TEST(AutopilotRuns, DrivesEveryModeThroughTheTrafficWithTheTurnAndNitroOperations) {
    struct Case {
        RaceMode mode;
        const char* name;
        float seconds;
    };
    const Case cases[] = {{RaceMode::ENDLESS, "endless", 50},
                          {RaceMode::CHASE, "chase", 50},
                          {RaceMode::RACE, "race", 50},
                          {RaceMode::BARRIER_1, "barrier1", 50},
                          {RaceMode::BARRIER_2, "barrier2", 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrivenRun r = Drive(c.mode, c.seconds);
        EXPECT_GT(r.distance, 1200) << "it should be well down the road after " << c.seconds << " s";
        EXPECT_GT(r.lanePresses, 0);
        EXPECT_GT(r.nitroPresses, 0);
        EXPECT_GT(r.stats.nitroFired, 0);
        // A careful driver, not a perfect one: a crash ends the chase and
        // barrier runs, so it would not have come this far.
        EXPECT_LE(r.stats.frontContacts, 1);
        EXPECT_FALSE(r.over);
        EXPECT_EQ(r.errors, 0);
    }
}

TEST(AutopilotRuns, FinishesARaceAndRetriesAtTheResults) {
    const DrivenRun race = Drive(RaceMode::RACE, 110);
    EXPECT_EQ(race.stats.endReason, RunEndReason::Finish);
    EXPECT_GE(race.stats.racePlace, 1);
    EXPECT_LE(race.stats.racePlace, 5);
    EXPECT_TRUE(race.stats.rewardPaid);
    EXPECT_EQ(race.retries, 1) << "the race layout has no retry: the attract mode races again";
}

TEST(AutopilotRuns, AnEndlessRunEndsOnTheClockAndIsRetriedAFewSecondsAfterTheResults) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::ENDLESS});
    auto* pilot = world.GetScene().CreateObject("Autopilot")->AddComponent<Autopilot>();
    const int run = game.Object().InstanceId();
    int frame = 0;
    for (; frame < 150 * kFramesPerSecond && !game.IsGameOver(); ++frame) world.Frame();
    ASSERT_TRUE(game.IsGameOver());
    EXPECT_EQ(game.stats.endReason, RunEndReason::Clock);
    EXPECT_GT(game.iOvertakes, 5);

    // The presentation takes about 3.3 s and the autopilot waits 3 s more:
    // no retry within 5 s, a fresh run once the loading view has passed.
    world.Driver().RunSeconds(5);
    EXPECT_EQ(pilot->retries, 0);
    world.Driver().RunSeconds(8);
    EXPECT_EQ(pilot->retries, 1);
    Game* next = world.Manager().GameScript();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->Object().InstanceId(), run);
    EXPECT_EQ(world.RunRoots(), 1);
    // And it drives the new run too.
    world.Driver().RunSeconds(10);
    EXPECT_GT(next->player->GetTransform().Position().z, 200);
}

TEST(AutopilotRuns, TheSameSeedDrivesTheSameRun) {
    const DrivenRun a = Drive(RaceMode::ENDLESS, 25);
    const DrivenRun b = Drive(RaceMode::ENDLESS, 25);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.lanePresses, b.lanePresses);
    EXPECT_EQ(a.nitroPresses, b.nitroPresses);
    EXPECT_EQ(a.stats.trafficContacts, b.stats.trafficContacts);
}

}  // namespace

TEST(AutopilotRuns, AttractModeContinuesAPausedRunAfterAFewSeconds) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::ENDLESS});
    auto* pilot = world.GetScene().CreateObject("Autopilot")->AddComponent<Autopilot>();
    world.Driver().RunSeconds(3);
    // The window lost the focus, or someone pressed Escape.
    game.PauseGame();
    world.Frame();
    ASSERT_TRUE(world.Manager().gamePaused);
    const float z = game.player->GetTransform().Position().z;
    world.Driver().RunSeconds(4);
    EXPECT_TRUE(world.Manager().gamePaused) << "a pause holds for a few seconds";
    EXPECT_FLOAT_EQ(game.player->GetTransform().Position().z, z);
    world.Driver().RunSeconds(2);
    EXPECT_FALSE(world.Manager().gamePaused);
    EXPECT_EQ(pilot->resumes, 1);
    world.Driver().RunSeconds(2);
    EXPECT_GT(game.player->GetTransform().Position().z, z + 20);
}
