// How cars look on the road: wheel spin and front-wheel steering, yaw and
// lean into lane changes, brake lights of traffic, the opponents' body
// colour with the cheaper texture mapping at low quality and the reflection
// scroll at high quality, the real car templates against the names the car
// code looks up, and the traffic-car component's own material.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/X.h"
#include "content/car_templates.h"
#include "content/common_template.h"
#include "platform/headless/recording_renderer.h"
#include "platform/render.h"
#include "road_world.h"
#include "vehicles/TrafficCar.h"

using cartest::RoadWorld;

namespace {

// A car whose appearance state a test may read.
class LookCar : public Wehicle {
public:
    using Wehicle::bodyMaterial;
    using Wehicle::brakeLights;
    using Wehicle::crashed;
    using Wehicle::glassMaterial;
    using Wehicle::leftAxis;
    using Wehicle::rightAxis;
    using Wehicle::rimsTransform;
    using Wehicle::signalsLeft;
    using Wehicle::signalsRight;
};

// The signed difference b - a of two angles, in -180..180.
float AngleDiff(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

float Yaw(const engine::Transform& t) { return AngleDiff(0, t.EulerAngles().y); }
float Roll(const engine::Transform& t) { return AngleDiff(0, t.EulerAngles().z); }

// A triangle with two texture-coordinate sets, and a material with a main
// (reflection) and a detail texture, as the car parts have them.
std::shared_ptr<engine::Mesh> PartMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->indices = {0, 1, 2};
    mesh->uv0 = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}};
    mesh->uv1 = {{0.7f, 0.7f}, {0.8f, 0.8f}, {0.9f, 0.9f}};
    return mesh;
}

std::shared_ptr<engine::Material> PartMaterial(engine::Color color) {
    auto m = std::make_shared<engine::Material>();
    m->shader = engine::ShaderRole::ReflectiveSpecular;
    m->color = color;
    m->mainTexture = std::make_shared<engine::Texture>();
    m->detailTexture = std::make_shared<engine::Texture>();
    m->mainTextureOffset = {0.5f, 0.5f};
    return m;
}

constexpr engine::Color kShared{0.3f, 0.3f, 0.3f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};

// A car scene with the application manager booted (its loading of the
// first root stopped), so quality and colour tables are there, and cars
// built by hand with named wheels, lights and parts. A renderer draws it
// (the headless recorder), as wheels only turn in a scene that is drawn.
class LookWorld : public RoadWorld {
public:
    explicit LookWorld(bool drawn = true) {
        if (drawn) GetScene().SetRenderer(std::make_unique<engine::RecordingRenderer>());
        InstantiateStartScene(GetScene(), CommonTemplate());
        x = X::Instance(GetScene());
        x->StopAllRoutines();
        x->tutorialStep = -1;
        x->gameMode = RaceMode::ENDLESS;
        x->quality = QualityMode::HIGH;
    }

    X* x = nullptr;
    // One mesh and material for every car's body, as a template shares them.
    std::shared_ptr<engine::Mesh> bodyMesh = PartMesh();
    std::shared_ptr<engine::Material> bodyShared = PartMaterial(kShared);
    std::shared_ptr<engine::Material> glassShared = PartMaterial(kShared);
    std::shared_ptr<engine::Material> wheelShared = PartMaterial(engine::Color::White());

    struct Parts {
        std::vector<std::string> names;  // extra children with a renderer, in order
    };

