// Car templates: the meshes of each shape (content/car_models.cpp) and the
// wheels (content/car_wheels.cpp) put together with the children, physics
// and components the car code expects. Meshes are made once per shape and
// materials once per template, and both are shared by every instance; the
// car code copies a material before it changes a colour, and the renderer
// carries colours per instance, so sharing keeps the road to a few batches.
#include "content/car_templates.h"

#include <array>
#include <memory>
#include <string>

#include "app/X.h"
#include "content/car_light_bar.h"
#include "content/car_models.h"
#include "content/car_shapes.h"
#include "content/car_tables.h"
#include "content/car_wheels.h"
#include "content/location_looks.h"
#include "content/low_poly.h"
#include "content/roadside_shapes.h"
#include "garage/PlayerCar.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "vehicles/PlayerCarLow.h"
#include "vehicles/Wehicle.h"

namespace {

using car_shapes::CarShape;
using engine::Color;
using engine::SceneObject;
using engine::ShaderRole;
using engine::Vec3;

namespace names = car_names;

// ---- Colours ----

constexpr Color kNeutralPaint = Color(0.6f, 0.6f, 0.62f);  // replaced by the saved colour
constexpr Color kGlassTint = Color(0.08f, 0.1f, 0.14f);
constexpr Color kTrafficGlass = Color(0.12f, 0.15f, 0.2f);
constexpr Color kBrakeRed = Color(1.0f, 0.12f, 0.1f);
constexpr Color kSignalAmber = Color(1.0f, 0.62f, 0.1f);
constexpr Color kSirenRed = Color(1.0f, 0.1f, 0.12f);
constexpr Color kSirenBlue = Color(0.15f, 0.35f, 1.0f);
constexpr Color kSirenOff = Color(0.18f, 0.18f, 0.22f);
constexpr Color kLightBarBase = Color(0.12f, 0.12f, 0.14f);
constexpr Color kPoliceBand = Color(0.12f, 0.17f, 0.45f);
constexpr Color kFlameStart = Color(1.0f, 0.65f, 0.25f, 1.0f);
constexpr Color kFlameEnd = Color(1.0f, 0.2f, 0.1f, 0.0f);
// The wide, faint glow around each flame and the light bar's glows.
constexpr Color kFlameGlowStart = Color(1.0f, 0.6f, 0.25f, 0.8f);
constexpr Color kFlameGlowEnd = Color(1.0f, 0.3f, 0.1f, 0.0f);
constexpr Color kSirenGlowRed = Color(1.0f, 0.12f, 0.1f, 0.75f);
constexpr Color kSirenGlowBlue = Color(0.15f, 0.35f, 1.0f, 0.75f);
constexpr Color kSirenGlowCore = Color(1.0f, 1.0f, 1.0f, 0.5f);

Color PaintColor(const CarPaint& p) { return Color::FromBytes(p.r, p.g, p.b); }

// ---- Materials every car shares ----

struct SharedMaterials {
    std::shared_ptr<engine::Material> trim, lamps, brake, signal, tyre, rim, trafficWheel, flame, sirenRed, sirenBlue, glow;
};

// The white beacon on the light bar (colour-safe cues).
constexpr Color kStrobeWhite = Color(1.0f, 1.0f, 1.0f);
constexpr Color kStrobeGlow = Color(1.0f, 1.0f, 1.0f, 0.8f);

const SharedMaterials& Shared() {
    static const SharedMaterials m = [] {
        SharedMaterials s;
        s.trim = lowpoly::MakeMaterial(ShaderRole::StandardLit, Color::White());
        s.trim->name = "car_trim";
        s.lamps = lowpoly::MakeMaterial(ShaderRole::Unlit, Color::White());
        s.lamps->name = "car_lamps";
        s.brake = lowpoly::MakeMaterial(ShaderRole::Unlit, kBrakeRed);
        s.brake->name = "car_brake_lamps";
        s.signal = lowpoly::MakeMaterial(ShaderRole::Unlit, kSignalAmber);
        s.signal->name = "car_indicators";
        s.tyre = lowpoly::MakeMaterial(ShaderRole::StandardLit, Color::White());
        s.tyre->name = "car_tyre";
        // Rims are plain specular at every quality: no reflection to drop.
        s.rim = lowpoly::MakeMaterial(ShaderRole::Specular, Color::White());
        s.rim->name = "car_rim";
        s.trafficWheel = lowpoly::MakeMaterial(ShaderRole::StandardLit, Color::White());
        s.trafficWheel->name = "traffic_wheel";
        // Soft round flames rather than square flakes.
        s.flame = lowpoly::MakeMaterial(ShaderRole::Additive, Color::White(), roadside::SoftGlowTexture());
        s.flame->name = "nitro_flame";
        s.sirenRed = lowpoly::MakeMaterial(ShaderRole::Unlit, kSirenRed);
        s.sirenBlue = lowpoly::MakeMaterial(ShaderRole::Unlit, kSirenBlue);
        s.glow = roadside::GlowMaterial();
        return s;
    }();
    return m;
}

// ---- The look of one template ----

enum class Kind { Player, Opponent, Traffic, Police };

struct CarLook {
    CarShape shape;
    car_models::CarMeshes meshes;
    std::shared_ptr<engine::Mesh> lightBarBase, lightBarRed, lightBarBlue, livery;
    // The bar and its dark lenses as one block, for down the road.
    std::shared_ptr<engine::Mesh> lightBarBaseFar;
    // The light bar's lamps throw a soft glow around themselves.
    std::shared_ptr<engine::Mesh> lightBarRedGlow, lightBarBlueGlow;
    // The white beacon on top of the bar and its glow (colour-safe cues).
    std::shared_ptr<engine::Mesh> lightBarStrobe, lightBarStrobeGlow;
    std::shared_ptr<engine::Material> body, glass;
};

// Meshes of a shape, made once however many templates use it.
const car_models::CarMeshes& MeshesOf(const CarShape& shape, const std::string& name) {
    struct Entry {
        std::string name;
        car_models::CarMeshes meshes;
    };
    static std::vector<std::unique_ptr<Entry>> made;
    for (const auto& e : made)
        if (e->name == name) return e->meshes;
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->meshes = car_models::BuildCarMeshes(shape, name);
    made.push_back(std::move(entry));
    return made.back()->meshes;
}

// The police livery: a dark band along each side, just outside the paint.
std::shared_ptr<engine::Mesh> PoliceBand(const CarShape& shape) {
    lowpoly::MeshBuilder band;
    const float hw = shape.width / 2 + 0.008f;
    const float z0 = shape.rearAxle + shape.wheelRadius * 1.2f, z1 = shape.frontAxle - shape.wheelRadius * 1.2f;
    const float y0 = shape.sill + 0.14f, y1 = shape.hoodY - 0.12f;
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 quad[4] = {{side * hw, y0, z0}, {side * hw, y0, z1}, {side * hw, y1, z1}, {side * hw, y1, z0}};
        band.AddPolygon(quad, {side, 0, 0}, kPoliceBand);
    }
    return band.Build("police_band");
}

