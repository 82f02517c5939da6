// Traffic and barrier spawning: the spawn rules on their own (distances per
// mode, the shrinking interval and its floor, barrier draws, the lane that
// never repeats), and in runs built from the game's content: where and how
// fast cars are spawned, the cap of five cars far ahead, barrier rows per
// mode, opponents at the spawn point, and no spawning during a tutorial.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "../vehicles/road_world.h"
#include "content_run.h"
#include "platform/random.h"
#include "run/TrafficRules.h"

using runtest::RunWorld;
using runtest::WithContent;

namespace {

// The tests work at three levels. The TrafficRules tests call the free rule functions with plain
// numbers and a seeded generator, so they need no scene. The TrafficInARun tests build a RunWorld
// for each case, start a mode, and then either step frames and watch the pools or call the spawner
// directly. The TrafficSpawnZone tests use a bare RoadWorld whose pool and opponents are set up by
// hand. Cars and barrier rows are pooled, so a spawn shows up as a pool member becoming active and
// not as a new object.
constexpr float kFrame = 1.0f / 60;

TEST(TrafficRules, DistancesPerMode) {
    struct Case {
        RaceMode mode;
        float start, floor;
    };
    const Case cases[] = {{RaceMode::ENDLESS, 60, 20}, {RaceMode::CHASE, 50, 30}, {RaceMode::RACE, 50, 50},
                          {RaceMode::BARRIER_1, 30, 30}, {RaceMode::BARRIER_2, 30, 30}};
    for (const Case& c : cases) {
        const TrafficDistances d = TrafficDistancesForMode(c.mode);
        EXPECT_EQ(d.start, c.start);
        EXPECT_EQ(d.floor, c.floor);
    }
}

TEST(TrafficRules, TheIntervalShrinksByHalfAUnitPerSecondDownToItsFloor) {
    struct Case {
        RaceMode mode;
        float afterTenSeconds;
        float afterEightySeconds;
    };
    // At half a unit per second ENDLESS goes from 60 to 55 in ten seconds and needs the full
    // eighty to reach 20, while CHASE reaches 30 after forty. RACE and BARRIER_1 start on their
    // floor and must not move.
    const Case cases[] = {{RaceMode::ENDLESS, 55, 20}, {RaceMode::CHASE, 45, 30}, {RaceMode::RACE, 50, 50},
                          {RaceMode::BARRIER_1, 30, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const TrafficDistances d = TrafficDistancesForMode(c.mode);
        float distance = d.start;
        // 600 steps of a sixtieth make ten seconds. The second loop carries on from the same
        // distance up to frame 4800, which is eighty seconds in total.
        for (int frame = 0; frame < 600; ++frame) distance = ShrinkTrafficDistance(distance, d.floor, kFrame);
        EXPECT_NEAR(distance, c.afterTenSeconds, 0.01f);
        for (int frame = 600; frame < 4800; ++frame) distance = ShrinkTrafficDistance(distance, d.floor, kFrame);
        // At most one frame's step below the floor, and it stays there.
        EXPECT_LE(distance, c.afterEightySeconds + 1e-3f);
        // One step is 0.5 / 60, about 0.0083, so a shrink that tests the floor before subtracting
        // may end that far below it. The extra 0.001 allows for rounding over thousands of
        // additions.
        EXPECT_GE(distance, c.afterEightySeconds - 0.5f * kFrame - 1e-3f);
        EXPECT_EQ(ShrinkTrafficDistance(distance, d.floor, kFrame), distance);
    }
}

TEST(TrafficRules, IntervalsAreDrawnWithinATenthOfTheBase) {
    // The fixed seed makes the 5000 draws the same on every run, so the checks on the extremes
    // below cannot pass or fail by chance.
    engine::Random random(7);
    float low = 1e9f, high = 0;
    for (int i = 0; i < 5000; ++i) {
        const float interval = DrawTrafficInterval(random, 60);
        low = std::min(low, interval);
        high = std::max(high, interval);
    }
    EXPECT_GE(low, 54.0f);
    EXPECT_LE(high, 66.0f);
    // The first two checks keep the draws inside 60 ± 6. These last two require them to come close
    // to both ends, so a range that is too narrow or lopsided fails as well.
    EXPECT_LT(low, 54.1f);
    EXPECT_GT(high, 65.9f);
}

TEST(TrafficRules, ABarrierDueInTheFirstBarrierModeWaitsFiveIntervals) {
    // Five times 40 gives 200. The other three rows change one input at a time: no barrier due,
    // then two other modes, and each leaves the interval at 40.
    EXPECT_EQ(SpawnThreshold(40, true, RaceMode::BARRIER_1), 200);
    EXPECT_EQ(SpawnThreshold(40, false, RaceMode::BARRIER_1), 40);
    EXPECT_EQ(SpawnThreshold(40, true, RaceMode::BARRIER_2), 40);
    EXPECT_EQ(SpawnThreshold(40, true, RaceMode::ENDLESS), 40);
}

TEST(TrafficRules, BarriersBecomeDueOneInTenOrOneInFive) {
    struct Case {
        RaceMode mode;
        double share;
    };
    for (const Case c : {Case{RaceMode::BARRIER_1, 0.1}, Case{RaceMode::BARRIER_2, 0.2}, Case{RaceMode::ENDLESS, 0},
                         Case{RaceMode::RACE, 0}, Case{RaceMode::CHASE, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Seeded anew for each mode, so a case does not depend on how many numbers the cases
        // before it used.
        engine::Random random(3);
        int due = 0;
        for (int i = 0; i < 10000; ++i) due += DrawBarrierDue(random, c.mode) ? 1 : 0;
        // For a share of 0.2 the standard error over 10000 draws is about 0.004, so 0.01 still
        // tells 0.1 from 0.2.
        EXPECT_NEAR(due / 10000.0, c.share, 0.01);
    }
}

TEST(TrafficRules, TheSpawnLaneNeverRepeatsUnlessAnOpponentHoldsTheSpawnPoint) {
    engine::Random random(11);
    int last = 0;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // With a null predicate no opponent can hold the spawn point, so the lane drawn last is
        // always excluded. Because last starts at 0, the first draw cannot be 0 either.
        const int lane = DrawSpawnLane(random, 5, last, nullptr);
        ASSERT_NE(lane, last);
        ASSERT_GE(lane, 0);
        ASSERT_LT(lane, 5);
        seen.insert(lane);
        last = lane;
    }
    EXPECT_EQ(seen.size(), 5u);
    // An opponent at the spawn point of the last lane lets it come again.
    int repeats = 0;
    for (int i = 0; i < 500; ++i)
        repeats += DrawSpawnLane(random, 5, 2, [](int lane) { return lane == 2; }) == 2 ? 1 : 0;
    // With lane 2 allowed again all five lanes are equally likely, so about 100 of the 500 draws
    // repeat it. The tolerance of 0.06 is a little over three standard errors.
    EXPECT_NEAR(repeats / 500.0, 0.2, 0.06);
}

// ---- In a run ----

std::vector<Wehicle*> ActiveTraffic(const Game& game) {
    std::vector<Wehicle*> cars;
    // The pool also holds cars waiting for use; the object's own active flag tells the two apart.
    for (Wehicle* car : game.trafficPool)
        if (car->Object().ActiveSelf()) cars.push_back(car);
    return cars;
}

// Fields are read by name and come back as text, which is why the expected values in the next test
// are strings.
std::string Field(const engine::Component& c, std::string_view name) { return runtest::Field(c, name); }

TEST(TrafficInARun, EachModeStartsItsIntervalAndFloor) {
    struct Case {
        RaceMode mode;
        const char* start;
        const char* floor;
    };
    const Case cases[] = {{RaceMode::ENDLESS, "60", "20"}, {RaceMode::CHASE, "50", "30"}, {RaceMode::RACE, "50", "50"},
                          {RaceMode::BARRIER_1, "30", "30"}, {RaceMode::BARRIER_2, "30", "30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RunWorld world(WithContent());
        Game& game = world.Start({.mode = c.mode});
        EXPECT_EQ(Field(game, "addTrafficDistance"), c.start);
        EXPECT_EQ(Field(game, "minTrafficDistance"), c.floor);
    }
}

TEST(TrafficInARun, CarsComeThreeSegmentsAheadAtHalfThePlayersSpeedNeverTwiceInALane) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    // Read once before any frame runs; every car seen later is compared with half of this value.
    const float playerTarget = game.carScript->GetTargetSpeed();
    std::vector<int> lanes;
    std::set<const Wehicle*> seen;
    // Stops at twelve cars or after thirty seconds of frames, whichever comes first, so a spawner
    // that does nothing cannot hang the test.
    for (int frame = 0; frame < 30 * 60 && lanes.size() < 12; ++frame) {
        world.Frame();
        for (Wehicle* car : ActiveTraffic(game)) {
            // The insert fails for a car already known, so the checks run only in the frame where
            // a car is first seen active, before it has moved far from its spawn point.
            if (!seen.insert(car).second) continue;
            // Spawned this frame: placed 96 plus the camera's travel ahead.
            EXPECT_NEAR(car->GetTransform().Position().z, game.SpawnZ(), 1.0f);
            EXPECT_FLOAT_EQ(car->GetTransform().Position().x, Wehicle::kLaneX[car->GetLane()]);
            EXPECT_FLOAT_EQ(car->GetTargetSpeed(), 0.5f * playerTarget);
            EXPECT_EQ(car->wehicleType, WehicleType::TRAFFIC);
            lanes.push_back(car->GetLane());
        }
        // A car that left the pool and came back counts as new again.
        for (auto it = seen.begin(); it != seen.end();)
            it = (*it)->Object().ActiveSelf() ? std::next(it) : seen.erase(it);
    }
    // Guards the checks below: front() needs a non-empty list, and comparing neighbours proves
    // little with only a few cars.
    ASSERT_GE(lanes.size(), 6u);
    EXPECT_NE(lanes.front(), 0) << "the first car avoids the lane of the start, 0";
    for (std::size_t i = 1; i < lanes.size(); ++i) EXPECT_NE(lanes[i], lanes[i - 1]) << i;
}

TEST(TrafficInARun, FiveCarsFarAheadStopNewOnes) {
    struct Case {
        int carsFarAhead;
        std::size_t carsAdded;
    };
    // With four far ahead the first event adds one, which is itself far
    // ahead; with five no event adds any.
    for (const Case c : {Case{4, 1}, Case{5, 0}}) {
        SCOPED_TRACE(c.carsFarAhead);
        RunWorld world(WithContent());
        Game& game = world.Start();
        for (int i = 0; i < c.carsFarAhead; ++i) {
            Wehicle& car = *game.trafficPool[i];
            car.SetWehicleProperties(WehicleType::TRAFFIC, i, Direction::NORMAL, 40, &game);
            // The index doubles as the lane, which works because at most five cars are placed and
            // there are five lanes.
            car.GetTransform().SetPosition({Wehicle::kLaneX[i], 0, 400});
        }
        // The first event comes with the first movement, the next one
        // after at most 66 more; the first new car is still far ahead then.
        int frames = 0;
        while (game.carScript->GetTransform().Position().z < 70 && frames++ < 20 * 60) world.Frame();
        // Separates a player who covered the distance from a loop that ran out of its twenty
        // seconds.
        ASSERT_GE(game.carScript->GetTransform().Position().z, 70.0f);
        EXPECT_EQ(ActiveTraffic(game).size(), c.carsFarAhead + c.carsAdded);
        // Both cases must end at five, as 4 + 1 and as 5 + 0, and the game's own two counts must
        // agree with the scan of the pool.
        EXPECT_EQ(static_cast<std::size_t>(game.ActiveTrafficCount()), c.carsFarAhead + c.carsAdded);
        EXPECT_EQ(game.GetNumOfFrontTraffic(), static_cast<int>(c.carsFarAhead + c.carsAdded));
    }
}

TEST(TrafficInARun, NothingIsSpawnedWhileATutorialRuns) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    // Set after the start, so the run is set up as usual and only the spawning during its frames
    // is affected.
    world.Manager().tutorialStep = 3;
    world.Frames(5 * 60);
    // The player must really have travelled, since spawning is driven by distance; an empty road
    // would prove nothing for a car standing still.
    EXPECT_GT(game.carScript->GetTransform().Position().z, 30.0f);
    EXPECT_TRUE(ActiveTraffic(game).empty());
}

TEST(TrafficInARun, BarrierRowsPerMode) {
    struct Case {
        RaceMode mode;
        int blocksShown;
    };
    for (const Case c : {Case{RaceMode::BARRIER_1, 4}, Case{RaceMode::BARRIER_2, 1}, Case{RaceMode::ENDLESS, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RunWorld world(WithContent());
        Game& game = world.Start({.mode = c.mode});
        ASSERT_EQ(game.barrierPool.size(), 10u);
        std::set<int> gaps;
        for (int i = 0; i < 30; ++i) {
            // Calling the spawner directly skips the interval and the barrier draw, so a row can
            // be examined even in ENDLESS, where none ever becomes due.
            game.AddBarrier();
            Barrier* shown = nullptr;
            for (Barrier* b : game.barrierPool)
                if (b->Object().ActiveSelf()) shown = b;
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->GetTransform().Position(), engine::Vec3(0, 0, game.SpawnZ()));
            int active = 0;
            for (int k = 0; k < 5; ++k) {
                const bool on = shown->Children()[k]->ActiveSelf();
                active += on ? 1 : 0;
                if (on != (c.mode != RaceMode::BARRIER_1)) gaps.insert(k);
            }
            EXPECT_EQ(active, c.blocksShown);
            // Puts the row back so that the next pass finds exactly one active row, and so that
            // thirty calls can be served by a pool of ten.
            shown->Object().SetActive(false);
        }
        if (c.mode != RaceMode::ENDLESS) EXPECT_EQ(gaps.size(), 5u) << "every lane gets its turn";
    }
}

TEST(TrafficInARun, BarriersReturnToThePoolBehindTheCamera) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::BARRIER_2});
    game.AddBarrier();
    Barrier* barrier = nullptr;
    for (Barrier* b : game.barrierPool)
        if (b->Object().ActiveSelf()) barrier = b;
    ASSERT_NE(barrier, nullptr);
    barrier->GetTransform().SetPosition({0, 0, 20});
    // 0.1 × 32 = 3.2 behind the camera.
    runtest::HoldPlayerAt(game, 33.1f);
    world.Frames(2);
    EXPECT_TRUE(barrier->Object().ActiveSelf());
    // The row at 20 goes once the camera passes 23.2. The two player positions, 33.1 and 33.3,
    // bracket that limit, which fits a camera ten units behind the player.
    runtest::HoldPlayerAt(game, 33.3f);
    world.Frames(2);
    EXPECT_FALSE(barrier->Object().ActiveSelf());
}