    // A car of the given type with its four wheels (named for the type) at
    // the corners, its lights and a "body_" and a "glass_" part unless
    // other parts are given; spawned the way the run spawns it, then
    // placed at z in the lane.
    LookCar& Spawn(WehicleType type, int lane, float z, float speed,
                   std::vector<std::string> parts = {"body_paint", "glass_windows"}) {
        engine::Scene& scene = GetScene();
        engine::SceneObject* o = scene.CreateObject("car" + std::to_string(count++));
        o->SetLayer(trafficLayer);
        o->GetTransform().SetPosition({0, 0, -1000.0f - 10.0f * count});
        const bool detailed = type == WehicleType::PLAYER || type == WehicleType::OPPONENT;
        const char* traffic[] = {"Wheel_Rear_L", "Wheel_Rear_R", "Wheel_Front_L", "Wheel_Front_R"};
        const char* lod2[] = {"Wheel_Back_L_LOD2", "Wheel_Back_R_LOD2", "Wheel_L_LOD2", "Wheel_R_LOD2"};
        const engine::Vec3 at[] = {{-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}, {-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}};
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject* wheel = scene.CreateObject(detailed ? lod2[i] : traffic[i], o);
            wheel->GetTransform().SetLocalPosition(at[i]);
            auto* r = wheel->AddComponent<engine::MeshRenderer>();
            r->mesh = PartMesh();
            r->SetSharedMaterial(wheelShared);
        }
        for (const char* light : {"brake_lights", "signals_left", "signals_right"}) scene.CreateObject(light, o);
        for (const std::string& name : parts) {
            auto* r = scene.CreateObject(name, o)->AddComponent<engine::MeshRenderer>();
            r->mesh = bodyMesh;
            r->SetSharedMaterial(name.find("lass") != std::string::npos ? glassShared : bodyShared);
        }
        auto* body = o->AddComponent<engine::RigidBody>();
        body->mass = 1000;
        body->constraints = engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ;
        o->AddComponent<engine::BoxCollider>()->size = {2, 1.4f, 4};
        LookCar& car = *o->AddComponent<LookCar>();
        o->SetActive(false);
        if (type == WehicleType::TRAFFIC) game->trafficPool.push_back(&car);
        if (type == WehicleType::OPPONENT) game->opponentPool.push_back(&car);
        car.SetWehicleProperties(type, lane, Direction::NORMAL, speed, game);
        car.GetTransform().SetPosition({Wehicle::kLaneX[lane], 0, z});
        if (type == WehicleType::PLAYER) {
            o->SetActive(true);
            car.RB->SetVelocity({0, 0, speed});
        }
        return car;
    }

private:
    int count = 0;
};

void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// ---- Wheels ----

TEST(Wheels, SpinWithTheForwardSpeed) {
    struct Case {
        const char* what;
        float speed;
        bool crashed;
        float degreesPerSecond;
    };
    const Case cases[] = {
        {"standing still, no spin", 0, false, 0},
        {"at 30, 2400 degrees per second", 30, false, 2400},
        {"at 15, half of that", 15, false, 1200},
        {"a crashed car's wheels keep turning with its speed", 30, true, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookWorld world;
        LookCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 0, c.speed);
        car.crashed = c.crashed;
        ASSERT_EQ(car.rimsTransform.size(), 4u);
        world.Frames(1);
        // Summed frame by frame, as a full second turns each wheel many times.
        std::vector<float> turned(4, 0);
        for (int frame = 0; frame < 50; ++frame) {
            std::vector<engine::Quat> before;
            for (engine::Transform* w : car.rimsTransform) before.push_back(w->LocalRotation());
            world.Frames(1);
            for (int i = 0; i < 4; ++i) turned[i] += engine::Angle(before[i], car.rimsTransform[i]->LocalRotation());
        }
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(turned[i], c.degreesPerSecond, 1.0f) << "wheel " << i;
        // Every wheel turns about its own x axis only.
        for (engine::Transform* w : car.rimsTransform) {
            const engine::Vec3 axle = w->LocalRotation() * engine::Vec3::Right();
            EXPECT_NEAR(axle.x, 1, 1e-4f);
        }
        if (c.speed == 0) {
            EXPECT_NEAR(Yaw(*car.leftAxis), 0, 1e-4f) << "front wheels straight";
            EXPECT_NEAR(Yaw(*car.rightAxis), 0, 1e-4f);
        }
    }
}

