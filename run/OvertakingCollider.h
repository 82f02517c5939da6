// OvertakingCollider: the trigger volume that travels with the player's car
// (the object "overtakeCollider"). It remembers every traffic car that
// enters it and, when the car leaves again after moving mainly along the
// road, tells the run controller that the player has overtaken it. In the
// run tutorial it also tells the run what reached the player.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "run/OvertakeObject.h"

enum class TutorialContactKind;
namespace engine {
class BoxCollider;
class SceneObject;
}  // namespace engine

class OvertakingCollider : public engine::Component {
    ENGINE_CLASS(OvertakingCollider)
public:
    // The traffic cars inside the trigger now, in the order they entered.
    std::vector<OvertakeObject> enteringCollision;

    // Starts tracking a car; a car already tracked keeps its first entry
    // (its collider may switch off and on while it is inside).
    void StartOvertake(int id, engine::Vec3 position);
    // A car left at `position`: an overtake when it moved forward in the
    // world while inside, and more along the road than sideways. The entry
    // goes either way; a car that was never tracked is ignored.
    void Overtake(int id, engine::Vec3 position);
    // Forgets every tracked car.
    void StopOvertaking() { enteringCollision.clear(); }

    // Forgets the cars that left the road while inside (deactivated, so no
    // exit ever comes), so a pooled car starts afresh when it is spawned
    // again. Late in the frame, before the next spawn can reuse the car.
    void OnLateFrame() override;
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnTriggerExit(engine::BoxCollider& other) override;

private:
    // In the run tutorial, a new traffic car, a police car or a road block
    // in the trigger may open a window.
    void TellTutorial(TutorialContactKind contact);
    void TellTutorial(engine::BoxCollider& other);

    // The tracked cars themselves, to see when one leaves the road.
    struct TrackedCar {
        int id = 0;
        engine::Handle<engine::SceneObject> object;
    };
    std::vector<TrackedCar> trackedCars;  // cars in the trigger now, by collider id
};