std::shared_ptr<const CarLook> MakeLook(const CarShape& shape, const std::string& meshName, Color paint, Kind kind,
                                        const std::string& name) {
    auto look = std::make_shared<CarLook>();
    look->shape = shape;
    look->meshes = MeshesOf(shape, meshName);
    const bool reflective = kind == Kind::Player || kind == Kind::Opponent;
    const ShaderRole paintRole = reflective ? ShaderRole::ReflectiveSpecular : ShaderRole::Specular;
    look->body = lowpoly::MakeMaterial(paintRole, paint, reflective ? lowpoly::ReflectionStrip() : nullptr);
    look->body->detailTexture = lowpoly::SoftDetail();
    look->body->name = name + "_paint";
    // Windows reflect a faint strip of their own: the body's would wash
    // the dark glass out.
    look->glass = lowpoly::MakeMaterial(paintRole, reflective ? kGlassTint : kTrafficGlass,
                                        reflective ? lowpoly::GlassReflectionStrip() : nullptr);
    look->glass->detailTexture = lowpoly::SoftDetail();
    look->glass->name = name + "_glass";
    if (kind == Kind::Police) {
        lowpoly::MeshBuilder base, red, blue, strobe;
        const float y = look->meshes.roofY, z = look->meshes.roofCentreZ;
        const float half = std::min(look->meshes.roofHalfWidth * 0.8f, 0.62f);
        base.AddBox({0, y + 0.035f, z}, {half * 2 + 0.06f, 0.07f, 0.26f}, kLightBarBase);
        // Dark lenses where the lamps are off.
        base.AddBox({-half / 2, y + 0.1f, z}, {half - 0.04f, 0.09f, 0.2f}, kSirenOff);
        base.AddBox({half / 2, y + 0.1f, z}, {half - 0.04f, 0.09f, 0.2f}, kSirenOff);
        red.AddBox({-half / 2, y + 0.1f, z}, {half - 0.02f, 0.1f, 0.22f});
        blue.AddBox({half / 2, y + 0.1f, z}, {half - 0.02f, 0.1f, 0.22f});
        look->lightBarBase = base.Build("light_bar");
        // As deep as the lenses, so the lit lamps' ends stand out of it.
        lowpoly::MeshBuilder block;
        block.AddBox({0, y + 0.0725f, z}, {half * 2 + 0.06f, 0.145f, 0.2f}, kSirenOff);
        look->lightBarBaseFar = block.Build("light_bar_far");
        look->lightBarRed = red.Build("light_bar_red");
        look->lightBarBlue = blue.Build("light_bar_blue");
        const roadside::GlowSpot redGlow[] = {{{-half / 2, y + 0.12f, z - 0.14f}, 1.7f, kSirenGlowRed},
                                              {{-half / 2, y + 0.12f, z - 0.15f}, 0.6f, kSirenGlowCore}};
        const roadside::GlowSpot blueGlow[] = {{{half / 2, y + 0.12f, z - 0.14f}, 1.7f, kSirenGlowBlue},
                                               {{half / 2, y + 0.12f, z - 0.15f}, 0.6f, kSirenGlowCore}};
        look->lightBarRedGlow = roadside::BuildGlowQuads("light_bar_red_glow", redGlow);
        look->lightBarBlueGlow = roadside::BuildGlowQuads("light_bar_blue_glow", blueGlow);
        strobe.AddBox({0, y + 0.19f, z}, {0.14f, 0.07f, 0.14f}, kStrobeWhite);
        look->lightBarStrobe = strobe.Build("light_bar_strobe");
        const roadside::GlowSpot strobeGlow[] = {{{0, y + 0.2f, z - 0.08f}, 1.4f, kStrobeGlow}};
        look->lightBarStrobeGlow = roadside::BuildGlowQuads("light_bar_strobe_glow", strobeGlow);
        look->livery = PoliceBand(shape);
    }
    return look;
}

