// Wehicle appearance: what makes a car look alive without animation clips.
// Wheels spin with the forward speed and the front wheels steer with the
// sideways speed, the car yaws and leans into lane changes, traffic lights
// its brake lights while it is being slowed, opponents get their body colour
// (and the cheaper texture mapping at low quality), and at high quality an
// opponent's reflection scrolls with its position.
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "app/X.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "vehicles/Wehicle.h"

namespace {

// Wheel objects, direct children of the car, in the order rear left, rear
// right, front left, front right.
using WheelNames = std::array<std::string_view, 4>;
constexpr WheelNames kDetailedWheels{"Wheel_Back_L_LOD2", "Wheel_Back_R_LOD2", "Wheel_L_LOD2", "Wheel_R_LOD2"};
constexpr WheelNames kTrafficWheels{"Wheel_Rear_L", "Wheel_Rear_R", "Wheel_Front_L", "Wheel_Front_R"};
constexpr int kFrontLeft = 2, kFrontRight = 3;

constexpr const char* kBrakeLightsName = "brake_lights";
constexpr const char* kSignalsLeftName = "signals_left";
constexpr const char* kSignalsRightName = "signals_right";
// Parts of a car found by a piece of their lower-case name.
constexpr std::string_view kBodyNamePart = "body_";
constexpr std::string_view kGlassNamePart = "glass_";

// Wheel spin in degrees per unit of forward speed and second.
constexpr float kWheelSpinPerSpeed = 80;
// Front-wheel steering in degrees per unit of sideways speed.
constexpr float kSteerPerSideSpeed = 5;
// How fast the car's yaw and lean follow their targets (fraction per second).
constexpr float kTiltRate = 20;
// Yaw and lean in degrees per unit of sideways speed.
constexpr float kYawPerSideSpeed = 1;
constexpr float kLeanPerSideSpeed = 0.5f;
// Windows of an opponent: nearly black and see-through.
constexpr engine::Color kOpponentGlass{0.1f, 0.1f, 0.1f, 0.1f};
// Reflection scroll per unit of x and of z.
constexpr float kScrollPerX = -0.06f / 5.0f;
constexpr float kScrollPerZ = -0.02f;

// The quality the car renders at; without an application manager (a bare
// test scene) the authored rendering.
QualityMode QualityOf(const X* app) { return app ? app->quality : QualityMode::HIGH; }

bool NameContains(const std::string& name, std::string_view part) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(part) != std::string::npos;
}

// The shortest signed turn from one angle to another, in -180..180 degrees.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The mesh of a part with its second texture-coordinate set as the first,
// on a copy so that no other car sharing the mesh changes. Once swapped the
// mesh is left alone, so later spawns do not copy it again.
void UseSecondUvSet(engine::MeshRenderer& renderer) {
    if (!renderer.mesh || renderer.mesh->uv1.empty() || renderer.mesh->uv0 == renderer.mesh->uv1) return;
    auto mesh = std::make_shared<engine::Mesh>(*renderer.mesh);
    mesh->uv0 = mesh->uv1;
    mesh->RecalculateNormals();
    renderer.mesh = std::move(mesh);
}

engine::MeshRenderer* RendererOf(engine::SceneObject& o) {
    return o.GetComponentInChildren<engine::MeshRenderer>(true);
}

}  // namespace

// ---- Wheels ----

void Wehicle::InitWheels() {
    if (!rimsTransform.empty()) return;
    const bool detailed = wehicleType == WehicleType::PLAYER || wehicleType == WehicleType::OPPONENT;
    const WheelNames& names = detailed ? kDetailedWheels : kTrafficWheels;
    std::array<engine::SceneObject*, 4> wheels{};
    for (int i = 0; i < 4; ++i) {
        wheels[i] = Object().FindChild(names[i]);
        // A car without its four wheels keeps whatever wheels it has still.
        if (!wheels[i]) return;
    }

    if (wehicleType == WehicleType::PLAYER) {
        if (const X* app = App()) {
            const int car = app->carSelected;
            const CarStat& stat = app->playerCars[car >= 0 && car < kCarCount ? car : 0];
            for (engine::SceneObject* wheel : wheels) {
                engine::MeshRenderer* r = RendererOf(*wheel);
                if (!r) continue;
                engine::Material& m = r->GetMaterial();
                // Rims without the reflection on the weakest devices.
                if (app->quality == QualityMode::LOW_NO_CUBE) m.shader = engine::ShaderRole::Specular;
                m.color = stat.colorRims;
                m.MarkChanged();
            }
        }
    }

    rimsTransform.reserve(4);
    for (engine::SceneObject* wheel : wheels) rimsTransform.push_back(&wheel->GetTransform());

    // Each front wheel hangs from a pivot at its own place, so steering turns
    // the pivot and spinning turns the wheel below it.
    engine::Scene& scene = GetScene();
    auto makePivot = [&](const char* name, engine::SceneObject& wheel) {
        engine::SceneObject* pivot = scene.CreateObject(name, &Object());
        pivot->SetLayer(Object().Layer());
        pivot->GetTransform().SetPosition(wheel.GetTransform().Position());
        wheel.SetParent(pivot, true);
        return &pivot->GetTransform();
    };
    leftAxis = makePivot("left_axis", *wheels[kFrontLeft]);
    rightAxis = makePivot("right_axis", *wheels[kFrontRight]);
}

