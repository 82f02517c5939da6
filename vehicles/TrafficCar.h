// TrafficCar: a small component for a plain traffic car model. Its one job
// is at creation: it finds its rigid body and gives the car its own copy of
// the body material, so that painting one car never paints the others that
// share the template's material. It has no per-frame behaviour.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
struct Material;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace engine

class RunContext;

class TrafficCar : public engine::Component {
    ENGINE_CLASS(TrafficCar)
public:
    // ---- Authored ----
    int type = 1;  // model number from the authored car; nothing reads it
    float speed = 0;  // authored speed in m/s; the car's Wehicle drives it instead
    engine::RigidBody* RB = nullptr;  // found at creation
    RunContext* game = nullptr;  // the run controller; nothing sets or reads it
    float groundOffset = 0;  // authored height above the road in metres; unused
    std::vector<engine::Transform*> wheels;  // authored wheel transforms; the Wehicle finds its own
    engine::SceneObject* brakeLights = nullptr;  // authored brake lights; the Wehicle finds its own
    engine::SceneObject* blinkerLeft = nullptr;  // authored left indicator; the Wehicle finds its own
    engine::SceneObject* blinkerRight = nullptr;  // authored right indicator; the Wehicle finds its own
    int direction = 0;  // authored driving direction, 0 with the player; nothing reads it

    // The car's own body material (on its mesh renderer), or none.
    engine::Material* BodyMaterial() const { return bodyMaterial.get(); }
    bool IsCrashed() const { return crashed; }
    bool IsPaused() const { return paused; }

    void OnCreate() override;

private:
    bool crashed = false;  // never set: traffic crashes through its Wehicle
    float movementTreshold = 0.1f;  // authored movement threshold in m/s; nothing reads it
    bool paused = false;  // never set: the pause goes through the Wehicle
    engine::Vec3 storedVelocity{};  // velocity kept over a pause in m/s; unused like paused
    std::shared_ptr<engine::Material> bodyMaterial;  // this car's own copy of the body material, made at creation
};