// ---- Building an instance ----

// Where a car switches to its far meshes: once a metre of it covers fewer
// than this many pixels of the screen's height (about 43 m down the road on
// a 720-pixel-high view), where a car is some 35 pixels wide and the
// coarser shell cannot be told from the full one.
constexpr float kFarPixelsPerUnit = 20;
// And to its distant ones at half that (about 87 m on the same view), where
// a saloon is some 14 pixels high and 18 wide.
constexpr float kDistantPixelsPerUnit = 10;
// The wheels' own renderers go a little beyond the far switch: a front
// wheel sits up to half a car's length further away than the middle of the
// trim that takes over from it (which decides the trim's switch), so hiding
// it exactly at the switch would leave it missing for a few metres. At 16
// pixels a metre the margin is a quarter of the switch distance, more than
// a bus's half length even on a 720-pixel-wide upright screen drawn at the
// cheaper levels' size; until then the real wheel covers its slightly
// smaller stand-in.
constexpr float kWheelHiddenPixelsPerUnit = kFarPixelsPerUnit * 0.8f;

void SetFar(engine::MeshRenderer& r, const car_models::CarMeshes::Far& far,
            const car_models::CarMeshes::Far& distant, std::shared_ptr<engine::Mesh> car_models::CarMeshes::Far::*part) {
    r.farMesh = far.*part;
    r.farPixelsPerUnit = kFarPixelsPerUnit;
    r.distantMesh = distant.*part;
    r.distantPixelsPerUnit = kDistantPixelsPerUnit;
}

void HideFar(engine::MeshRenderer& r) { r.hiddenPixelsPerUnit = kWheelHiddenPixelsPerUnit; }

engine::MeshRenderer* AddPart(SceneObject& parent, std::string_view name, const std::shared_ptr<engine::Mesh>& mesh,
                              const std::shared_ptr<engine::Material>& material, Vec3 at = {}) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    o->GetTransform().SetLocalPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(material);
    return r;
}

