// GhostCar: building the see-through copy and moving it along its path.
#include "run/GhostCar.h"

#include <cmath>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "run/Game.h"

const engine::ClassInfo& GhostCar::StaticClass() {
    static const auto info = engine::DescribeClass<GhostCar, engine::Component>("GhostCar", [](auto& c) {
        c.Field("x", std::function<engine::FieldValue(const GhostCar&)>(
                         [](const GhostCar& g) { return static_cast<double>(g.GetTransform().Position().x); }));
        c.Field("z", std::function<engine::FieldValue(const GhostCar&)>(
                         [](const GhostCar& g) { return static_cast<double>(g.GetTransform().Position().z); }));
    });
    return info;
}

namespace {

// Copies every mesh below `from` to a new child of `to`, placed as it was
// relative to `root`, with a see-through version of its paint.
void CopyMeshes(engine::Scene& scene, engine::SceneObject& from, engine::SceneObject& to,
                std::vector<std::shared_ptr<engine::Material>>& paints) {
    std::vector<engine::MeshRenderer*> renderers;
    from.GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* renderer : renderers) {
        if (!renderer->mesh || !renderer->SharedMaterial()) continue;
        // Glows and flames stay off: a ghost has no engine running.
        if (engine::IsBlended(renderer->SharedMaterial()->shader)) continue;
        engine::SceneObject* part = scene.CreateObject(renderer->Object().Name(), &to);
        // The part's place relative to the car's root.
        const engine::Transform& source = renderer->GetTransform();
        const engine::Transform& root = from.GetTransform();
        part->GetTransform().SetLocalPosition(root.InverseTransformPoint(source.Position()));
        part->GetTransform().SetLocalRotation(root.Rotation().Inverse() * source.Rotation());
        part->GetTransform().SetLocalScale(source.LossyScale());
        auto* copy = part->AddComponent<engine::MeshRenderer>();
        copy->mesh = renderer->mesh;
        auto paint = std::make_shared<engine::Material>(*renderer->SharedMaterial());
        paint->shader = engine::ShaderRole::TransparentDiffuse;
        // Washed toward a pale blue, so that it reads as a ghost and not as
        // a car to dodge.
        paint->color = engine::Lerp(paint->color, GhostCar::kTint, GhostCar::kTintShare).WithAlpha(GhostCar::kOpacity);
        paint->depthWrite = false;
        paint->MarkChanged();
        paints.push_back(paint);
        copy->SetMaterial(std::move(paint));
    }
}

}  // namespace

GhostCar* GhostCar::Create(engine::Scene& scene, const engine::Template& car, engine::SceneObject& parent, Game& run,
                           std::vector<RunRecording::PathPoint> points) {
    if (!car || points.empty()) return nullptr;
    engine::SceneObject* holder = scene.CreateObject("ghost template", &parent);
    holder->SetActive(false);
    engine::SceneObject* model = scene.Instantiate(car, holder);
    engine::SceneObject* ghostObject = scene.CreateObject("Ghost", &parent);
    std::vector<std::shared_ptr<engine::Material>> paints;
    CopyMeshes(scene, *model, *ghostObject, paints);
    scene.Destroy(holder);

    auto* ghost = ghostObject->AddComponent<GhostCar>();
    ghost->paints = std::move(paints);
    ghost->game = &run;
    ghost->path = std::move(points);
    const RunRecording::PathPoint& first = ghost->path.front();
    ghostObject->GetTransform().SetPosition({first.x, first.y, first.z});
    // Faded from the first frame it is drawn, before its own frame runs.
    ghost->FadeNearThePlayer(run);
    return ghost;
}

float GhostCar::OpacityNear(engine::Vec3 ghost, engine::Vec3 player) {
    constexpr float kCarWidth = 2.0f;   // metres
    constexpr float kCarLength = 4.6f;  // metres
    // Gone while the cars overlap by more than a fifth of a car, whole once
    // they stand half a car apart.
    constexpr float kGoneWithin = 0.8f, kWholeFrom = 1.5f;
    const float across = (ghost.x - player.x) / kCarWidth;
    const float along = (ghost.z - player.z) / kCarLength;
    const float apart = std::sqrt(across * across + along * along);
    const float s = engine::Clamp01((apart - kGoneWithin) / (kWholeFrom - kGoneWithin));
    return kOpacity * s * s * (3 - 2 * s);
}

void GhostCar::OnFrame() {
    const auto* run = static_cast<const Game*>(game.Get());
    if (!run || path.empty()) return;
    const float t = run->GameDuration();
    while (next < path.size() && path[next].time < t) ++next;
    // Past the end of the best run: the ghost waits at its finish.
    if (next >= path.size()) {
        const RunRecording::PathPoint& last = path.back();
        GetTransform().SetPosition({last.x, last.y, last.z});
        FadeNearThePlayer(*run);
        return;
    }
    const RunRecording::PathPoint& b = path[next];
    const RunRecording::PathPoint& a = next > 0 ? path[next - 1] : b;
    const float span = b.time - a.time;
    const float s = span > 0 ? (t - a.time) / span : 1.0f;
    const float x = a.x + (b.x - a.x) * s;
    const float y = a.y + (b.y - a.y) * s;
    const float z = a.z + (b.z - a.z) * s;
    const float yaw = a.yaw + (b.yaw - a.yaw) * s;
    GetTransform().SetPosition({x, y, z});
    GetTransform().SetRotation(engine::Quat::Euler(0, yaw, 0));
    FadeNearThePlayer(*run);
}

void GhostCar::FadeNearThePlayer(const Game& run) {
    if (!run.player) return;
    const float wanted = OpacityNear(GetTransform().Position(), run.player->GetTransform().Position());
    // The paints change only when the difference shows, or to reach an end.
    if (wanted == opacity) return;
    const bool atAnEnd = wanted == 0 || wanted == kOpacity;
    if (!atAnEnd && std::fabs(wanted - opacity) < 0.01f) return;
    opacity = wanted;
    for (const auto& paint : paints) {
        paint->color = paint->color.WithAlpha(opacity);
        paint->MarkChanged();
    }
}
