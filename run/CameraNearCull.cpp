// CameraNearCull: see CameraNearCull.h.
#include "run/CameraNearCull.h"

#include <algorithm>
#include <limits>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "run/Game.h"
#include "vehicles/Wehicle.h"

const engine::ClassInfo& CameraNearCull::StaticClass() {
    static const auto info = engine::DescribeClass<CameraNearCull, engine::Component>(
        "CameraNearCull", [](auto& c) { c.Field("margin", &CameraNearCull::margin); });
    return info;
}

// Measures depth along the view axis, not straight-line distance, because the near plane cuts by
// depth. With no usable mesh the result stays at the float maximum, which OnLateFrame never finds
// below its limit.
float CameraNearCull::NearestDepth(const engine::Camera& camera, const std::vector<engine::MeshRenderer*>& renderers) {
    const engine::Transform& ct = camera.GetTransform();
    const engine::Vec3 eye = ct.Position();
    const engine::Vec3 forward = ct.Forward();
    float nearest = std::numeric_limits<float>::max();
    for (const engine::MeshRenderer* r : renderers) {
        if (!r->mesh || r->mesh->positions.empty()) continue;
        const engine::Vec3 lo = r->mesh->BoundsMin();
        const engine::Vec3 hi = r->mesh->BoundsMax();
        const engine::Transform& t = r->GetTransform();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose low or high per axis: corner 5 (binary 101) takes
            // hi.x, lo.y, hi.z. All eight are tested because the car's rotation decides which one
            // lies nearest.
            const engine::Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
            nearest = std::min(nearest, (t.TransformPoint(local) - eye).Dot(forward));
        }
    }
    return nearest;
}

// Gathers each pool's cars with their renderers, so that OnLateFrame need not search the objects
// every frame. Empty pool slots are skipped.
void CameraNearCull::Collect() {
    collected_ = true;
    if (!game) return;
    auto add = [&](engine::SceneObject* object) {
        if (!object) return;
        Car car;
        car.object = object;
        object->GetComponentsInChildren(car.renderers, true);
        cars_.push_back(std::move(car));
    };
    for (Wehicle* car : game->trafficPool)
        if (car) add(&car->Object());
    for (engine::SceneObject* car : game->policePool) add(car);
    for (Wehicle* car : game->opponentPool)
        if (car) add(&car->Object());
}

// Switches the renderers and leaves the object active, so a hidden car goes on taking part in the
// run. The flag is set together with them, since OnLateFrame compares against it.
void CameraNearCull::Show(Car& car, bool show) {
    car.hidden = !show;
    for (engine::MeshRenderer* r : car.renderers) r->SetEnabled(show);
}

bool CameraNearCull::IsHidden(const engine::SceneObject& object) const {
    // Matches by the car's root object; one that was not collected counts as shown.
    for (const Car& car : cars_)
        if (car.object == &object) return car.hidden;
    return false;
}

void CameraNearCull::OnLateFrame() {
    // The opponents' pool is built with the race, after the run's setup.
    if (!collected_ || (game && cars_.size() < game->trafficPool.size() + game->policePool.size() +
                                                    game->opponentPool.size())) {
        cars_.clear();
        Collect();
    }
    const engine::Camera* camera = game ? game->gameCamera : nullptr;
    // Nothing is drawn without a renderer (headless): nothing to hide.
    if (!camera || !GetScene().Renderer()) return;
    const float limit = camera->nearClip + margin;
    const engine::Vec3 eye = camera->GetTransform().Position();
    const engine::Vec3 forward = camera->GetTransform().Forward();
    for (Car& car : cars_) {
        if (!car.object->ActiveInHierarchy()) {
            // A car that went inactive while hidden gets its renderers back here, or it could come
            // out of the pool invisible.
            if (car.hidden) Show(car, true);
            continue;
        }
        // Most cars are far down the road: their root alone tells that no
        // part of them comes near, without looking at every part's corners.
        const float rootDepth = (car.object->GetTransform().Position() - eye).Dot(forward);
        // The cheap root test comes first and spares the corner work. With a near plane at 0.3 and
        // the margin at 0.6, the limit is 0.9, so a car whose root is 10.9 or more ahead is not
        // measured.
        const bool hide = rootDepth < limit + kLongestCarReach && NearestDepth(*camera, car.renderers) < limit;
        // Renderers are touched only when the state changes.
        if (hide != car.hidden) Show(car, !hide);
    }
}
