// Car templates: plain low-poly cars from a few side silhouettes, with the
// children and physics the car code expects. Meshes and materials are made
// once per template and shared by its instances; the car code copies a
// material before it changes a colour.
#include "content/car_templates.h"

#include <array>
#include <memory>
#include <string>

#include "content/low_poly.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "vehicles/PlayerCarLow.h"
#include "vehicles/Wehicle.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using lowpoly::MeshBuilder;

namespace names = car_names;

// The side silhouette of a car, in metres from the car's origin (on the road,
// in the middle of the car).
struct CarShape {
    float length = 4.2f;
    float width = 1.8f;
    float sill = 0.28f;         // bottom of the body
    float noseHeight = 0.62f;   // top of the front bumper line
    float hoodHeight = 0.88f;   // shoulder line at the front
    float deckHeight = 0.9f;    // shoulder line at the back
    float cabinFront = 1.0f;    // z where the windscreen meets the hood
    float cabinBack = -1.55f;   // z where the rear window meets the deck
    float roofFront = 0.3f;
    float roofBack = -1.2f;
    float roofHeight = 1.4f;
    float wheelRadius = 0.34f;
    float axle = 1.3f;          // z of the front axle; the rear one mirrors it
    float cargoHeight = 0;      // a box body behind the cabin (vans and trucks) when above 0
    bool spoiler = false;
};

// ---- Shapes ----

constexpr CarShape kHatch{3.7f, 1.72f, 0.28f, 0.62f, 0.86f, 0.95f, 0.85f, -1.7f, 0.2f, -1.65f, 1.45f, 0.32f, 1.15f};
constexpr CarShape kSedan{};
constexpr CarShape kCoupe{4.3f, 1.82f, 0.26f, 0.56f, 0.8f, 0.84f, 0.9f, -1.5f, 0.05f, -1.05f, 1.28f, 0.34f, 1.35f};
constexpr CarShape kSports{4.4f, 1.9f, 0.22f, 0.48f, 0.7f, 0.76f, 0.75f, -1.45f, -0.15f, -1.0f, 1.15f, 0.35f, 1.4f,
                           0, true};
constexpr CarShape kMuscle{4.7f, 1.9f, 0.3f, 0.66f, 0.92f, 0.94f, 0.55f, -1.4f, -0.05f, -1.05f, 1.36f, 0.37f, 1.5f,
                           0, true};
constexpr CarShape kWedge{4.5f, 1.98f, 0.2f, 0.4f, 0.66f, 0.8f, 1.05f, -1.2f, 0.0f, -0.85f, 1.1f, 0.36f, 1.45f, 0,
                          true};
constexpr CarShape kSuv{4.6f, 1.9f, 0.42f, 0.85f, 1.12f, 1.15f, 1.15f, -2.0f, 0.55f, -1.95f, 1.85f, 0.4f, 1.45f};
constexpr CarShape kVan{4.9f, 1.95f, 0.35f, 0.8f, 1.05f, 1.1f, 1.7f, 1.2f, 1.2f, 1.0f, 1.9f, 0.36f, 1.65f, 2.1f};
constexpr CarShape kTruck{5.6f, 2.0f, 0.45f, 0.9f, 1.15f, 1.15f, 2.0f, 0.9f, 1.6f, 0.95f, 2.05f, 0.42f, 1.9f, 2.5f};

// ---- Colours ----

constexpr Color kTyre = Color(0.12f, 0.12f, 0.13f);
constexpr Color kHub = Color(0.85f, 0.86f, 0.88f);
constexpr Color kTrim = Color(0.16f, 0.17f, 0.19f);
constexpr Color kGlassTint = Color(0.08f, 0.1f, 0.14f);
constexpr Color kBrakeRed = Color(1.0f, 0.12f, 0.1f);
constexpr Color kSignalAmber = Color(1.0f, 0.62f, 0.1f);
constexpr Color kHeadlight = Color(1.0f, 0.97f, 0.85f);
// Lamps: a dark housing, and dim lenses that show where a lamp is while it is
// off; the lit lamps sit just in front of them.
constexpr Color kLampHousing = Color(0.05f, 0.05f, 0.06f);
constexpr Color kBrakeLensOff = Color(0.32f, 0.05f, 0.05f);
constexpr Color kSignalLensOff = Color(0.4f, 0.22f, 0.05f);
constexpr Color kFlameStart = Color(1.0f, 0.65f, 0.25f, 1.0f);
constexpr Color kFlameEnd = Color(1.0f, 0.2f, 0.1f, 0.0f);