// Nothing draws a headless scene, so its wheels are left as they are.
TEST(Wheels, StayPutWhenNothingDrawsTheScene) {
    LookWorld world(false);
    LookCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 0, 30);
    ASSERT_EQ(car.rimsTransform.size(), 4u);
    world.Frames(1);
    std::vector<engine::Quat> before;
    for (engine::Transform* w : car.rimsTransform) before.push_back(w->LocalRotation());
    world.Frames(10);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(car.rimsTransform[i]->LocalRotation(), before[i]) << "wheel " << i;
}

TEST(Wheels, FrontWheelsHangFromPivotsAtTheirPlaceOncePerCar) {
    LookWorld world;
    LookCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 0, 0);
    ASSERT_EQ(car.rimsTransform.size(), 4u);
    ASSERT_NE(car.leftAxis, nullptr);
    ASSERT_NE(car.rightAxis, nullptr);
    EXPECT_EQ(car.rimsTransform[0]->Owner().Name(), "Wheel_Rear_L");
    EXPECT_EQ(car.rimsTransform[3]->Owner().Name(), "Wheel_Front_R");
    // Rear wheels stay on the car; each front wheel sits on its own pivot,
    // which stands exactly where the wheel is.
    EXPECT_EQ(car.rimsTransform[0]->Owner().Parent(), &car.Object());
    EXPECT_EQ(car.rimsTransform[2]->Owner().Parent(), &car.leftAxis->Owner());
    EXPECT_EQ(car.rimsTransform[3]->Owner().Parent(), &car.rightAxis->Owner());
    EXPECT_EQ(car.leftAxis->Owner().Parent(), &car.Object());
    const engine::Vec3 wheelLocal = car.rimsTransform[2]->LocalPosition();
    EXPECT_NEAR(wheelLocal.Length(), 0, 1e-5f);
    const engine::Vec3 pivotLocal = car.leftAxis->LocalPosition();
    EXPECT_NEAR(pivotLocal.x, -0.8f, 1e-4f);
    EXPECT_NEAR(pivotLocal.z, 1.3f, 1e-4f);

    // Spawned again from the pool: the same wheels and pivots, no new ones.
    const std::size_t children = car.Object().ChildCount();
    engine::Transform* left = car.leftAxis;
    car.Object().SetActive(false);
    car.SetWehicleProperties(WehicleType::TRAFFIC, 1, Direction::NORMAL, 0, world.game);
    EXPECT_EQ(car.Object().ChildCount(), children);
    EXPECT_EQ(car.leftAxis, left);
    EXPECT_EQ(car.rimsTransform.size(), 4u);
}

TEST(Wheels, ACarWithoutItsFourWheelsIsLeftAsItIs) {
    RoadWorld world;
    // The fixture's traffic car has no wheels at all.
    cartest::TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 0, 30);
    const std::size_t children = car.Object().ChildCount();
    world.Frames(5);
    EXPECT_EQ(car.Object().ChildCount(), children) << "no pivots for missing wheels";
}

TEST(Wheels, PlayerRimsTakeTheSavedColourAndThePlainShaderOnTheWeakestDevices) {
    struct Case {
        QualityMode quality;
        engine::ShaderRole shader;
    };
    for (const Case& c : {Case{QualityMode::HIGH, engine::ShaderRole::ReflectiveSpecular},
                          Case{QualityMode::LOW, engine::ShaderRole::ReflectiveSpecular},
                          Case{QualityMode::LOW_NO_CUBE, engine::ShaderRole::Specular}}) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        LookWorld world;
        world.x->quality = c.quality;
        world.x->carSelected = 3;
        const engine::Color rims{0.2f, 0.6f, 0.9f, 1};
        world.x->playerCars[3].colorRims = rims;
        LookCar& car = world.Spawn(WehicleType::PLAYER, 2, 0, 0);
        ASSERT_EQ(car.rimsTransform.size(), 4u);
        for (engine::Transform* w : car.rimsTransform) {
            auto* r = w->Owner().GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(r->OwnsMaterial());
            ExpectColor(r->SharedMaterial()->color, rims);
            EXPECT_EQ(r->SharedMaterial()->shader, c.shader);
        }
        ExpectColor(world.wheelShared->color, engine::Color::White());
    }
}

