// Test helpers for cars: a headless scene with the car layers, and small
// box cars built by hand (rigid body with only yaw free, box collider, the
// car component) so each test shows exactly what the car is made of.
#pragma once

#include <memory>
#include <string>

#include "platform/headless/headless_driver.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "vehicles/Wehicle.h"

namespace cartest {

// Counts the physics steps of the scene and notes the step in which the
// watched car's lane change ended. Added after the car, it runs after the
// car's own step.
class StepCounter : public engine::Component {
public:
    explicit StepCounter(const Wehicle& car) : car_(car) {}
    int steps = 0;
    int endedAt = -1;
    void OnPhysicsStep() override {
        ++steps;
        if (endedAt < 0 && !car_.IsSteering()) endedAt = steps;
    }
    void Restart() {
        steps = 0;
        endedAt = -1;
    }

private:
    const Wehicle& car_;
};

class CarWorld {
public:
    // One frame is one physics step of 0.02 s unless asked otherwise.
    explicit CarWorld(double frameSeconds = 0.02) : driver_(scene_, frameSeconds) {
        scene_.GetLog().SetEcho(false);
        trafficLayer = scene_.AddLayer("traffic");
        barrierLayer = scene_.AddLayer("barrier");
    }

    int trafficLayer = -1;
    int barrierLayer = -1;

    // A car object at `position` with a body of mass 1000 (only yaw free,
    // height frozen), a 2 × 1.4 × 4 collider and the car component T.
    template <class T = Wehicle>
    T& AddCar(const std::string& name, engine::Vec3 position, int layer = 0, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = scene_.CreateObject(name, parent);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(position);
        auto* body = o->AddComponent<engine::RigidBody>();
        body->mass = 1000;
        body->constraints = engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ;
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = {2, 1.4f, 4};
        return *o->AddComponent<T>();
    }

    // A static block on the barrier layer, 5 wide, centred on x = 0.
    engine::SceneObject& AddBarrierBlock(float z) {
        engine::SceneObject* o = scene_.CreateObject("block");
        o->SetLayer(barrierLayer);
        o->GetTransform().SetPosition({0, 0, z});
        o->AddComponent<engine::BoxCollider>()->size = {12, 1.4f, 1};
        return *o;
    }

    engine::Scene& GetScene() { return scene_; }
    engine::HeadlessDriver& Driver() { return driver_; }
    void Frames(int n) { driver_.RunFrames(n); }

private:
    engine::Scene scene_;
    engine::HeadlessDriver driver_;
};

inline float X(const Wehicle& car) { return car.GetTransform().Position().x; }
inline float Z(const Wehicle& car) { return car.GetTransform().Position().z; }
inline engine::Vec3 Velocity(const Wehicle& car) { return car.RB->Velocity(); }

}  // namespace cartest