// ---- Meshes of one shape ----

// Where the lamps of one side (-1 left, +1 right) sit: at each rear corner
// a brake lamp beside an indicator, both in one housing, and an indicator
// at the front corner beside the headlight.
struct LampPlaces {
    Vec3 brake, brakeSize, rearSignal, rearSignalSize, frontSignal, frontSignalSize, housing, housingSize;
};

LampPlaces LampsOf(const CarShape& s, float side) {
    const float half = s.width / 2, back = -s.length / 2, front = s.length / 2;
    const float rearY = s.deckHeight - 0.16f;
    LampPlaces p;
    // Lit lamps stand 1 cm proud of their housing, which stands 2 cm behind the tail.
    p.brake = {side * (half - 0.36f), rearY, back - 0.01f};
    p.brakeSize = {0.32f, 0.14f, 0.04f};
    p.rearSignal = {side * (half - 0.12f), rearY, back - 0.01f};
    p.rearSignalSize = {0.13f, 0.14f, 0.04f};
    p.housing = {side * (half - 0.29f), rearY, back - 0.005f};
    p.housingSize = {0.5f, 0.2f, 0.03f};
    p.frontSignal = {side * (half - 0.07f), s.noseHeight + 0.05f, front - 0.03f};
    p.frontSignalSize = {0.1f, 0.1f, 0.08f};
    return p;
}

// A lens of a lamp that is off: a little smaller than the lit lamp and
// half a centimetre behind its face, so the lit lamp covers it cleanly.
void AddLensOff(MeshBuilder& b, Vec3 at, Vec3 size, float facing, Color color) {
    b.AddBox({at.x, at.y, at.z - facing * 0.0025f}, {size.x - 0.01f, size.y - 0.01f, size.z - 0.005f}, color);
}

// The painted shell: lower body, roof and (for vans and trucks) the cargo box.
std::shared_ptr<engine::Mesh> BodyMesh(const CarShape& s, const std::string& name) {
    MeshBuilder b;
    const float front = s.length / 2, back = -s.length / 2, half = s.width / 2;
    const Vec2 profile[] = {
        {back + 0.08f, s.sill}, {front - 0.08f, s.sill},  {front, s.noseHeight},
        {front - 0.3f, s.hoodHeight}, {back + 0.15f, s.deckHeight}, {back, s.noseHeight},
    };
    b.AddExtrusion(profile, -half, half);
    if (s.cargoHeight > 0) {
        // A box from behind the cabin to the tail.
        const float boxFront = s.roofBack - 0.05f;
        b.AddBox({0, (s.deckHeight + s.cargoHeight) / 2, (boxFront + back) / 2},
                 {s.width, s.cargoHeight - s.deckHeight, boxFront - back});
    }
    const float roofHalf = half - 0.08f;
    b.AddBox({0, s.roofHeight + 0.025f, (s.roofFront + s.roofBack) / 2},
             {roofHalf * 2, 0.05f, s.roofFront - s.roofBack + 0.05f});
    return b.Build(name);
}

// The windows: the cabin between hood, deck and roof, a little narrower.
std::shared_ptr<engine::Mesh> GlassMesh(const CarShape& s, const std::string& name) {
    MeshBuilder b;
    const float half = s.width / 2 - 0.08f;
    const float base = std::min(s.hoodHeight, s.deckHeight) - 0.02f;
    const Vec2 cabin[] = {{s.cabinBack, base}, {s.cabinFront, base}, {s.roofFront, s.roofHeight},
                          {s.roofBack, s.roofHeight}};
    b.AddExtrusion(cabin, -half, half);
    return b.Build(name);
}