// ---- Steering and tilt ----

TEST(Steering, FrontWheelsAndTheCarTurnIntoALaneChangeAndBack) {
    LookWorld world;
    LookCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 0, 30);
    world.Frames(2);
    car.MoveRight();
    float mostSteer = 0, mostYaw = 0, mostRoll = 0;
    for (int frame = 0; car.IsSteering(); ++frame) {
        ASSERT_LT(frame, 200);
        world.Frames(1);
        const float vx = car.RB->Velocity().x;
        // The pivots' world yaw is five times the sideways speed, both alike.
        EXPECT_NEAR(Yaw(*car.leftAxis), 5 * vx, 1e-3f);
        EXPECT_NEAR(Yaw(*car.rightAxis), 5 * vx, 1e-3f);
        mostSteer = std::max(mostSteer, Yaw(*car.leftAxis));
        mostYaw = std::max(mostYaw, Yaw(car.GetTransform()));
        mostRoll = std::max(mostRoll, Roll(car.GetTransform()));
    }
    EXPECT_GT(mostSteer, 3) << "the front wheels visibly steer right";
    EXPECT_GT(mostYaw, 0.5f) << "the nose points into the change";
    EXPECT_GT(mostRoll, 0.25f);
    EXPECT_LT(mostYaw, mostSteer) << "the wheels turn further than the car";
    // Straight again once the change is over.
    world.Frames(30);
    EXPECT_NEAR(Yaw(*car.leftAxis), 0, 1e-3f);
    EXPECT_NEAR(Yaw(car.GetTransform()), 0, 0.01f);
    EXPECT_NEAR(Roll(car.GetTransform()), 0, 0.01f);
}

TEST(Tilt, YawAndLeanFollowTheSidewaysSpeed) {
    struct Case {
        const char* what;
        float vx;
        float startYaw;
        float firstYaw;  // after one frame of 0.02 s: 40 % of the way
        float yaw, roll;  // where it settles
    };
    const Case cases[] = {
        {"4 to the right: 4 degrees of yaw, 2 of lean", 4, 0, 1.6f, 4, 2},
        {"4 to the left: the mirror image", -4, 0, -1.6f, -4, -2},
        {"from 350 toward 4 the short way round", 4, -10, -4.4f, 4, 2},
        {"standing straight stays straight", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookWorld world;
        LookCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 0, 30);
        world.Frames(1);
        car.GetTransform().SetEulerAngles({0, c.startYaw, 0});
        car.RB->SetVelocity({c.vx, 0, 30});
        car.RB->SetAngularVelocity({0, 1, 0});
        car.UpdateTilt();
        EXPECT_NEAR(Yaw(car.GetTransform()), c.firstYaw, 1e-3f);
        EXPECT_EQ(car.RB->AngularVelocity().y, 0) << "the physics does not turn it";
        for (int i = 0; i < 40; ++i) car.UpdateTilt();
        EXPECT_NEAR(Yaw(car.GetTransform()), c.yaw, 1e-3f);
        EXPECT_NEAR(Roll(car.GetTransform()), c.roll, 1e-3f);
        EXPECT_NEAR(AngleDiff(0, car.GetTransform().EulerAngles().x), 0, 1e-3f);
    }
}

TEST(Tilt, ACrashedCarIsLeftToThePhysics) {
    LookWorld world;
    LookCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 0, 30);
    world.Frames(1);
    car.crashed = true;
    car.GetTransform().SetEulerAngles({0, 30, 0});
    car.RB->SetVelocity({4, 0, 30});
    car.RB->SetAngularVelocity({0, 1, 0});
    car.UpdateTilt();
    EXPECT_NEAR(Yaw(car.GetTransform()), 30, 1e-3f);
    EXPECT_EQ(car.RB->AngularVelocity().y, 1);
}

// ---- Lights ----

