// Time: frame time, scaled time and the fixed-step accumulator.
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Weight of the newest frame in the smoothed frame time.
constexpr float kSmoothing = 0.2f;
// Slack for the step comparison, so that 60 frames of 1/60 s give exactly
// 50 steps of 0.02 s despite rounding.
constexpr double kStepEpsilon = 1e-7;
}  // namespace

int Time::BeginFrame(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++frameCount_;
    realTime_ += realSeconds;
    realDeltaSeconds_ = realSeconds;
    unscaledDeltaTime_ = static_cast<float>(std::min(realSeconds, static_cast<double>(kMaxFrameSeconds)));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    smoothDeltaTime_ = frameCount_ == 1 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * kSmoothing;
    time_ += deltaTime_;

    if (physicsStep_ < kMinPhysicsStep || timeScale_ <= 0) {
        // Frozen physics: no steps, and no backlog that would burst out later.
        // A step too small to advance the clock counts as frozen too (a time
        // scale decaying toward zero must not stall the frame).
        physicsTime_ = time_;
        return 0;
    }
    const double available = time_ - physicsTime_ + kStepEpsilon;
    if (available < physicsStep_) return 0;
    double steps = std::floor(available / physicsStep_);
    if (steps > kMaxPhysicsStepsPerFrame) {
        // Far behind (a tiny step): run the most a frame may take and drop
        // the rest of the backlog.
        steps = kMaxPhysicsStepsPerFrame;
        physicsTime_ = time_ - steps * physicsStep_;
    }
    return static_cast<int>(steps);
}

Time::State Time::GetState() const {
    return {deltaTime_, unscaledDeltaTime_, smoothDeltaTime_, time_,      physicsTime_,
            realTime_,  realDeltaSeconds_,  timeScale_,       physicsStep_, frameCount_};
}

void Time::SetState(const State& state) {
    deltaTime_ = state.deltaTime;
    unscaledDeltaTime_ = state.unscaledDeltaTime;
    smoothDeltaTime_ = state.smoothDeltaTime;
    time_ = state.time;
    physicsTime_ = state.physicsTime;
    realTime_ = state.realTime;
    realDeltaSeconds_ = state.realDeltaSeconds;
    timeScale_ = state.timeScale;
    physicsStep_ = state.physicsStep;
    frameCount_ = state.frameCount;
    inPhysics_ = false;
}

void Time::BeginPhysicsStep() {
    inPhysics_ = true;
    physicsTime_ += physicsStep_;
}

}  // namespace engine