// Bumpers, skirts, a spoiler and the lamps: the unpainted (or second-colour) parts.
std::shared_ptr<engine::Mesh> TrimMesh(const CarShape& s, const std::string& name) {
    MeshBuilder b;
    const float front = s.length / 2, back = -s.length / 2, half = s.width / 2;
    const float bumperY = s.sill + 0.12f;
    b.AddBox({0, bumperY, front - 0.02f}, {s.width + 0.04f, 0.2f, 0.14f}, kTrim);
    b.AddBox({0, bumperY, back + 0.02f}, {s.width + 0.04f, 0.2f, 0.14f}, kTrim);
    for (float side : {-1.0f, 1.0f}) {
        b.AddBox({side * (half + 0.01f), s.sill + 0.06f, 0}, {0.04f, 0.12f, s.axle * 2 - s.wheelRadius * 2.4f}, kTrim);
        b.AddBox({side * (half - 0.32f), s.noseHeight + 0.05f, front - 0.05f}, {0.36f, 0.1f, 0.06f}, kHeadlight);
        // Lamp housings and the lenses of lamps that are off.
        const LampPlaces lamps = LampsOf(s, side);
        b.AddBox(lamps.housing, lamps.housingSize, kLampHousing);
        AddLensOff(b, lamps.brake, lamps.brakeSize, -1, kBrakeLensOff);
        AddLensOff(b, lamps.rearSignal, lamps.rearSignalSize, -1, kSignalLensOff);
        AddLensOff(b, lamps.frontSignal, lamps.frontSignalSize, 1, kSignalLensOff);
    }
    if (s.spoiler) {
        b.AddBox({0, s.deckHeight + 0.22f, back + 0.25f}, {s.width - 0.1f, 0.05f, 0.32f}, kTrim);
        for (float side : {-0.6f, 0.6f}) b.AddBox({side, s.deckHeight + 0.1f, back + 0.28f}, {0.06f, 0.2f, 0.1f}, kTrim);
    }
    return b.Build(name);
}

std::shared_ptr<engine::Mesh> WheelMesh(float radius) {
    MeshBuilder b;
    b.AddDisc({0, 0}, radius, 10, -0.12f, 0.12f, kTyre);
    // The hub stands a little proud of the tyre on both sides.
    b.AddDisc({0, 0}, radius * 0.6f, 10, -0.13f, 0.13f, kHub);
    return b.Build("wheel");
}

// Brake lights: one wide lamp at each rear corner.
std::shared_ptr<engine::Mesh> BrakeLampMesh(const CarShape& s) {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        const LampPlaces lamps = LampsOf(s, side);
        b.AddBox(lamps.brake, lamps.brakeSize);
    }
    return b.Build("brake_lamps");
}

// Indicators of one side (-1 left, +1 right): a small lamp at the front and
// one at the rear corner.
std::shared_ptr<engine::Mesh> SignalLampMesh(const CarShape& s, float side) {
    MeshBuilder b;
    const LampPlaces lamps = LampsOf(s, side);
    b.AddBox(lamps.rearSignal, lamps.rearSignalSize);
    b.AddBox(lamps.frontSignal, lamps.frontSignalSize);
    return b.Build(side < 0 ? "signal_lamps_left" : "signal_lamps_right");
}

// ---- Shared look of one car template ----

struct CarLook {
    CarShape shape;
    std::shared_ptr<engine::Mesh> body, glass, trim, wheel, brake, signalLeft, signalRight, sirenRed, sirenBlue;
    std::shared_ptr<engine::Material> bodyMaterial, glassMaterial, trimMaterial, wheelMaterial, brakeMaterial,
        signalMaterial, sirenRedMaterial, sirenBlueMaterial, flameMaterial;
};

