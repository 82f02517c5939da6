// What a run ended with, for tests that drive a run twice (recorded and
// replayed, driven and watched) and check that both came out the same.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "run/Game.h"
#include "vehicles/Wehicle.h"

namespace runoutcome {

// Where every car of the run stands, and what the run counted.
struct Outcome {
    std::vector<engine::Vec3> cars;
    RunStats stats;
    float distance = 0;
    float duration = 0;
    int overtakes = 0;
};

inline Outcome OutcomeOf(Game& game) {
    Outcome o;
    for (Wehicle* car : game.Object().GetComponentsInChildren<Wehicle>())
        if (car->Object().ActiveInHierarchy()) o.cars.push_back(car->GetTransform().Position());
    o.stats = game.stats;
    o.distance = game.DistanceTraveled();
    o.duration = game.GameDuration();
    o.overtakes = game.iOvertakes;
    return o;
}

inline void ExpectSame(const Outcome& a, const Outcome& b) {
    ASSERT_EQ(a.cars.size(), b.cars.size());
    for (std::size_t i = 0; i < a.cars.size(); ++i) EXPECT_EQ(a.cars[i], b.cars[i]) << "car " << i;
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.duration, b.duration);
    EXPECT_EQ(a.overtakes, b.overtakes);
    EXPECT_EQ(a.stats.trafficContacts, b.stats.trafficContacts);
    EXPECT_EQ(a.stats.frontContacts, b.stats.frontContacts);
    EXPECT_EQ(a.stats.policeCalls, b.stats.policeCalls);
    EXPECT_EQ(a.stats.nitroFired, b.stats.nitroFired);
    EXPECT_EQ(a.stats.racePlace, b.stats.racePlace);
    EXPECT_EQ(a.stats.endReason, b.stats.endReason);
}

}  // namespace runoutcome
