// PlayerCarLow: the player's car in the run: driving values from the
// garage, paint, the overtaking trigger, pause and the reflection scroll.
#include "vehicles/PlayerCarLow.h"

#include <memory>

#include "app/X.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "vehicles/RunContext.h"
#include "vehicles/CarModelStats.h"

namespace {

// The body is painted a little darker than its saved colour; without the
// reflective shaders it is brightened again so it does not look dull.
constexpr float kBodyShade = 0.8f;
constexpr float kLowQualityBrightening = 1.5f;
constexpr float kGlassShade = 0.06f;
// Sideways scroll of the reflection per unit of x (x / 5 × -0.06).
constexpr float kReflectionScrollX = -0.06f / 5.0f;

// The car's mesh with its second texture-coordinate set as the first one,
// on a copy so no other car that shares the mesh changes.
void UseSecondUvSet(engine::MeshRenderer& renderer) {
    if (!renderer.mesh) return;
    auto mesh = std::make_shared<engine::Mesh>(*renderer.mesh);
    mesh->uv0 = mesh->uv1;
    mesh->RecalculateNormals();
    renderer.mesh = std::move(mesh);
}

}  // namespace

const engine::ClassInfo& PlayerCarLow::StaticClass() {
    static const auto info = engine::DescribeClass<PlayerCarLow, Wehicle>("PlayerCarLow", [](auto& c) {
        c.Field("groundOffset", &PlayerCarLow::groundOffset);
        c.Field("acceleration", &PlayerCarLow::acceleration);
        c.Field("steering", &PlayerCarLow::steering);
        c.Field("nitro", &PlayerCarLow::nitro);
        c.Field("gameOver", &PlayerCarLow::gameOver);
        c.Field("paused", &PlayerCarLow::paused);
    });
    return info;
}

void PlayerCarLow::OnCreate() {
    Wehicle::OnCreate();
    audioSource = AudioSource(GetScene().Audio());
    GetTransform().Translate({0, groundOffset, 0}, engine::Space::Self);
    SetMaterials();
    paused = false;

    const X* app = App();
    if (!app) return;
    const int car = app->carSelected;
    const CarStat& stat = app->playerCars[car >= 0 && car < kCarCount ? car : 0];
    const CarModelStats model = CarModelStatsOf(app, car);
    acceleration = app->defaultCarSpeed + app->upgradeSpeedStep * (model.defaultSpeed + stat.upgradeSpeed - 3);
    steering = stat.upgradeHandling;
    nitro = model.defaultNitro + stat.upgradeNitro;
}

void PlayerCarLow::SetMaterials() {
    const X* app = App();
    if (!app) return;
    const int car = app->carSelected;
    const CarStat& stat = app->playerCars[car >= 0 && car < kCarCount ? car : 0];
    const bool high = app->quality == QualityMode::HIGH;

    if (body) {
        engine::Material& m = body->GetMaterial();
        m.color = stat.colorBody * (kBodyShade * (high ? 1.0f : kLowQualityBrightening));
        if (!high) {
            UseSecondUvSet(*body);
            m.mainTextureOffset = {0, 0};
            m.mainTexture = m.detailTexture;
        }
        m.MarkChanged();
    }
    if (body2) {
        engine::Material& m = body2->GetMaterial();
        m.color = stat.colorBody2;
        m.MarkChanged();
    }
    if (glass) {
        engine::Material& m = glass->GetMaterial();
        m.color = stat.colorGlass * kGlassShade;
        m.MarkChanged();
    }
}

void PlayerCarLow::OnFirstFrame() {
    engine::SceneObject* root = Object().Parent();
    if (!root) return;
    for (engine::SceneObject* child : root->Children()) {
        if (child->Name() != kOvertakeColliderName) continue;
        overtakeCollider = child;
        child->SetParent(&Object(), true);
        child->GetTransform().SetLocalPosition({0, 0, 0});
        return;
    }
}

void PlayerCarLow::OnFrame() {
    Wehicle::OnFrame();
    if (game) game->SilenceSkidSound();

    const X* app = App();
    const bool gamePaused = app && app->gamePaused;
    if (!gamePaused) {
        if (paused) WakeUpRB();
        if (app && app->quality == QualityMode::HIGH) {
            const engine::Vec3 p = GetTransform().Position();
            const engine::Vec2 offset{p.x * kReflectionScrollX, -(p.z * offsetSpeed)};
            for (engine::MeshRenderer* r : {body, glass}) {
                if (!r) continue;
                engine::Material& m = r->GetMaterial();
                m.mainTextureOffset = offset;
                m.MarkChanged();
            }
        }
    } else if (!paused) {
        PauseRB();
    }
}