TEST(BrakeLights, OnWhileTrafficIsAboveItsTarget) {
    LookWorld world;
    LookCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 0, 30);
    ASSERT_NE(car.brakeLights, nullptr);
    EXPECT_FALSE(car.brakeLights->ActiveSelf()) << "off at spawn";
    world.Frames(5);
    EXPECT_FALSE(car.brakeLights->ActiveSelf()) << "at its target";
    // Slowed from 30 to 20 at 10 per second: about a second of brake lights.
    car.SetTargetSpeed(20);
    world.Frames(2);
    EXPECT_TRUE(car.brakeLights->ActiveSelf());
    world.Seconds(0.8f);
    EXPECT_GT(car.ForwardSpeed(), 20);
    EXPECT_TRUE(car.brakeLights->ActiveSelf());
    world.Seconds(0.4f);
    EXPECT_LE(car.ForwardSpeed(), 20.01f);
    EXPECT_FALSE(car.brakeLights->ActiveSelf()) << "off once down to the target";
}

TEST(BrakeLights, PoliceNeverShowThem) {
    LookWorld world;
    // Far ahead of a parked player the police car targets the player's speed
    // (0) and slows down hard; its brake lights stay off all the same.
    LookCar& police = world.Spawn(WehicleType::POLICE, 2, 0, 30);
    world.Frames(10);
    EXPECT_GT(police.ForwardSpeed(), police.GetTargetSpeed());
    ASSERT_NE(police.brakeLights, nullptr);
    EXPECT_FALSE(police.brakeLights->ActiveSelf());
}

// ---- Body colour ----

TEST(BodyColor, TheLastBodyPartWinsAndTheWindowsGoDark) {
    LookWorld world;
    LookCar& car = world.Spawn(WehicleType::OPPONENT, 2, 0, 30,
                               {"Body_Front", "glass_front", "matte_trim", "BODY_rear", "Glass_Rear"});
    car.SetBodyColor(kRed);
    ExpectColor(car.bodyColor, kRed);
    auto renderer = [&](const char* name) { return car.Object().FindChild(name)->GetComponent<engine::MeshRenderer>(); };
    engine::MeshRenderer* front = renderer("Body_Front");
    engine::MeshRenderer* rear = renderer("BODY_rear");
    // Names are matched in lower case; the second body part is the one kept
    // and the only one painted.
    ASSERT_EQ(car.bodyMaterial, rear->SharedMaterial().get());
    ExpectColor(rear->SharedMaterial()->color, kRed);
    ExpectColor(front->SharedMaterial()->color, kShared);
    EXPECT_FALSE(renderer("matte_trim")->OwnsMaterial());
    ASSERT_EQ(car.glassMaterial, renderer("Glass_Rear")->SharedMaterial().get());
    ExpectColor(car.glassMaterial->color, {0.1f, 0.1f, 0.1f, 0.1f});
    // Every car paints its own copy: the template's material is unchanged.
    ExpectColor(world.bodyShared->color, kShared);
    ExpectColor(world.glassShared->color, kShared);
    LookCar& other = world.Spawn(WehicleType::OPPONENT, 3, 0, 30);
    other.SetBodyColor(engine::Color(0, 0, 1, 1));
    ExpectColor(car.bodyMaterial->color, kRed);
}

