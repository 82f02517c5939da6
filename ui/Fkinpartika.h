// Fkinpartika: a little particle snake to play with. Its head moves forward
// one step every frame, leaving a trail of particles that is its body; the
// arrow keys (or two on-screen buttons) turn it, and Space (or Spawn) feeds
// it, so that it grows by one particle on each of the next 50 frames. It
// works while the game stands still: it stops the game's time while it is
// shown and gives the time scale back when it goes (unless something else
// has set it meanwhile). Shown again, it starts afresh where it first
// started.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/render.h"

class Fkinpartika : public engine::Component {
    ENGINE_CLASS(Fkinpartika)
public:
    void TurnLeftClicked() { turnLeft = true; }
    void TurnLeftReleased() { turnLeft = false; }
    void TurnRightClicked() { turnRight = true; }
    void TurnRightReleased() { turnRight = false; }
    // Feeds the snake.
    void Spawn() { eat = kGrowthFrames; }

    int Length() const;
    float Size() const { return size; }

    // Frames of growth a meal gives.
    static constexpr int kGrowthFrames = 50;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    using Particle = engine::ParticleSystem::Particle;
    void Prepare();
    void EmitBody();
    void StepForward();
    void EmitAtHead();

    engine::ParticleSystem* m_System = nullptr;  // the particle system drawing the snake
    std::vector<Particle> m_Particles;  // working copy of the live particles (room kept)
    std::vector<Particle> tmp_Particles;  // the body without its oldest particle (room kept)
    float step = 0.3f;  // along the local x axis, per frame
    int eat = 0;  // frames of growth left from the last meal
    bool init = false;  // the first body has been laid
    float size = 1;  // particle size in units, growing with the length
    bool turnLeft = false;  // the on-screen left button is held
    bool turnRight = false;  // the on-screen right button is held
    float timeScaleBefore = 1;  // the game's time scale when shown, given back when hidden
    engine::Vec3 startPosition{};  // local position at creation, where a new snake starts
    engine::Quat startRotation = engine::Quat::Identity();  // local rotation at creation
};
