// The collision matrix of the car and barrier layers.
#include "vehicles/CarLayers.h"

#include <array>

#include "platform/physics.h"
#include "platform/scene.h"

void SetUpCarLayers(engine::Scene& scene) {
    const std::array<int, 3> cars = {scene.AddLayer(car_layers::kTraffic), scene.AddLayer(car_layers::kPlayerTraffic),
                                     scene.AddLayer(car_layers::kNoRender)};
    const int barrier = scene.AddLayer(car_layers::kBarrier);
    // A scene whose 32 layers are all taken has no room for them.
    if (barrier < 0 || cars[0] < 0 || cars[1] < 0 || cars[2] < 0) return;
    engine::PhysicsWorld& physics = scene.Physics();
    // Cars meet cars whatever layer they flicker on: only a switched-off
    // collider lets a car pass through another one.
    for (int a : cars) {
        for (int b : cars) physics.SetLayerCollision(a, b, true);
        physics.SetLayerCollision(a, barrier, true);
    }
    // The blocks of a row stand still side by side.
    physics.SetLayerCollision(barrier, barrier, false);
}