std::shared_ptr<const CarLook> MakeLook(const CarShape& shape, Color paint, bool reflective, bool police,
                                        const std::string& name) {
    auto look = std::make_shared<CarLook>();
    look->shape = shape;
    look->body = BodyMesh(shape, name + "_body");
    look->glass = GlassMesh(shape, name + "_glass");
    look->trim = TrimMesh(shape, name + "_trim");
    look->wheel = WheelMesh(shape.wheelRadius);
    look->brake = BrakeLampMesh(shape);
    look->signalLeft = SignalLampMesh(shape, -1);
    look->signalRight = SignalLampMesh(shape, 1);

    using engine::ShaderRole;
    const ShaderRole paintRole = reflective ? ShaderRole::ReflectiveSpecular : ShaderRole::Specular;
    look->bodyMaterial = lowpoly::MakeMaterial(paintRole, paint, reflective ? lowpoly::ReflectionStrip() : nullptr);
    look->bodyMaterial->detailTexture = lowpoly::SoftDetail();
    look->bodyMaterial->name = name + "_paint";
    look->glassMaterial = lowpoly::MakeMaterial(paintRole, kGlassTint, reflective ? lowpoly::ReflectionStrip() : nullptr);
    look->glassMaterial->detailTexture = lowpoly::SoftDetail();
    look->glassMaterial->name = name + "_glass";
    look->trimMaterial = lowpoly::MakeMaterial(ShaderRole::StandardLit, Color::White());
    look->wheelMaterial = lowpoly::MakeMaterial(ShaderRole::Specular, Color::White());
    look->brakeMaterial = lowpoly::MakeMaterial(ShaderRole::Unlit, kBrakeRed);
    look->signalMaterial = lowpoly::MakeMaterial(ShaderRole::Unlit, kSignalAmber);
    look->flameMaterial = lowpoly::MakeMaterial(ShaderRole::Additive, Color::White());
    if (police) {
        MeshBuilder red, blue;
        const float y = shape.roofHeight + 0.1f;
        const float z = (shape.roofFront + shape.roofBack) / 2;
        red.AddBox({-0.35f, y, z}, {0.6f, 0.12f, 0.22f});
        blue.AddBox({0.35f, y, z}, {0.6f, 0.12f, 0.22f});
        look->sirenRed = red.Build("siren_red");
        look->sirenBlue = blue.Build("siren_blue");
        look->sirenRedMaterial = lowpoly::MakeMaterial(ShaderRole::Unlit, Color(1, 0.15f, 0.15f));
        look->sirenBlueMaterial = lowpoly::MakeMaterial(ShaderRole::Unlit, Color(0.2f, 0.4f, 1));
    }
    return look;
}

// ---- Building an instance ----

engine::MeshRenderer* AddPart(SceneObject& parent, std::string_view name, const std::shared_ptr<engine::Mesh>& mesh,
                              const std::shared_ptr<engine::Material>& material, Vec3 at = {}) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    o->GetTransform().SetLocalPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(material);
    return r;
}

enum class WheelNames { Lod2, Traffic };

void AddWheels(SceneObject& root, const CarLook& look, WheelNames naming) {
    const CarShape& s = look.shape;
    const float x = s.width / 2 - 0.14f;
    struct Wheel {
        std::string_view lod2, traffic;
        float side, z;
    };
    // In the order rear left, rear right, front left, front right.
    const Wheel wheels[] = {
        {names::kWheelBackLeftLod2, names::kWheelRearLeft, -1, -s.axle},
        {names::kWheelBackRightLod2, names::kWheelRearRight, 1, -s.axle},
        {names::kWheelFrontLeftLod2, names::kWheelFrontLeft, -1, s.axle},
        {names::kWheelFrontRightLod2, names::kWheelFrontRight, 1, s.axle},
    };
    for (const Wheel& w : wheels)
        AddPart(root, naming == WheelNames::Lod2 ? w.lod2 : w.traffic, look.wheel, look.wheelMaterial,
                {w.side * x, s.wheelRadius, w.z});
}

void AddLights(SceneObject& root, const CarLook& look) {
    AddPart(root, names::kBrakeLights, look.brake, look.brakeMaterial);
    AddPart(root, names::kSignalsLeft, look.signalLeft, look.signalMaterial);
    AddPart(root, names::kSignalsRight, look.signalRight, look.signalMaterial);
}

