// OvertakingCollider: tracking traffic through the player's trigger volume
// and counting the cars that were passed.
#include "run/OvertakingCollider.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "run/FindGame.h"
#include "run/Game.h"
#include "vehicles/Wehicle.h"

namespace {

// Only traffic counts: police cars, opponents and road blocks pass the
// trigger without scoring.
constexpr std::string_view kTrafficLayer = "traffic";

// The traffic car behind a collider that touched the trigger, or null.
Wehicle* TrafficCarOf(engine::BoxCollider& other) {
    engine::SceneObject& object = other.Object();
    const int trafficLayer = object.GetScene().LayerFromName(kTrafficLayer);
    if (trafficLayer < 0 || object.Layer() != trafficLayer) return nullptr;
    Wehicle* car = object.GetComponentInParent<Wehicle>();
    return car && car->wehicleType == WehicleType::TRAFFIC ? car : nullptr;
}

}  // namespace

const engine::ClassInfo& OvertakingCollider::StaticClass() {
    static const auto info =
        engine::DescribeClass<OvertakingCollider, engine::Component>("OvertakingCollider", [](auto& c) {
            c.Operation("StopOvertaking", &OvertakingCollider::StopOvertaking);
            c.Field("tracked", std::function<engine::FieldValue(const OvertakingCollider&)>(
                                   [](const OvertakingCollider& o) {
                                       return engine::FieldValue{
                                           static_cast<std::int64_t>(o.enteringCollision.size())};
                                   }));
        });
    return info;
}

void OvertakingCollider::StartOvertake(int id, engine::Vec3 position) {
    for (const OvertakeObject& entry : enteringCollision)
        if (entry.ID == id) return;
    enteringCollision.push_back({id, position});
}

void OvertakingCollider::Overtake(int id, engine::Vec3 position) {
    auto entry = std::find_if(enteringCollision.begin(), enteringCollision.end(),
                              [id](const OvertakeObject& o) { return o.ID == id; });
    if (entry == enteringCollision.end()) return;
    const engine::Vec3 moved = position - entry->position;
    const bool forward = entry->position.z < position.z;
    const bool alongTheRoad = std::fabs(moved.x) + std::fabs(moved.y) < std::fabs(moved.z);
    enteringCollision.erase(entry);
    if (forward && alongTheRoad)
        if (Game* game = FindGameAbove(Object())) game->Overtake();
}

void OvertakingCollider::OnTriggerEnter(engine::BoxCollider& other) {
    Wehicle* car = TrafficCarOf(other);
    if (!car) return;
    engine::SceneObject& object = car->Object();
    const int id = object.InstanceId();
    StartOvertake(id, object.GetTransform().Position());
    const bool known =
        std::any_of(trackedCars.begin(), trackedCars.end(), [id](const TrackedCar& t) { return t.id == id; });
    if (!known) trackedCars.push_back({id, &object});
}

void OvertakingCollider::OnTriggerExit(engine::BoxCollider& other) {
    Wehicle* car = TrafficCarOf(other);
    if (!car) return;
    engine::SceneObject& object = car->Object();
    Overtake(object.InstanceId(), object.GetTransform().Position());
}

void OvertakingCollider::OnLateFrame() {
    std::erase_if(trackedCars, [this](const TrackedCar& t) {
        auto entry = std::find_if(enteringCollision.begin(), enteringCollision.end(),
                                  [&](const OvertakeObject& o) { return o.ID == t.id; });
        // Counted or forgotten already: nothing more to watch.
        if (entry == enteringCollision.end()) return true;
        const engine::SceneObject* car = t.object.Get();
        if (car && car->ActiveInHierarchy()) return false;
        // Gone from the road while inside: no exit will come for it.
        enteringCollision.erase(entry);
        return true;
    });
}