struct WheelPlace {
    std::string_view lod2, traffic;
    Vec3 at;
    float side;
};

std::array<WheelPlace, 4> WheelPlaces(const car_models::CarMeshes& m) {
    // In the order rear left, rear right, front left, front right.
    return {{
        {names::kWheelBackLeftLod2, names::kWheelRearLeft, m.wheelLeftRear, -1},
        {names::kWheelBackRightLod2, names::kWheelRearRight, m.wheelRightRear, 1},
        {names::kWheelFrontLeftLod2, names::kWheelFrontLeft, m.wheelLeftFront, -1},
        {names::kWheelFrontRightLod2, names::kWheelFrontRight, m.wheelRightFront, 1},
    }};
}

// A rim of `design` with its tyre below it, at `at`, scaled to the wheel.
// `hideFar`: the car's far trim carries still wheels, so these hide there.
SceneObject* AddRimWheel(SceneObject& parent, std::string_view name, const WheelPlace& w, float radius, int design,
                         bool hideFar) {
    const SharedMaterials& shared = Shared();
    engine::MeshRenderer* rim = AddPart(parent, name, car_wheels::RimMesh(design, w.side), shared.rim, w.at);
    rim->Object().GetTransform().SetLocalScale({radius, radius, radius});
    engine::MeshRenderer* tyre = AddPart(rim->Object(), names::kTyre, car_wheels::TyreMesh(), shared.tyre);
    if (hideFar) {
        HideFar(*rim);
        HideFar(*tyre);
    }
    return &rim->Object();
}

// Run wheels of the player's car and of opponents: rim renderers that the
// wheel code paints and spins, the tyre turning with them.
void AddDetailedWheels(SceneObject& root, const CarLook& look, int design) {
    for (const WheelPlace& w : WheelPlaces(look.meshes))
        AddRimWheel(root, w.lod2, w, look.meshes.wheelRadius, design, true);
}

void AddTrafficWheels(SceneObject& root, const CarLook& look) {
    const float r = look.meshes.wheelRadius;
    for (const WheelPlace& w : WheelPlaces(look.meshes)) {
        engine::MeshRenderer* wheel =
            AddPart(root, w.traffic, car_wheels::TrafficWheelMesh(), Shared().trafficWheel, w.at);
        wheel->Object().GetTransform().SetLocalScale({r, r, r});
        HideFar(*wheel);
    }
}

void AddLights(SceneObject& root, const CarLook& look) {
    const SharedMaterials& shared = Shared();
    AddPart(root, names::kBrakeLights, look.meshes.brake, shared.brake);
    AddPart(root, names::kSignalsLeft, look.meshes.signalLeft, shared.signal);
    AddPart(root, names::kSignalsRight, look.meshes.signalRight, shared.signal);
}

// Where the light is low (the run's location says so), halos around the
// tail and head lamps; elsewhere they would only wash the lamps out, and
// are not built at all.
void AddLampGlow(SceneObject& root, const CarLook& look) {
    const X* app = X::Instance(root.GetScene());
    if (!app || !CarLampsGlowAt(app->gameLocation)) return;
    AddPart(root, names::kLampGlow, look.meshes.lampGlow, Shared().glow);
}

void AddNitro(SceneObject& root, const CarLook& look) {
    engine::Scene& scene = root.GetScene();
    SceneObject* holder = scene.CreateObject(std::string(names::kNitro), &root);
    const auto& tips = look.meshes.exhaustTips;
    // More pipes share the fire: smaller flames each.
    const float size = tips.size() > 2 ? 0.3f : 0.4f;
    int n = 0;
    for (const Vec3& tip : tips) {
        SceneObject* flame = scene.CreateObject("flame_" + std::to_string(n++), holder);
        flame->GetTransform().SetLocalPosition(tip);
        auto* p = flame->AddComponent<engine::ParticleSystem>();
        p->playOnEnable = false;
        p->looping = true;
        p->emissionRate = 70;
        p->lifetime = 0.3f;
        p->startSpeed = 7;
        p->direction = {0, 0, -1};
        p->spread = 0.15f;
        p->startSize = size * 1.6f;
        p->endSize = 0.1f;
        p->startColor = kFlameStart;
        p->endColor = kFlameEnd;
        p->worldSpace = false;
        p->material = Shared().flame;
    }
    // Behind the flames (after them, so the first effect stays a flame):
    // a wide, faint glow at each pipe that lights the air around it.
    n = 0;
    for (const Vec3& tip : tips) {
        SceneObject* glow = scene.CreateObject("flame_glow_" + std::to_string(n++), holder);
        glow->GetTransform().SetLocalPosition(tip + Vec3{0, 0, -0.15f});
        auto* p = glow->AddComponent<engine::ParticleSystem>();
        p->playOnEnable = false;
        p->looping = true;
        p->emissionRate = 30;
        p->lifetime = 0.14f;
        p->startSpeed = 1.5f;
        p->direction = {0, 0, -1};
        p->spread = 0.3f;
        p->startSize = size * 4.5f;
        p->endSize = size * 2.5f;
        p->startColor = kFlameGlowStart;
        p->endColor = kFlameGlowEnd;
        p->worldSpace = false;
        p->material = Shared().flame;
    }
}

