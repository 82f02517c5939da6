// BreakingSkid: stillness timing of a pooled skid-mark trail.
#include "run/BreakingSkid.h"

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {
// Moves shorter than this (squared: 1e-10) count as standing still.
constexpr float kStillDistanceSquared = 1e-10f;
}  // namespace

const engine::ClassInfo& BreakingSkid::StaticClass() {
    static const auto info = engine::DescribeClass<BreakingSkid, engine::Component>("BreakingSkid", [](auto& c) {
        c.Operation("Activate", &BreakingSkid::Activate);
        c.Field("activeTrail", &BreakingSkid::activeTrail);
        c.Field("inactiveDuration", &BreakingSkid::inactiveDuration);
    });
    return info;
}

void BreakingSkid::OnCreate() { trail = Object().GetComponent<engine::TrailRenderer>(); }

void BreakingSkid::OnEnable() { lastPosition = GetTransform().Position(); }

void BreakingSkid::Activate() {
    inactiveDuration = 0;
    activeTrail = true;
    lastActivity = true;
    if (trail) trail->Clear();
}

void BreakingSkid::OnFrame() {
    const engine::Vec3 position = GetTransform().Position();
    if ((position - lastPosition).LengthSquared() < kStillDistanceSquared)
        inactiveDuration += GetScene().GetTime().DeltaTime();
    else
        inactiveDuration = 0;
    activeTrail = inactiveDuration <= kStillSeconds;
    // Moving again after standing still: a new streak.
    if (activeTrail && !lastActivity && trail) trail->Clear();
    lastPosition = position;
    lastActivity = activeTrail;
}
