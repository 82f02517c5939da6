// Lane arithmetic without physics: the nearest lane centre (ties to the
// lower lane) and the mirrored lane-change profile stepped by hand, with the
// position advancing by each step's velocity times the step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vehicles/LaneSteering.h"
#include "vehicles/Wehicle.h"

namespace {

constexpr float kStep = 0.02f;

TEST(ClosestLane, NearestCentreWithTiesToTheLowerLane) {
    struct Case {
        float x;
        int lane;
    };
    const Case cases[] = {
        {-1.25f, 1},  // exactly between lanes 1 and 2
        {1.25f, 2},   // exactly between lanes 2 and 3
        {-3.75f, 0},  // exactly between lanes 0 and 1
        {3.75f, 3},   // exactly between lanes 3 and 4
        {-1.24f, 2},
        {0.3f, 2},
        {-40.0f, 0},  // off the road on the left
        {40.0f, 4},   // off the road on the right
        {5.0f, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(ClosestLane(Wehicle::kLaneX, c.x), c.lane) << "x = " << c.x;
}

struct LaneRun {
    int steps = 0;
    float x = 0;
    float peakVelocity = 0;
};

// A lane change from rest at `start` to `target`, stepped until it ends.
LaneRun StepLaneChange(float start, float target, float strength) {
    LaneRun run;
    float x = start, vx = 0, dir = 1;
    bool active = true;
    std::vector<float> record;
    while (active && run.steps < 1000) {
        ++run.steps;
        vx = LaneChangeStep(x, vx, start, target, strength, active, dir, record);
        x += vx * kStep;
        run.peakVelocity = std::max(run.peakVelocity, std::fabs(vx));
    }
    run.x = x;
    return run;
}

TEST(LaneChangeStep, OneLaneFromRestTakesTheStepsOfItsStrength) {
    struct Case {
        float strength;
        int steps;
    };
    const Case cases[] = {{0.5f, 43}, {1.0f, 27}, {2.0f, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        const LaneRun right = StepLaneChange(0.0f, 2.5f, c.strength);
        EXPECT_EQ(right.steps, c.steps);
        // It stops short of the centre, but inside the 0.4 tolerance.
        EXPECT_GE(2.5f - right.x, 0.07f);
        EXPECT_LE(2.5f - right.x, 0.25f);

        // Leftward is the mirror image.
        const LaneRun left = StepLaneChange(0.0f, -2.5f, c.strength);
        EXPECT_EQ(left.steps, c.steps);
        EXPECT_FLOAT_EQ(left.x, -right.x);
    }
}

TEST(LaneChangeStep, SecondHalfReplaysTheFirstHalfBackwards) {
    float x = 0, vx = 0, dir = 0;
    bool active = true;
    std::vector<float> record, firstHalf, secondHalf;
    while (active) {
        const bool firstHalfStep = std::fabs(x) < 1.25f;
        vx = LaneChangeStep(x, vx, 0.0f, 2.5f, 1.0f, active, dir, record);
        (firstHalfStep ? firstHalf : secondHalf).push_back(vx);
        x += vx * kStep;
    }
    EXPECT_EQ(dir, 1.0f);
    // The second half plays the damped velocities the first half recorded
    // (each before its push toward the target), newest first, then one step
    // at 0 that ends the change.
    const float strength = 1.0f;
    ASSERT_EQ(secondHalf.size(), firstHalf.size() + 1);
    EXPECT_EQ(secondHalf.back(), 0.0f);
    const std::size_t n = firstHalf.size();
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(secondHalf[i], firstHalf[n - 1 - i] - strength, 1e-5f) << i;
}

TEST(LaneChangeStep, ChangeToTheLaneTheCarIsOnEndsAtOnce) {
    bool active = true;
    float dir = 0;
    std::vector<float> record;
    const float vx = LaneChangeStep(2.5f, 0.0f, 2.5f, 2.5f, 2.0f, active, dir, record);
    EXPECT_FALSE(active);
    EXPECT_EQ(vx, 0.0f);
}

TEST(LaneChangeStep, WithoutALaneChangeOnlyDamps) {
    bool active = false;
    float dir = 1;
    std::vector<float> record;
    EXPECT_FLOAT_EQ(LaneChangeStep(0.7f, 4.0f, 0.0f, 2.5f, 2.0f, active, dir, record), 3.6f);
    EXPECT_TRUE(record.empty());
}

}  // namespace
