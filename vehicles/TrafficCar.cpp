// TrafficCar: rigid body and a private body material at creation.
#include "vehicles/TrafficCar.h"

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene_object.h"

const engine::ClassInfo& TrafficCar::StaticClass() {
    static const auto info = engine::DescribeClass<TrafficCar, engine::Component>("TrafficCar", [](auto& c) {
        c.Field("type", &TrafficCar::type);
        c.Field("speed", &TrafficCar::speed);
        c.Field("direction", &TrafficCar::direction);
    });
    return info;
}

void TrafficCar::OnCreate() {
    RB = Object().GetComponent<engine::RigidBody>();
    // The renderer on the car itself, else the first one below it.
    auto* renderer = Object().GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer || !renderer->SharedMaterial()) return;
    // A copy even when the renderer already had a material of its own: the
    // car's paint must belong to this car alone.
    bodyMaterial = std::make_shared<engine::Material>(*renderer->SharedMaterial());
    bodyMaterial->MarkChanged();
    renderer->SetMaterial(bodyMaterial);
}