constexpr float kBelowRoad = 0.3f;

// The root's physics: a body that only yaws, at a fixed height, with a box
// from below the road up to the roof.
void AddPhysics(SceneObject& root, const CarShape& s, float mass) {
    auto* body = root.AddComponent<engine::RigidBody>();
    body->mass = mass;
    body->drag = 0;
    body->angularDrag = 0.05f;
    body->useGravity = false;
    body->constraints = engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ;
    auto* box = root.AddComponent<engine::BoxCollider>();
    // The look-ahead rays run at road height (y 0), so the box reaches a
    // little below the road rather than ending exactly on it.
    const float top = std::max(s.roofY, s.cargoY);
    box->center = {0, (top - kBelowRoad) / 2, 0};
    box->size = {s.width, top + kBelowRoad, s.length};
}

// Every object of the car on the traffic layer.
void PutOnLayer(SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (SceneObject* child : o.Children()) PutOnLayer(*child, layer);
}

constexpr float kCarMass = 1000;

// The painted shell (with the blob shadow), the trim, the windows and the lamps.
engine::MeshRenderer* AddShell(SceneObject& root, const CarLook& look, engine::MeshRenderer** trim,
                               engine::MeshRenderer** glass) {
    using Level = car_models::CarMeshes::Far;
    const Level& far = look.meshes.far;
    const Level& distant = look.meshes.distant;
    engine::MeshRenderer* body = AddPart(root, names::kBody, look.meshes.body, look.body);
    body->castsBlobShadow = true;
    body->blobShadowSize = 1.0f;  // the footprint of the body itself
    SetFar(*body, far, distant, &Level::body);
    engine::MeshRenderer* t = AddPart(root, names::kMatte, look.meshes.trim, Shared().trim);
    SetFar(*t, far, distant, &Level::trim);
    engine::MeshRenderer* g = AddPart(root, names::kGlass, look.meshes.glass, look.glass);
    SetFar(*g, far, distant, &Level::glass);
    SetFar(*AddPart(root, names::kLamps, look.meshes.lamps, Shared().lamps), far, distant, &Level::lamps);
    if (trim) *trim = t;
    if (glass) *glass = g;
    return body;
}

// The rims set fitted to the selected car, for the run's player car; set 1
// without a manager (a bare test scene).
int FittedRims(engine::Scene& scene) {
    const X* app = X::Instance(scene);
    if (!app) return 1;
    const int car = app->carSelected >= 0 && app->carSelected < kCarCount ? app->carSelected : 0;
    const int rims = app->playerCars[car].rimsSelected;
    return rims >= 1 && rims <= car_wheels::kRimDesignCount ? rims : 1;
}

// ---- The kinds of car ----

std::string PlayerMeshName(int car) { return "car_" + std::string(kPlayerCarTable[car].name); }

engine::Template PlayerTemplate(int car) {
    const std::string name = "PlayerCar_" + std::to_string(car);
    auto look = MakeLook(car_shapes::kPlayerShapes[car], PlayerMeshName(car), kNeutralPaint, Kind::Player, name);
    return {name, [look](SceneObject& root) {
                AddPhysics(root, look->shape, kCarMass);
                auto* script = root.AddComponent<PlayerCarLow>();
                script->body = AddShell(root, *look, &script->body2, &script->glass);
                AddDetailedWheels(root, *look, FittedRims(root.GetScene()));
                AddLampGlow(root, *look);
                AddNitro(root, *look);
                PutOnLayer(root, root.GetScene().AddLayer(names::kTrafficLayer));
            }};
}