void AddNitro(SceneObject& root, const CarLook& look) {
    engine::Scene& scene = root.GetScene();
    SceneObject* holder = scene.CreateObject(std::string(names::kNitro), &root);
    holder->GetTransform().SetLocalPosition({0, look.shape.sill + 0.1f, -look.shape.length / 2 - 0.05f});
    for (float side : {-0.4f, 0.4f}) {
        SceneObject* flame = scene.CreateObject(side < 0 ? "flame_left" : "flame_right", holder);
        flame->GetTransform().SetLocalPosition({side, 0, 0});
        auto* p = flame->AddComponent<engine::ParticleSystem>();
        p->playOnEnable = false;
        p->looping = true;
        p->emissionRate = 70;
        p->lifetime = 0.22f;
        p->startSpeed = 7;
        p->direction = {0, 0, -1};
        p->spread = 0.15f;
        p->startSize = 0.4f;
        p->endSize = 0.08f;
        p->startColor = kFlameStart;
        p->endColor = kFlameEnd;
        p->worldSpace = false;
        p->material = look.flameMaterial;
    }
}

constexpr float kBelowRoad = 0.3f;

// The root's physics: a body that only yaws, at a fixed height, with a box
// from the road up to the roof.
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
    const float top = std::max(s.roofHeight, s.cargoHeight);
    box->center = {0, (top - kBelowRoad) / 2, 0};
    box->size = {s.width, top + kBelowRoad, s.length};
}

// Every object of the car on the traffic layer.
void PutOnLayer(SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (SceneObject* child : o.Children()) PutOnLayer(*child, layer);
}

constexpr float kCarMass = 1000;

// ---- The four kinds of car ----

engine::Template PlayerTemplate(int car, const CarShape& shape) {
    const std::string name = "PlayerCar_" + std::to_string(car);
    auto look = MakeLook(shape, Color(0.6f, 0.6f, 0.62f), true, false, name);
    return {name, [look](SceneObject& root) {
                AddPhysics(root, look->shape, kCarMass);
                auto* car = root.AddComponent<PlayerCarLow>();
                car->body = AddPart(root, names::kBody, look->body, look->bodyMaterial);
                car->body->castsBlobShadow = true;
                car->body->blobShadowSize = 1.0f;  // the footprint of the body itself
                car->body2 = AddPart(root, names::kMatte, look->trim, look->trimMaterial);
                car->glass = AddPart(root, names::kGlass, look->glass, look->glassMaterial);
                AddWheels(root, *look, WheelNames::Lod2);
                AddNitro(root, *look);
                PutOnLayer(root, root.GetScene().AddLayer(names::kTrafficLayer));
            }};
}

engine::Template ComputerCarTemplate(std::string name, const CarShape& shape, Color paint, bool police) {
    auto look = MakeLook(shape, paint, false, police, name);
    return {std::move(name), [look, police](SceneObject& root) {
                AddPhysics(root, look->shape, kCarMass);
                root.AddComponent<Wehicle>()->wehicleType = police ? WehicleType::POLICE : WehicleType::TRAFFIC;
                auto* body = AddPart(root, names::kBody, look->body, look->bodyMaterial);
                body->castsBlobShadow = true;
                body->blobShadowSize = 1.0f;  // the footprint of the body itself
                AddPart(root, names::kMatte, look->trim, look->trimMaterial);
                AddPart(root, names::kGlass, look->glass, look->glassMaterial);
                AddWheels(root, *look, WheelNames::Traffic);
                AddLights(root, *look);
                if (police) {
                    AddPart(root, "siren_red", look->sirenRed, look->sirenRedMaterial);
                    AddPart(root, "siren_blue", look->sirenBlue, look->sirenBlueMaterial);
                }
                PutOnLayer(root, root.GetScene().AddLayer(names::kTrafficLayer));
            }};
}