TEST(TrafficSpawnZone, AnOpponentNearTheSpawnPointHoldsItsLane) {
    struct Case {
        float dz;  // opponent's z minus the spawn point's
        int askedLane;
        bool active;
        bool inZone;
    };
    // The first four cases bracket a reach of five units on both sides of the spawn point. The
    // last two put the opponent exactly on it and fail for one reason each: another lane is asked
    // for, or the opponent is inactive.
    const Case cases[] = {
        {4.9f, 3, true, true},  {-4.9f, 3, true, true}, {5.1f, 3, true, false},
        {-5.1f, 3, true, false}, {0, 2, true, false},   {0, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dz);
        cartest::RoadWorld world;
        // The spawn point of a run controller that was never set up: 3 × 32.
        ASSERT_FLOAT_EQ(world.game->SpawnZ(), 96.0f);
        cartest::TestCar& opponent = world.Spawn(WehicleType::OPPONENT, 3, 96 + c.dz, 0);
        if (!c.active) opponent.Object().SetActive(false);
        EXPECT_EQ(world.game->IsOpponentInSpawnZone(c.askedLane), c.inZone);
    }
}

TEST(TrafficSpawnZone, AddTrafficMayReuseTheLastLaneOnlyBesideAnOpponent) {
    cartest::RoadWorld world;
    world.player->SetTargetSpeed(30);
    for (int i = 0; i < 40; ++i) {
        // The spare cars wait inactive far behind the road in use, ten units apart, so none can be
        // mistaken for one placed at 96.
        Wehicle& car = world.AddCar("traffic", {0, 0, -500.0f - 10 * i}, world.trafficLayer);
        car.Object().SetActive(false);
        world.game->trafficPool.push_back(&car);
    }
    // An opponent parked at the spawn point in every lane.
    for (int lane = 0; lane < 5; ++lane) world.Spawn(WehicleType::OPPONENT, lane, 96, 0);
    bool repeated = false;
    // No lane is -1, so the first car cannot count as a repeat.
    int last = -1;
    for (int i = 0; i < 40; ++i) {
        world.game->AddTraffic();
        int lane = -1;
        // The new car is recognised by being active, having a lifetime of zero and standing
        // exactly at the spawn point. If none matches, lane stays -1 and the assertion below stops
        // the test.
        for (Wehicle* car : world.game->trafficPool)
            if (car->Object().ActiveSelf() && car->LifeTime() == 0 && car->GetTransform().Position().z == 96.0f)
                lane = car->GetLane();
        ASSERT_GE(lane, 0);
        repeated = repeated || lane == last;
        last = lane;
        // Clears the road so that the next scan can find only the car that call added.
        for (Wehicle* car : world.game->trafficPool) car->Object().SetActive(false);
    }
    // With an even draw over five lanes, 39 pairs in a row without a repeat would have a chance of
    // 0.8 to the 39th power, about one in 6000.
    EXPECT_TRUE(repeated);
}

}  // namespace