void Wehicle::UpdateWheels() {
    if (rimsTransform.empty() || !RB) return;
    // Spin and steering pivots are only looks: nothing to do when no
    // renderer draws the scene (headless). Nothing else reads them.
    if (!GetScene().Renderer()) return;
    const engine::Vec3 v = RB->Velocity();
    const float spin = kWheelSpinPerSpeed * v.z * GetScene().GetTime().DeltaTime();
    for (engine::Transform* wheel : rimsTransform) wheel->Rotate(engine::Vec3::Right(), spin, engine::Space::Self);

    // The pivots get world angles: the pitch of the car (the rear wheels'
    // parent), a yaw from the sideways speed alone and no lean, so the front
    // wheels point further into a lane change than the car itself does.
    const float pitch = GetTransform().EulerAngles().x;
    const float steer = kSteerPerSideSpeed * v.x;
    leftAxis->SetEulerAngles({pitch, steer, 0});
    rightAxis->SetEulerAngles({pitch, steer, 0});
}

// ---- Tilt ----

void Wehicle::UpdateTilt() {
    if (crashed || !RB) return;
    RB->SetAngularVelocity({0, 0, 0});
    const float vx = RB->Velocity().x;
    engine::Transform& transform = GetTransform();
    // The common case, without the angle arithmetic below: a car with no
    // sideways speed whose rotation is exactly none stays as it is (its
    // angles are all 0, and so are the targets).
    if (vx == 0 && transform.Rotation() == engine::Quat::Identity()) return;
    const float t = engine::Clamp01(kTiltRate * GetScene().GetTime().DeltaTime());
    const engine::Vec3 e = transform.EulerAngles();
    const float yaw = e.y + DeltaAngle(e.y, kYawPerSideSpeed * vx) * t;
    const float roll = e.z + DeltaAngle(e.z, kLeanPerSideSpeed * vx) * t;
    // A car that already sits straight is left alone, so its body is not
    // placed again (and woken) for nothing.
    if (yaw == e.y && roll == e.z && e.x == 0) return;
    transform.SetEulerAngles({0, yaw, roll});
}

// ---- Lights ----

void Wehicle::InitLights() {
    brakeLights = Object().FindChild(kBrakeLightsName);
    signalsLeft = Object().FindChild(kSignalsLeftName);
    signalsRight = Object().FindChild(kSignalsRightName);
    for (engine::SceneObject* light : {brakeLights, signalsLeft, signalsRight})
        if (light) light->SetActive(false);
}

void Wehicle::UpdateLights() {
    if (wehicleType != WehicleType::TRAFFIC || !brakeLights || !RB) return;
    // Above its target a traffic car is being slowed down (speed control).
    brakeLights->SetActive(RB->Velocity().z > maxSpeed);
}

// ---- Body colour ----

void Wehicle::PaintOpponent() {
    const X* app = App();
    if (!app || app->opponentColor.empty()) return;
    // The last colour of the table is never drawn.
    const int count = static_cast<int>(app->opponentColor.size());
    SetBodyColor(app->opponentColor[GetScene().GetRandom().Range(0, count - 1)]);
}

void Wehicle::SetBodyColor(engine::Color _color) {
    bodyColor = _color;
    const bool low = QualityOf(App()) != QualityMode::HIGH;
    for (engine::SceneObject* child : Object().Children()) {
        if (!NameContains(child->Name(), kBodyNamePart)) continue;
        auto* r = child->GetComponent<engine::MeshRenderer>();
        if (!r) continue;
        // The renderer's own copy, so no other car changes colour.
        bodyMaterial = &r->GetMaterial();
        if (low) {
            // The cheaper look: the detail texture through the second mapping, still.
            UseSecondUvSet(*r);
            bodyMaterial->mainTextureOffset = {0, 0};
            bodyMaterial->mainTexture = bodyMaterial->detailTexture;
            bodyMaterial->MarkChanged();
        }
    }
    for (engine::SceneObject* child : Object().Children()) {
        if (!NameContains(child->Name(), kGlassNamePart)) continue;
        if (auto* r = child->GetComponent<engine::MeshRenderer>()) glassMaterial = &r->GetMaterial();
    }
    if (bodyMaterial) {
        bodyMaterial->color = _color;
        bodyMaterial->MarkChanged();
    }
    if (glassMaterial) {
        glassMaterial->color = kOpponentGlass;
        glassMaterial->MarkChanged();
    }
}

// ---- Reflection scroll ----

void Wehicle::UpdateTextureScroll() {
    if (QualityOf(App()) != QualityMode::HIGH) return;
    const engine::Vec3 p = GetTransform().Position();
    const engine::Vec2 offset{p.x * kScrollPerX, p.z * kScrollPerZ};
    for (engine::Material* m : {bodyMaterial, glassMaterial}) {
        if (!m) continue;
        m->mainTextureOffset = offset;
        m->MarkChanged();
    }
}