engine::Template OpponentTemplate(std::string name, const CarShape& shape, Color paint) {
    auto look = MakeLook(shape, paint, true, false, name);
    return {std::move(name), [look](SceneObject& root) {
                AddPhysics(root, look->shape, kCarMass);
                root.AddComponent<Wehicle>()->wehicleType = WehicleType::OPPONENT;
                auto* body = AddPart(root, names::kBody, look->body, look->bodyMaterial);
                body->castsBlobShadow = true;
                body->blobShadowSize = 1.0f;  // the footprint of the body itself
                AddPart(root, names::kMatte, look->trim, look->trimMaterial);
                AddPart(root, names::kGlass, look->glass, look->glassMaterial);
                AddWheels(root, *look, WheelNames::Lod2);
                AddNitro(root, *look);
                PutOnLayer(root, root.GetScene().AddLayer(names::kTrafficLayer));
            }};
}

// The garage's cars from the cheapest to the dearest: lower, wider and
// longer as they go up.
CarShape PlayerShape(int car) {
    static constexpr std::array<CarShape, 12> kShapes = {
        kHatch, kSedan, kCoupe, kHatch, kCoupe, kMuscle, kSports, kMuscle, kSports, kWedge, kSports, kWedge,
    };
    CarShape s = kShapes[car];
    // Later cars of the same family are a touch longer and lower.
    const float step = static_cast<float>(car) / 11.0f;
    s.length += 0.2f * step;
    s.roofHeight -= 0.06f * step;
    s.spoiler = s.spoiler || car >= 6;
    return s;
}

}  // namespace

std::vector<engine::Template> PlayerCarTemplates() {
    std::vector<engine::Template> cars;
    for (int car = 0; car < 12; ++car) cars.push_back(PlayerTemplate(car, PlayerShape(car)));
    return cars;
}

std::vector<engine::Template> TrafficCarTemplates() {
    return {
        ComputerCarTemplate("traffic_sedan_red", kSedan, Color::FromBytes(190, 45, 40), false),
        ComputerCarTemplate("traffic_sedan_blue", kSedan, Color::FromBytes(40, 80, 170), false),
        ComputerCarTemplate("traffic_hatch_yellow", kHatch, Color::FromBytes(235, 190, 50), false),
        ComputerCarTemplate("traffic_suv_silver", kSuv, Color::FromBytes(175, 180, 185), false),
        ComputerCarTemplate("traffic_van_white", kVan, Color::FromBytes(235, 235, 230), false),
        ComputerCarTemplate("traffic_truck_green", kTruck, Color::FromBytes(70, 120, 80), false),
    };
}

std::vector<engine::Template> PoliceCarTemplates() {
    return {
        ComputerCarTemplate("police_sedan", kSedan, Color::FromBytes(240, 240, 245), true),
        ComputerCarTemplate("police_suv", kSuv, Color::FromBytes(30, 32, 40), true),
    };
}

std::vector<engine::Template> OpponentCarTemplates() {
    return {
        OpponentTemplate("opponent_coupe", kCoupe, Color::FromBytes(200, 60, 40)),
        OpponentTemplate("opponent_sports", kSports, Color::FromBytes(40, 140, 220)),
        OpponentTemplate("opponent_wedge", kWedge, Color::FromBytes(250, 200, 40)),
        // A league draws from four of these (two pairs, 2L-2 on), so the ten
        // cover all four leagues, sportier shapes going up.
        OpponentTemplate("opponent_coupe_green", kCoupe, Color::FromBytes(60, 170, 90)),
        OpponentTemplate("opponent_muscle", kMuscle, Color::FromBytes(240, 120, 30)),
        OpponentTemplate("opponent_sports_purple", kSports, Color::FromBytes(130, 70, 200)),
        OpponentTemplate("opponent_muscle_black", kMuscle, Color::FromBytes(35, 35, 40)),
        OpponentTemplate("opponent_wedge_white", kWedge, Color::FromBytes(235, 235, 240)),
        OpponentTemplate("opponent_sports_red", kSports, Color::FromBytes(210, 30, 40)),
        OpponentTemplate("opponent_wedge_teal", kWedge, Color::FromBytes(30, 170, 170)),
    };
}
