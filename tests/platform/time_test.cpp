// Time: frame time, the cap, scaled time and the number of physics steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/scene.h"
#include "platform/time.h"
#include "probe.h"

using engine::Time;

namespace {

int StepsOver(Time& t, int frames, double frameSeconds) {
    int steps = 0;
    for (int i = 0; i < frames; ++i) {
        int n = t.BeginFrame(frameSeconds);
        for (int s = 0; s < n; ++s) t.BeginPhysicsStep();
        t.EndPhysicsPhase();
        steps += n;
    }
    return steps;
}

TEST(Clock, PhysicsStepsPerFrameRate) {
    struct Case {
        double frameSeconds;
        int frames;
        float scale;
        float step;
        int steps;
    };
    const Case cases[] = {
        {1.0 / 60, 60, 1.0f, 0.02f, 50},   // 60 frames per second, 50 steps per second
        {1.0 / 30, 30, 1.0f, 0.02f, 50},
        {1.0 / 60, 60, 0.5f, 0.01f, 50},   // the game sets the step with the scale
        {1.0 / 60, 60, 0.5f, 0.02f, 25},
        {1.0 / 60, 600, 0.0f, 0.0f, 0},    // paused
        {1.0 / 60, 60, 0.0f, 0.02f, 0},    // a scale of 0 runs no step whatever the step
        {1.0 / 144, 144, 1.0f, 0.02f, 50},
    };
    for (const Case& c : cases) {
        Time t;
        t.SetTimeScale(c.scale);
        t.SetPhysicsStep(c.step);
        EXPECT_EQ(StepsOver(t, c.frames, c.frameSeconds), c.steps)
            << c.frameSeconds << " " << c.scale << " " << c.step;
    }
}

TEST(Clock, AVanishingTimeScaleNeverStallsAFrame) {
    // The results screen lets the time scale decay toward zero, with the
    // physics step following it; the frame must stay bounded all the way.
    Time t;
    for (int i = 0; i < 600; ++i) StepsOver(t, 1, 1.0 / 60);  // some game time first
    for (float scale = 1.0f; scale > 1e-30f; scale *= 0.5f) {
        t.SetTimeScale(scale);
        t.SetPhysicsStep(0.02f * scale);
        int steps = StepsOver(t, 1, 1.0 / 60);
        EXPECT_LE(steps, Time::kMaxPhysicsStepsPerFrame) << scale;
    }
    // A step set far smaller than the frame is capped per frame.
    t.SetTimeScale(1);
    t.SetPhysicsStep(1e-6f);
    EXPECT_EQ(StepsOver(t, 1, 1.0 / 60), Time::kMaxPhysicsStepsPerFrame);
    t.SetPhysicsStep(0.02f);
    EXPECT_LE(StepsOver(t, 1, 1.0 / 60), 1) << "the dropped backlog does not come back";
}

TEST(Clock, LongFramesAreCappedButRealTimeIsNot) {
    Time t;
    int steps = t.BeginFrame(2.0);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_DOUBLE_EQ(t.RealTimeSinceStart(), 2.0);
    EXPECT_EQ(steps, 16);  // 0.333 s of 0.02 s steps
}

TEST(Clock, ScaledAndUnscaledTime) {
    Time t;
    t.SetTimeScale(0.25f);
    t.BeginFrame(0.1);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.025f);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(t.TimeSinceStart(), 0.025, 1e-9);
    EXPECT_EQ(t.FrameCount(), 1u);
    t.SetTimeScale(-3);
    EXPECT_EQ(t.TimeScale(), 0.0f);
}

TEST(Clock, SmoothedFrameTimeApproachesASteadyRate) {
    Time t;
    t.BeginFrame(0.1);
    for (int i = 0; i < 100; ++i) t.BeginFrame(1.0 / 60);
    EXPECT_NEAR(t.SmoothDeltaTime(), 1.0f / 60, 1e-4f);
}

TEST(Clock, DeltaTimeInsideAPhysicsStepIsTheStep) {
    struct Reader : engine::Component {
        std::vector<float> seen;
        void OnPhysicsStep() override { seen.push_back(GetScene().GetTime().DeltaTime()); }
        void OnFrame() override { seen.push_back(GetScene().GetTime().DeltaTime()); }
    };
    engine::Scene scene;
    auto* r = scene.CreateObject("r")->AddComponent<Reader>();
    scene.RunFrame(0.05);  // two steps of 0.02
    ASSERT_EQ(r->seen.size(), 3u);
    EXPECT_FLOAT_EQ(r->seen[0], 0.02f);
    EXPECT_FLOAT_EQ(r->seen[1], 0.02f);
    EXPECT_FLOAT_EQ(r->seen[2], 0.05f);
}

}  // namespace

// A time scale or physics step that is not a number, negative or huge keeps
// the clocks finite: NaN and negatives stop the game, huge ones are capped.
TEST(Clock, TimeScaleAndStepStayFiniteAndNonNegative) {
    struct Case {
        float given;
        float scale;
        float step;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {nan, 0, 0},
        {-1, 0, 0},
        {-inf, 0, 0},
        {0.5f, 0.5f, 0.5f},
        {1e30f, Time::kMaxTimeScale, Time::kDefaultPhysicsStep * Time::kMaxTimeScale},
        {inf, Time::kMaxTimeScale, Time::kDefaultPhysicsStep * Time::kMaxTimeScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        Time t;
        t.SetTimeScale(c.given);
        t.SetPhysicsStep(c.given);
        EXPECT_EQ(t.TimeScale(), c.scale);
        EXPECT_EQ(t.PhysicsStep(), c.step);
        t.BeginFrame(1.0 / 60);
        EXPECT_TRUE(std::isfinite(t.DeltaTime()) && t.DeltaTime() >= 0);
    }
}