TEST(BodyColor, OpponentsTakeAnyColourOfTheTableButItsLast) {
    struct Case {
        const char* what;
        std::vector<engine::Color> table;
        std::set<float> reds;  // red parts of the colours that may appear
    };
    const Case cases[] = {
        {"three colours: the first two", {{0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}}, {0.1f, 0.2f}},
        {"a single colour is always taken", {{0.4f, 0, 0}}, {0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookWorld world;
        world.x->opponentColor = c.table;
        LookCar& car = world.Spawn(WehicleType::OPPONENT, 2, 0, 30);
        std::set<float> seen;
        for (int i = 0; i < 60; ++i) {
            car.Object().SetActive(false);
            car.SetWehicleProperties(WehicleType::OPPONENT, 2, Direction::NORMAL, 30, world.game);
            seen.insert(car.bodyColor.r);
            ExpectColor(car.bodyMaterial->color, car.bodyColor);
        }
        EXPECT_EQ(seen, c.reds);
    }
}

TEST(BodyColor, BelowHighQualityTheBodyShowsTheDetailTextureThroughItsSecondMapping) {
    for (QualityMode quality : {QualityMode::HIGH, QualityMode::LOW, QualityMode::LOW_NO_CUBE}) {
        SCOPED_TRACE(static_cast<int>(quality));
        LookWorld world;
        world.x->quality = quality;
        LookCar& car = world.Spawn(WehicleType::OPPONENT, 2, 0, 30);
        auto* body = car.Object().FindChild("body_paint")->GetComponent<engine::MeshRenderer>();
        const bool low = quality != QualityMode::HIGH;
        const engine::Mesh& mesh = *body->mesh;
        EXPECT_EQ(mesh.uv0[1].x, low ? 0.8f : 0.2f);
        EXPECT_EQ(car.bodyMaterial->mainTexture,
                  low ? world.bodyShared->detailTexture : world.bodyShared->mainTexture);
        EXPECT_EQ(car.bodyMaterial->mainTextureOffset.x, low ? 0.0f : 0.5f);
        if (low) {
            EXPECT_FALSE(mesh.normals.empty()) << "normals recalculated";
        }
        // The template's mesh keeps its mapping for every other car.
        EXPECT_EQ(world.bodyMesh->uv0[1].x, 0.2f);
        ExpectColor(car.bodyMaterial->color, car.bodyColor);
    }
}

// ---- Reflection scroll ----

TEST(ReflectionScroll, OpponentsScrollWithTheirPositionAtHighQualityOnly) {
    struct Case {
        WehicleType type;
        QualityMode quality;
        bool scrolls;
    };
    const Case cases[] = {
        {WehicleType::OPPONENT, QualityMode::HIGH, true},
        {WehicleType::OPPONENT, QualityMode::LOW, false},
        {WehicleType::OPPONENT, QualityMode::LOW_NO_CUBE, false},
        {WehicleType::TRAFFIC, QualityMode::HIGH, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.quality));
        LookWorld world;
        world.x->quality = c.quality;
        LookCar& car = world.Spawn(c.type, 3, 100, 30);
        // Traffic is never painted; give it the materials an opponent has.
        if (c.type == WehicleType::TRAFFIC) car.SetBodyColor(kRed);
        const engine::Vec2 bodyBefore = car.bodyMaterial->mainTextureOffset;
        const engine::Vec2 glassBefore = car.glassMaterial->mainTextureOffset;
        world.Frames(10);
        const engine::Vec3 p = car.GetTransform().Position();
        const engine::Vec2 body = car.bodyMaterial->mainTextureOffset;
        const engine::Vec2 glass = car.glassMaterial->mainTextureOffset;
        if (c.scrolls) {
            for (engine::Vec2 offset : {body, glass}) {
                EXPECT_NEAR(offset.x, p.x / 5 * -0.06f, 1e-5f);
                EXPECT_NEAR(offset.y, p.z * -0.02f, 1e-4f);
            }
        } else {
            EXPECT_EQ(body.x, bodyBefore.x);
            EXPECT_EQ(body.y, bodyBefore.y);
            EXPECT_EQ(glass.x, glassBefore.x);
            EXPECT_EQ(glass.y, glassBefore.y);
        }
    }
}

// ---- The real templates ----

// What the car code found in a car built from a real template, read from
// the object tree.
struct TemplateCar {
    engine::SceneObject* root = nullptr;
    Wehicle* script = nullptr;
    engine::SceneObject* Child(std::string_view name) const { return root->FindChild(name); }
    engine::MeshRenderer* Renderer(std::string_view name) const {
        engine::SceneObject* o = Child(name);
        return o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
    }
};

// Built from the template and spawned the way the run spawns it.
TemplateCar SpawnTemplate(LookWorld& world, const engine::Template& t, WehicleType type) {
    TemplateCar car;
    car.root = world.GetScene().Instantiate(t);
    car.root->SetActive(false);
    car.script = car.root->GetComponent<Wehicle>();
    car.script->SetWehicleProperties(type, 2, Direction::NORMAL, 30, world.game);
    car.root->GetTransform().SetPosition({0, 0, 0});
    return car;
}

// The front wheels hang from pivots on the car, at the wheels' own place.
void ExpectWheelsSetUp(const TemplateCar& car, const char* const (&wheels)[4]) {
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* wheel = car.root->FindChild(wheels[i]);
        if (i < 2) {
            ASSERT_NE(wheel, nullptr) << wheels[i];
            EXPECT_NE(wheel->GetComponent<engine::MeshRenderer>(), nullptr);
            continue;
        }
        // No longer a direct child: find it below its pivot.
        ASSERT_EQ(wheel, nullptr) << wheels[i] << " should hang from a pivot";
        engine::SceneObject* found = nullptr;
        for (engine::SceneObject* child : car.root->Children())
            if (engine::SceneObject* w = child->FindChild(wheels[i])) found = w;
        ASSERT_NE(found, nullptr) << wheels[i];
        EXPECT_NEAR(found->GetTransform().LocalPosition().Length(), 0, 1e-5f);
        // The wheel turns about its own centre, half a wheel above the road.
        EXPECT_GT(found->GetTransform().Position().y, 0.2f);
    }
}

