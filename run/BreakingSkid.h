// BreakingSkid: one skid-mark trail of the run's pool. Its trail renderer
// draws wherever the object is moved; the skid counts as active while it
// moves and for a short while after, and a skid that starts moving again
// after standing still begins a fresh streak instead of joining the old one.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class TrailRenderer;
}

class BreakingSkid : public engine::Component {
    ENGINE_CLASS(BreakingSkid)
public:
    // Seconds of standing still after which the skid is free for reuse.
    static constexpr float kStillSeconds = 0.3f;

    bool activeTrail = false;  // moving now, or stopped for at most kStillSeconds

    // About to be moved somewhere new: the stillness timer restarts and the
    // skid counts as active at once (so the pool does not hand it out twice
    // before its next frame), and the old streak goes, so nothing joins the
    // new place to the old one.
    void Activate();

    float InactiveDuration() const { return inactiveDuration; }

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    engine::TrailRenderer* trail = nullptr;  // the skid mark's trail on this object, found at creation
    bool lastActivity = false;  // activeTrail as of the last frame
    engine::Vec3 lastPosition{};  // where the skid stood last frame, world metres
    float inactiveDuration = 0;  // seconds the skid has stood still
};
