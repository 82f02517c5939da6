// SkidMarks: laying pooled skid-mark trails under the rear wheels of the
// player's car.
#include "run/SkidMarks.h"

#include <algorithm>

#include "platform/physics.h"
#include "platform/scene.h"
#include "run/BreakingSkid.h"
#include "run/Game.h"

namespace {

constexpr int kSkidPoolSize = 4;

// Just above the road and its markings, under the rear wheels (measured in
// from the back corners of the car's collider).
constexpr float kSkidHeight = 0.02f;
constexpr float kSkidInsetFromSide = 0.2f;
constexpr float kSkidInsetFromBack = 0.85f;

// Where the rear wheels of the car meet the road, left then right.
std::array<engine::Vec3, 2> RearWheelsOnRoad(const engine::SceneObject& car) {
    engine::Vec3 center{0, 0, 0};
    engine::Vec3 size{1.8f, 1, 4.2f};
    if (const auto* box = car.GetComponent<engine::BoxCollider>()) {
        center = box->center;
        size = box->size;
    }
    const float x = std::max(size.x / 2 - kSkidInsetFromSide, 0.0f);
    const float z = center.z - size.z / 2 + kSkidInsetFromBack;
    std::array<engine::Vec3, 2> wheels{};
    for (int i = 0; i < 2; ++i) {
        engine::Vec3 p = car.GetTransform().TransformPoint({center.x + (i == 0 ? -x : x), 0, z});
        p.y = kSkidHeight;
        wheels[i] = p;
    }
    return wheels;
}

}  // namespace

void SkidMarks::CreatePool() {
    if (!game_.skidPrefab) return;
    engine::Scene& scene = game_.GetScene();
    for (int i = 0; i < kSkidPoolSize; ++i) {
        engine::SceneObject* o =
            scene.Instantiate(game_.skidPrefab, engine::Vec3{}, engine::Quat::Identity(), &game_.Object());
        game_.skids.push_back(o->GetComponent<BreakingSkid>());
    }
}

BreakingSkid* SkidMarks::FirstFree() const {
    for (BreakingSkid* skid : game_.skids)
        if (skid && !skid->activeTrail) return skid;
    return nullptr;
}

void SkidMarks::Start(float seconds) {
    if (!game_.player || seconds <= 0) return;
    if (secondsLeft_ > 0 && layRoutine_.IsRunning()) {
        // Already laying marks: they go on at least this long.
        secondsLeft_ = std::max(secondsLeft_, seconds);
        return;
    }
    const std::array<engine::Vec3, 2> wheels = RearWheelsOnRoad(*game_.player);
    bool any = false;
    for (std::size_t i = 0; i < laying_.size(); ++i) {
        laying_[i] = FirstFree();
        if (!laying_[i]) continue;
        laying_[i]->Activate();
        laying_[i]->GetTransform().SetPosition(wheels[i]);
        any = true;
    }
    if (!any) return;
    secondsLeft_ = seconds;
    layRoutine_ = game_.StartRoutine(Lay());
}

engine::Routine SkidMarks::Lay() {
    // Follow the rear wheels; when the time is up the skids stay where they
    // are and their streaks fade with age.
    while (secondsLeft_ > 0) {
        co_await engine::NextFrame{};
        secondsLeft_ -= game_.GetScene().GetTime().DeltaTime();
        if (!game_.player) break;
        const std::array<engine::Vec3, 2> wheels = RearWheelsOnRoad(*game_.player);
        for (std::size_t i = 0; i < laying_.size(); ++i)
            if (laying_[i]) laying_[i]->GetTransform().SetPosition(wheels[i]);
    }
    secondsLeft_ = 0;
    laying_ = {};
}