engine::Template GarageTemplate(int car) {
    const std::string name = "Car_" + std::to_string(car);
    auto look = MakeLook(car_shapes::kPlayerShapes[car], PlayerMeshName(car), kNeutralPaint, Kind::Player, name);
    const CarTableEntry& figures = kPlayerCarTable[car];
    return {name, [look, figures](SceneObject& root) {
                auto* model = root.AddComponent<PlayerCar>();
                model->defaultSpeed = figures.defaultSpeed;
                model->defaultHandling = figures.defaultHandling;
                model->defaultNitro = figures.defaultNitro;
                model->maxSpeed = figures.maxSpeed;
                model->maxHandling = figures.maxHandling;
                model->maxNitro = figures.maxNitro;
                engine::MeshRenderer* body = AddPart(root, names::kBody, look->meshes.body, look->body);
                body->castsBlobShadow = true;
                AddPart(root, names::kMatte, look->meshes.trim, Shared().trim);
                // Lamp covers come before the windows: the last "glass_" part
                // is the one painted as windows.
                AddPart(root, names::kLampCovers, look->meshes.lamps, Shared().lamps);
                AddPart(root, names::kGlass, look->meshes.glass, look->glass);
                for (int set = 1; set <= car_wheels::kRimDesignCount; ++set) {
                    SceneObject* holder =
                        root.GetScene().CreateObject(std::string(names::kWheelSetPrefix) + std::to_string(set), &root);
                    for (const WheelPlace& w : WheelPlaces(look->meshes))
                        AddRimWheel(*holder, w.lod2, w, look->meshes.wheelRadius, set, false);
                }
            }};
}

engine::Template ComputerCarTemplate(std::string name, const CarShape& shape, const std::string& meshName, Color paint,
                                     bool police) {
    auto look = MakeLook(shape, meshName, paint, police ? Kind::Police : Kind::Traffic, name);
    return {std::move(name), [look, police](SceneObject& root) {
                AddPhysics(root, look->shape, kCarMass);
                root.AddComponent<Wehicle>()->wehicleType = police ? WehicleType::POLICE : WehicleType::TRAFFIC;
                AddShell(root, *look, nullptr, nullptr);
                AddTrafficWheels(root, *look);
                AddLights(root, *look);
                AddLampGlow(root, *look);
                if (police) {
                    const SharedMaterials& shared = Shared();
                    AddPart(root, "livery", look->livery, shared.trim);
                    engine::MeshRenderer* lightBar = AddPart(root, "light_bar", look->lightBarBase, shared.trim);
                    lightBar->farMesh = look->lightBarBaseFar;
                    lightBar->farPixelsPerUnit = kFarPixelsPerUnit;
                    auto* bar = root.AddComponent<CarLightBar>();
                    bar->red = &AddPart(root, "light_bar_red", look->lightBarRed, shared.sirenRed)->Object();
                    bar->blue = &AddPart(root, "light_bar_blue", look->lightBarBlue, shared.sirenBlue)->Object();
                    // The glows flash with their lamps.
                    AddPart(*bar->red, "glow", look->lightBarRedGlow, shared.glow);
                    AddPart(*bar->blue, "glow", look->lightBarBlueGlow, shared.glow);
                    bar->strobe = &AddPart(root, "light_bar_strobe", look->lightBarStrobe, shared.lamps)->Object();
                    AddPart(*bar->strobe, "glow", look->lightBarStrobeGlow, shared.glow);
                    bar->strobe->SetActive(false);
                }
                PutOnLayer(root, root.GetScene().AddLayer(names::kTrafficLayer));
            }};
}

engine::Template OpponentTemplate(std::string name, int shapeOfCar, Color paint, int rims) {
    auto look = MakeLook(car_shapes::kPlayerShapes[shapeOfCar], PlayerMeshName(shapeOfCar), paint, Kind::Opponent,
                         name);
    return {std::move(name), [look, rims](SceneObject& root) {
                AddPhysics(root, look->shape, kCarMass);
                root.AddComponent<Wehicle>()->wehicleType = WehicleType::OPPONENT;
                AddShell(root, *look, nullptr, nullptr);
                AddDetailedWheels(root, *look, rims);
                AddLampGlow(root, *look);
                AddNitro(root, *look);
                PutOnLayer(root, root.GetScene().AddLayer(names::kTrafficLayer));
            }};
}

