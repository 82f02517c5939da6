// Time: a pure clock fed by the driver. The driver passes the real time of
// each frame; the clock derives the scaled frame time, the smoothed frame
// time and how many fixed physics steps the frame runs.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Everything the clock holds: a recorded run restores it, so the replay's
    // frames scale, smooth and step physics exactly as the run's did.
    struct State {
        float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
        double time = 0, physicsTime = 0, realTime = 0, realDeltaSeconds = 0;
        float timeScale = 1, physicsStep = kDefaultPhysicsStep;
        std::uint64_t frameCount = 0;
        bool operator==(const State&) const = default;
    };

    // A frame never advances the game by more than this, however long it took.
    static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
    static constexpr float kDefaultPhysicsStep = 0.02f;
    // Physics steps shorter than this count as a frozen world.
    static constexpr float kMinPhysicsStep = 1e-9f;
    // A frame never runs more physics steps than this.
    static constexpr int kMaxPhysicsStepsPerFrame = 100;

    // Starts a frame that took `realSeconds` of wall time; returns the number
    // of physics steps it runs.
    int BeginFrame(double realSeconds);
    // Marks the physics phase; DeltaTime() reports the physics step inside it.
    void BeginPhysicsStep();
    void EndPhysicsPhase() { inPhysics_ = false; }

    // Scaled frame time (the physics step while physics runs).
    float DeltaTime() const { return inPhysics_ ? physicsStep_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Frame time averaged over the last frames, scaled.
    float SmoothDeltaTime() const { return smoothDeltaTime_; }
    // Scaled time since start (advances by DeltaTime each frame).
    double TimeSinceStart() const { return inPhysics_ ? physicsTime_ : time_; }
    // Wall time since start, unaffected by the time scale.
    double RealTimeSinceStart() const { return realTime_; }
    float TimeScale() const { return timeScale_; }
    // The fastest the game may run; a larger scale is taken as this.
    static constexpr float kMaxTimeScale = 100.0f;
    // Negative scales and NaN are treated as 0, so the clocks stay finite.
    void SetTimeScale(float scale) { timeScale_ = scale > 0 ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0; }
    float PhysicsStep() const { return physicsStep_; }
    // Negative steps and NaN are treated as 0; at most the step of the
    // fastest time scale.
    void SetPhysicsStep(float step) {
        physicsStep_ = step > 0 ? (step < kDefaultPhysicsStep * kMaxTimeScale ? step : kDefaultPhysicsStep * kMaxTimeScale) : 0;
    }
    // The wall time the driver gave the present frame, before the cap above.
    double RealDeltaSeconds() const { return realDeltaSeconds_; }
    // Frames begun so far; the first frame is number 1.
    std::uint64_t FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysics_; }

    // Between frames only (outside the physics phase).
    State GetState() const;
    void SetState(const State& state);

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    double time_ = 0;
    double physicsTime_ = 0;
    double realTime_ = 0;
    double realDeltaSeconds_ = 0;
    float timeScale_ = 1;
    float physicsStep_ = kDefaultPhysicsStep;
    std::uint64_t frameCount_ = 0;
    bool inPhysics_ = false;
};

}  // namespace engine
