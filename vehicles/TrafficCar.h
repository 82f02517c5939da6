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

class Game;

class TrafficCar : public engine::Component {
    ENGINE_CLASS(TrafficCar)
public:
    // ---- Authored ----
    int type = 1;
    float speed = 0;
    engine::RigidBody* RB = nullptr;  // found at creation
    Game* game = nullptr;
    float groundOffset = 0;
    std::vector<engine::Transform*> wheels;
    engine::SceneObject* brakeLights = nullptr;
    engine::SceneObject* blinkerLeft = nullptr;
    engine::SceneObject* blinkerRight = nullptr;
    int direction = 0;

    // The car's own body material (on its mesh renderer), or none.
    engine::Material* BodyMaterial() const { return bodyMaterial.get(); }
    bool IsCrashed() const { return crashed; }
    bool IsPaused() const { return paused; }

    void OnCreate() override;

private:
    bool crashed = false;
    float movementTreshold = 0.1f;
    bool paused = false;
    engine::Vec3 storedVelocity{};
    std::shared_ptr<engine::Material> bodyMaterial;
};