TEST(CarTemplates, WheelsLightsAndPartsAreFoundByTheirNames) {
    const char* const traffic[4] = {"Wheel_Rear_L", "Wheel_Rear_R", "Wheel_Front_L", "Wheel_Front_R"};
    const char* const lod2[4] = {"Wheel_Back_L_LOD2", "Wheel_Back_R_LOD2", "Wheel_L_LOD2", "Wheel_R_LOD2"};
    struct Kind {
        std::vector<engine::Template> templates;
        WehicleType type;
    };
    const Kind kinds[] = {
        {TrafficCarTemplates(), WehicleType::TRAFFIC},
        {PoliceCarTemplates(), WehicleType::POLICE},
        {OpponentCarTemplates(), WehicleType::OPPONENT},
    };
    for (const Kind& kind : kinds) {
        for (const engine::Template& t : kind.templates) {
            SCOPED_TRACE(t.name);
            LookWorld world;
            const TemplateCar car = SpawnTemplate(world, t, kind.type);
            ExpectWheelsSetUp(car, kind.type == WehicleType::OPPONENT ? lod2 : traffic);
            if (kind.type == WehicleType::OPPONENT) {
                // Painted on its own copy, windows dark, both ready to scroll.
                engine::MeshRenderer* body = car.Renderer("body_paint");
                engine::MeshRenderer* glass = car.Renderer("glass_windows");
                ASSERT_NE(body, nullptr);
                ASSERT_NE(glass, nullptr);
                EXPECT_TRUE(body->OwnsMaterial());
                ExpectColor(body->SharedMaterial()->color, car.script->bodyColor);
                ExpectColor(glass->SharedMaterial()->color, {0.1f, 0.1f, 0.1f, 0.1f});
                EXPECT_NE(body->SharedMaterial()->mainTexture, nullptr) << "the reflection that scrolls";
                EXPECT_NE(body->SharedMaterial()->detailTexture, nullptr) << "the low-quality look";
                EXPECT_EQ(body->mesh->uv1.size(), body->mesh->positions.size());
                continue;
            }
            for (const char* name : {"brake_lights", "signals_left", "signals_right"}) {
                engine::MeshRenderer* lamp = car.Renderer(name);
                ASSERT_NE(lamp, nullptr) << name;
                EXPECT_FALSE(lamp->Object().ActiveSelf()) << name << " off at spawn";
                // Lamps glow: the sun does not shade them.
                const engine::ShaderRole role = lamp->SharedMaterial()->shader;
                EXPECT_TRUE(role == engine::ShaderRole::Unlit || role == engine::ShaderRole::Additive) << name;
            }
            const engine::Color red = car.Renderer("brake_lights")->SharedMaterial()->color;
            EXPECT_GT(red.r, 0.8f);
            EXPECT_LT(red.g, 0.3f);
            EXPECT_LT(red.b, 0.3f);
            for (const char* name : {"signals_left", "signals_right"}) {
                const engine::Color amber = car.Renderer(name)->SharedMaterial()->color;
                EXPECT_GT(amber.r, 0.8f);
                EXPECT_GT(amber.g, 0.4f);
                EXPECT_LT(amber.g, 0.8f);
                EXPECT_LT(amber.b, 0.3f);
            }
        }
    }
}

