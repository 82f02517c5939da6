// Barrier: a pooled row of road blocks. Each time it is spawned it picks one
// block: in the first barrier mode that block is the gap in a full row, in
// the second it is the only block standing.
#include "run/Barrier.h"

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "run/FindGame.h"
#include "run/Game.h"

namespace {
// How far behind the camera a barrier may drop, in segment lengths.
constexpr float kBehindCameraSegments = 0.1f;
}  // namespace

const engine::ClassInfo& Barrier::StaticClass() {
    static const auto info = engine::DescribeClass<Barrier, engine::Component>("Barrier");
    return info;
}

void Barrier::OnCreate() {
    if (!game) game = FindGameAbove(Object());
    children = Object().Children();
}

void Barrier::OnEnable() {
    if (children.empty()) return;
    const X* app = X::Instance(GetScene());
    if (!app) return;
    const int chosen = GetScene().GetRandom().Range(0, static_cast<int>(children.size()));
    if (app->gameMode == RaceMode::BARRIER_1) {
        for (engine::SceneObject* block : children) block->SetActive(true);
        children[chosen]->SetActive(false);
    } else if (app->gameMode == RaceMode::BARRIER_2) {
        for (engine::SceneObject* block : children) block->SetActive(false);
        children[chosen]->SetActive(true);
    }
}

void Barrier::OnFrame() {
    if (!game || !game->cameraTransform) return;
    const float limit = game->cameraTransform->Position().z - kBehindCameraSegments * game->segmentLength;
    if (GetTransform().Position().z < limit) Object().SetActive(false);
}