const CarPaint& Paint(std::string_view name) {
    for (const CarPaint& p : kTrafficPaints)
        if (p.name == name) return p;
    return kTrafficPaints[0];
}

}  // namespace

std::vector<engine::Template> PlayerCarTemplates() {
    std::vector<engine::Template> cars;
    for (int car = 0; car < kCarCount; ++car) cars.push_back(PlayerTemplate(car));
    return cars;
}

std::vector<engine::Template> GarageCarTemplates() {
    std::vector<engine::Template> cars;
    for (int car = 0; car < kCarCount; ++car) cars.push_back(GarageTemplate(car));
    return cars;
}

std::vector<engine::Template> TrafficCarTemplates() {
    struct Model {
        std::string_view name;
        const CarShape& shape;
        std::array<std::string_view, 4> paints;  // empty names are unused
    };
    // Everyday cars in several colours each, vans, trucks and a bus more rarely.
    const Model models[] = {
        {"hatch", car_shapes::kTrafficHatch, {"yellow", "red", "teal", "white"}},
        {"sedan", car_shapes::kTrafficSedan, {"blue", "silver", "maroon", "black"}},
        {"estate", car_shapes::kTrafficEstate, {"green", "grey", "sky"}},
        {"suv", car_shapes::kTrafficSuv, {"silver", "navy", "white"}},
        {"van", car_shapes::kTrafficVan, {"white", "sky"}},
        {"box_truck", car_shapes::kTrafficBoxTruck, {"red", "blue"}},
        {"pickup", car_shapes::kTrafficPickup, {"orange", "green"}},
        {"bus", car_shapes::kTrafficBus, {"yellow"}},
    };
    std::vector<engine::Template> cars;
    for (const Model& m : models) {
        const std::string meshName = "traffic_" + std::string(m.name);
        for (std::string_view paint : m.paints) {
            if (paint.empty()) continue;
            cars.push_back(ComputerCarTemplate(meshName + "_" + std::string(paint), m.shape, meshName,
                                               PaintColor(Paint(paint)), false));
        }
    }
    return cars;
}

std::vector<engine::Template> PoliceCarTemplates() {
    return {
        ComputerCarTemplate("police_sedan", car_shapes::kPoliceSedan, "police_sedan", PaintColor(kPoliceSedanPaint),
                            true),
        ComputerCarTemplate("police_suv", car_shapes::kPoliceSuv, "police_suv", PaintColor(kPoliceSuvPaint), true),
    };
}

std::vector<engine::Template> OpponentCarTemplates() {
    // A league draws from four of these (two pairs, 2L-2 on), so the ten
    // cover all four leagues, sportier shapes going up. Each has its own
    // rims; the body colour is drawn from the manager's table at the start.
    struct Opponent {
        std::string_view name;
        int shapeOfCar;
        Color paint;
        int rims;
    };
    const Opponent opponents[] = {
        {"opponent_hot_hatch", 2, Color::FromBytes(200, 60, 40), 3},
        {"opponent_pony_coupe", 3, Color::FromBytes(40, 140, 220), 9},
        {"opponent_rally_sedan", 4, Color::FromBytes(250, 200, 40), 7},
        {"opponent_roadster", 5, Color::FromBytes(60, 170, 90), 4},
        {"opponent_muscle", 6, Color::FromBytes(240, 120, 30), 9},
        {"opponent_gt_coupe", 7, Color::FromBytes(130, 70, 200), 5},
        {"opponent_fastback", 9, Color::FromBytes(35, 35, 40), 10},
        {"opponent_super_suv", 8, Color::FromBytes(235, 235, 240), 6},
        {"opponent_wedge", 10, Color::FromBytes(210, 30, 40), 8},
        {"opponent_hypercar", 11, Color::FromBytes(30, 170, 170), 2},
    };
    std::vector<engine::Template> cars;
    for (const Opponent& o : opponents) cars.push_back(OpponentTemplate(std::string(o.name), o.shapeOfCar, o.paint, o.rims));
    return cars;
}