TEST(CarTemplates, TrafficLightsItsBrakeLightsAndBlinksItsIndicators) {
    LookWorld world;
    const TemplateCar car = SpawnTemplate(world, TrafficCarTemplates().front(), WehicleType::TRAFFIC);
    engine::SceneObject* brake = car.Child("brake_lights");
    engine::SceneObject* left = car.Child("signals_left");
    engine::SceneObject* right = car.Child("signals_right");
    world.Frames(2);
    EXPECT_FALSE(brake->ActiveSelf());
    car.script->SetTargetSpeed(25);
    world.Frames(2);
    EXPECT_TRUE(brake->ActiveSelf());
    // The crash blink uses the same lamps.
    car.script->StartRoutine(car.script->HazardLights());
    // Checked halfway through each half second.
    world.Seconds(0.26f);
    for (bool on : {true, false, true}) {
        EXPECT_EQ(left->ActiveSelf(), on);
        EXPECT_EQ(right->ActiveSelf(), on);
        world.Seconds(0.5f);
    }
}

TEST(CarTemplates, ThePlayersCarGetsItsWheelsAndRimColour) {
    const char* const lod2[4] = {"Wheel_Back_L_LOD2", "Wheel_Back_R_LOD2", "Wheel_L_LOD2", "Wheel_R_LOD2"};
    LookWorld world;
    world.x->carSelected = 0;
    world.x->playerCars[0].colorRims = {0.9f, 0.1f, 0.1f, 1};
    const TemplateCar car = SpawnTemplate(world, PlayerCarTemplates().front(), WehicleType::PLAYER);
    ExpectWheelsSetUp(car, lod2);
    ExpectColor(car.Renderer("Wheel_Back_L_LOD2")->SharedMaterial()->color, {0.9f, 0.1f, 0.1f, 1});
}

// ---- Traffic car component ----

TEST(TrafficCar, KeepsItsOwnCopyOfTheBodyMaterial) {
    engine::Scene scene;
    scene.GetLog().SetEcho(false);
    auto shared = PartMaterial(kShared);
    auto build = [&](const char* name) {
        engine::SceneObject* o = scene.CreateObject(name);
        o->AddComponent<engine::RigidBody>();
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = PartMesh();
        r->SetSharedMaterial(shared);
        return o->AddComponent<TrafficCar>();
    };
    TrafficCar* a = build("a");
    TrafficCar* b = build("b");
    EXPECT_EQ(a->RB, a->Object().GetComponent<engine::RigidBody>());
    ASSERT_NE(a->BodyMaterial(), nullptr);
    EXPECT_NE(a->BodyMaterial(), shared.get());
    EXPECT_NE(a->BodyMaterial(), b->BodyMaterial());
    EXPECT_EQ(a->Object().GetComponent<engine::MeshRenderer>()->SharedMaterial().get(), a->BodyMaterial());
    EXPECT_EQ(a->BodyMaterial()->mainTexture, shared->mainTexture) << "a copy of everything, not a blank";
    a->BodyMaterial()->color = kRed;
    ExpectColor(b->BodyMaterial()->color, kShared);
    ExpectColor(shared->color, kShared);
    EXPECT_EQ(a->type, 1);
}

}  // namespace
