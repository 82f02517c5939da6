// OvertakingCollider: tracking traffic through the player's trigger volume
// and counting the cars that were passed.
#include "run/OvertakingCollider.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "app/X.h"
#include "run/FindGame.h"
#include "run/Game.h"
#include "vehicles/Wehicle.h"

namespace {

// Only traffic counts: police cars, opponents and road blocks pass the
// trigger without scoring.
constexpr std::string_view kTrafficLayer = "traffic";
// Road blocks; only the run tutorial watches them reach the trigger.
constexpr std::string_view kBarrierLayer = "barrier";

// The traffic car behind a collider that touched the trigger, or null.
Wehicle* TrafficCarOf(engine::BoxCollider& other) {
    engine::SceneObject& object = other.Object();
    const int trafficLayer = object.GetScene().LayerFromName(kTrafficLayer);
    // A negative index means the scene has no such layer, so nothing counts as traffic there.
    if (trafficLayer < 0 || object.Layer() != trafficLayer) return nullptr;
    Wehicle* car = object.GetComponentInParent<Wehicle>();
    // The layer alone does not settle it: police cars can share the traffic layer, so the car's
    // own type decides.
    return car && car->wehicleType == WehicleType::TRAFFIC ? car : nullptr;
}

}  // namespace

const engine::ClassInfo& OvertakingCollider::StaticClass() {
    static const auto info =
        engine::DescribeClass<OvertakingCollider, engine::Component>("OvertakingCollider", [](auto& c) {
            c.Operation("StopOvertaking", &OvertakingCollider::StopOvertaking);
            // Reports the number of cars awaiting an exit, not the length of trackedCars, which
            // can lag behind until the late frame.
            c.Field("tracked", std::function<engine::FieldValue(const OvertakingCollider&)>(
                                   [](const OvertakingCollider& o) {
                                       return engine::FieldValue{
                                           static_cast<std::int64_t>(o.enteringCollision.size())};
                                   }));
        });
    return info;
}

// Keeps one entry per id. A repeated enter leaves the first position in place, so the movement is
// measured from where the car first came in.
void OvertakingCollider::StartOvertake(int id, engine::Vec3 position) {
    for (const OvertakeObject& entry : enteringCollision)
        if (entry.ID == id) return;
    enteringCollision.push_back({id, position});
}

// Judges a pass by the car's own world movement between enter and exit. The entry is used up
// whether or not it scores, and an id without an entry is ignored.
void OvertakingCollider::Overtake(int id, engine::Vec3 position) {
    auto entry = std::find_if(enteringCollision.begin(), enteringCollision.end(),
                              [id](const OvertakeObject& o) { return o.ID == id; });
    if (entry == enteringCollision.end()) return;
    const engine::Vec3 moved = position - entry->position;
    const bool forward = entry->position.z < position.z;
    // Movement along z must outweigh the sideways and vertical movement together. A shift of (1,
    // 0, 30) gives 1 < 30 and counts; (4, 0, 3) gives 4 < 3 and does not.
    const bool alongTheRoad = std::fabs(moved.x) + std::fabs(moved.y) < std::fabs(moved.z);
    // The erase invalidates the iterator, so everything read from the entry is worked out above.
    enteringCollision.erase(entry);
    if (forward && alongTheRoad)
        if (Game* game = FindGameAbove(Object())) game->Overtake();
}

void OvertakingCollider::OnTriggerEnter(engine::BoxCollider& other) {
    Wehicle* car = TrafficCarOf(other);
    if (!car) {
        TellTutorial(other);
        return;
    }
    engine::SceneObject& object = car->Object();
    const int id = object.InstanceId();
    const std::size_t trackedBefore = enteringCollision.size();
    StartOvertake(id, object.GetTransform().Position());
    // The list grows only for a car not yet inside, so a repeated enter does not tell the tutorial
    // again.
    if (enteringCollision.size() > trackedBefore) TellTutorial(TutorialContactKind::Traffic);
    const bool known =
        std::any_of(trackedCars.begin(), trackedCars.end(), [id](const TrackedCar& t) { return t.id == id; });
    // An id can still be listed here after its exit, until OnLateFrame drops it; the check avoids
    // a second record if the car comes back before then.
    if (!known) trackedCars.push_back({id, &object});
}

void OvertakingCollider::TellTutorial(TutorialContactKind contact) {
    const X* app = X::Instance(GetScene());
    // A negative step means no tutorial is running.
    if (!app || app->tutorialStep < 0) return;
    if (Game* game = FindGameAbove(Object())) game->TutorialContact(contact);
}

void OvertakingCollider::TellTutorial(engine::BoxCollider& other) {
    engine::SceneObject& object = other.Object();
    engine::Scene& scene = object.GetScene();
    const int barrierLayer = scene.LayerFromName(kBarrierLayer);
    if (barrierLayer >= 0 && object.Layer() == barrierLayer) {
        TellTutorial(TutorialContactKind::RoadBlock);
        return;
    }
    const int trafficLayer = scene.LayerFromName(kTrafficLayer);
    if (trafficLayer < 0 || object.Layer() != trafficLayer) return;
    const Wehicle* car = object.GetComponentInParent<Wehicle>();
    if (car && car->wehicleType == WehicleType::POLICE) TellTutorial(TutorialContactKind::Police);
}

void OvertakingCollider::OnTriggerExit(engine::BoxCollider& other) {
    Wehicle* car = TrafficCarOf(other);
    if (!car) return;
    engine::SceneObject& object = car->Object();
    Overtake(object.InstanceId(), object.GetTransform().Position());
}

// Drops cars that were destroyed or switched off inside the trigger. Left in place, such an entry
// would make StartOvertake ignore the next enter under that id and keep the old position.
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
