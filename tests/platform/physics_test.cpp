// Physics: the rules of platform/physics.h checked through a scene, the way
// the game uses them: forces and drag, contacts and their normals, triggers
// that travel with a car, the layer matrix (also switched while touching),
// ray casts, callbacks that switch things off, freezes and kinematic moves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"

using engine::BoxCollider;
using engine::Component;
using engine::Contact;
using engine::ForceMode;
using engine::Handle;
using engine::LayerMask;
using engine::Quat;
using engine::RigidBody;
using engine::Scene;
using engine::SceneObject;
using engine::Vec3;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One callback as a receiver heard it.
struct Heard {
    std::string receiver;  // name of the object whose component heard it
    std::string what;      // enter, stay, exit, trigger-enter, trigger-exit
    std::string other;     // name of the other collider's object
    Vec3 normal;
    Vec3 relativeVelocity;
    std::size_t points = 0;
    BoxCollider* collider = nullptr;  // the receiver's collider (contacts only)
};
using Log = std::vector<Heard>;

// Writes every contact and trigger callback into a log the test owns, so
// the log outlives destroyed objects. `onEnter` lets a test act from inside
// the callback.
class Listener : public Component {
public:
    explicit Listener(Log& log) : log_(log) {}
    std::function<void(const Contact&)> onEnter;

    void OnContactEnter(const Contact& c) override {
        Note("enter", c);
        if (onEnter) onEnter(c);
    }
    void OnContactStay(const Contact& c) override { Note("stay", c); }
    void OnContactExit(const Contact& c) override { Note("exit", c); }
    void OnTriggerEnter(BoxCollider& other) override {
        log_.push_back({Object().Name(), "trigger-enter", other.Object().Name(), Vec3{}, Vec3{}, 0, nullptr});
    }
    void OnTriggerExit(BoxCollider& other) override {
        log_.push_back({Object().Name(), "trigger-exit", other.Object().Name(), Vec3{}, Vec3{}, 0, nullptr});
    }

private:
    void Note(const char* what, const Contact& c) {
        EXPECT_EQ(c.otherObject, &c.otherCollider->Object());
        log_.push_back({Object().Name(), what, c.otherObject->Name(), c.Normal(), c.relativeVelocity, c.points.size(),
                        c.collider});
    }
    Log& log_;
};

// What one receiver heard, as "enter stay stay exit"; stays are folded into
// "stay*" so the tests do not depend on the exact number of touching steps.
std::string Story(const Log& log, const std::string& receiver) {
    std::string out;
    std::string last;
    for (const Heard& h : log) {
        if (h.receiver != receiver) continue;
        if (h.what == "stay" && last == "stay") continue;
        if (!out.empty()) out += ' ';
        out += h.what == "stay" ? "stay*" : h.what;
        last = h.what;
    }
    return out;
}

std::size_t Count(const Log& log, const std::string& receiver, const std::string& what) {
    std::size_t n = 0;
    for (const Heard& h : log) n += h.receiver == receiver && h.what == what;
    return n;
}

const Heard* First(const Log& log, const std::string& receiver, const std::string& what) {
    for (const Heard& h : log)
        if (h.receiver == receiver && h.what == what) return &h;
    return nullptr;
}

enum class Kind { Static, Dynamic, Kinematic };

class Physics : public ::testing::Test {
protected:
    Scene scene;
    Log log;

    // A box collider on a new object, with a body unless static, and a listener.
    SceneObject* Box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, Kind kind = Kind::Dynamic,
                     SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        if (parent)
            o->GetTransform().SetLocalPosition(position);
        else
            o->GetTransform().SetPosition(position);
        if (kind != Kind::Static) {
            auto* body = o->AddComponent<RigidBody>();
            body->angularDrag = 0;
            body->isKinematic = kind == Kind::Kinematic;
        }
        o->AddComponent<BoxCollider>()->size = size;
        o->AddComponent<Listener>(log);
        return o;
    }
    static RigidBody& Body(SceneObject* o) { return *o->GetComponent<RigidBody>(); }
    static BoxCollider& Collider(SceneObject* o) { return *o->GetComponent<BoxCollider>(); }

    // Frames of exactly one physics step each.
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) scene.RunFrame(scene.GetTime().PhysicsStep());
    }
};

// ---- Forces and drag ----

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float step;
    Vec3 input;
    Vec3 expectedVelocity;  // after one step, from rest
};

TEST_F(Physics, ForceModesChangeTheVelocityAsDocumented) {
    const ForceCase cases[] = {
        {"force", ForceMode::Force, 2, 0.02f, {10, 0, 0}, {0.1f, 0, 0}},                 // F × step / mass
        {"heavy car push", ForceMode::Force, 1000, 0.01f, {0, 0, 5e5f}, {0, 0, 5}},      // 5e5 × 0.01 / 1000
        {"acceleration", ForceMode::Acceleration, 4, 0.02f, {0, 3, 0}, {0, 0.06f, 0}},   // a × step
        {"impulse", ForceMode::Impulse, 2, 0.02f, {0, 0, 6}, {0, 0, 3}},                 // J / mass
        {"velocity change", ForceMode::VelocityChange, 7, 0.02f, {1, 2, 3}, {1, 2, 3}},  // Δv
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene.GetTime().SetPhysicsStep(c.step);
        SceneObject* o = Box(c.name, {0, 100, 0});
        Body(o).mass = c.mass;
        Steps();  // registered and at rest
        Body(o).AddForce(c.input, c.mode);
        Steps();
        ExpectNear(Body(o).Velocity(), c.expectedVelocity, 1e-4f);
        // Nothing is left over for the step after.
        Steps();
        ExpectNear(Body(o).Velocity(), c.expectedVelocity, 1e-4f);
        scene.DestroyImmediate(o);
    }
}

TEST_F(Physics, ForcesAddUpUntilTheStep) {
    SceneObject* o = Box("car", {});
    Body(o).mass = 2;
    Body(o).AddForce({10, 0, 0});
    Body(o).AddForce({10, 0, 4});
    Steps();
    ExpectNear(Body(o).Velocity(), {0.2f, 0, 0.04f}, 1e-5f);
}

TEST_F(Physics, DragDividesTheVelocityEveryStep) {
    struct Case {
        float drag;
        int steps;
    };
    const Case cases[] = {{0, 5}, {0.5f, 1}, {0.5f, 25}, {2, 10}, {5, 50}};
    const float dt = 0.02f;
    for (const Case& c : cases) {
        SCOPED_TRACE("drag " + std::to_string(c.drag) + " over " + std::to_string(c.steps) + " steps");
        SceneObject* o = Box("slider", {0, 0, 0});
        RigidBody& b = Body(o);
        b.drag = c.drag;
        b.angularDrag = c.drag;
        b.SetVelocity({0, 0, 10});
        b.SetAngularVelocity({0, 3, 0});
        Steps(c.steps);
        const float factor = 1.0f / (1.0f + c.drag * dt);
        // The position moves with the velocity after each step's drag.
        double z = 0;
        for (int k = 1; k <= c.steps; ++k) z += 10.0 * std::pow(factor, k) * dt;
        EXPECT_NEAR(b.Velocity().z, 10 * std::pow(factor, c.steps), 1e-4);
        EXPECT_NEAR(b.AngularVelocity().y, 3 * std::pow(factor, c.steps), 1e-4);
        EXPECT_NEAR(o->GetTransform().Position().z, z, 1e-4);
        scene.DestroyImmediate(o);
    }
}

TEST_F(Physics, GravityOnlyForBodiesThatUseIt) {
    SceneObject* floating = Box("floating", {0, 10, 0});
    SceneObject* falling = Box("falling", {5, 10, 0});
    Body(falling).useGravity = true;
    Steps(10);
    ExpectNear(Body(floating).Velocity(), {});
    EXPECT_FLOAT_EQ(floating->GetTransform().Position().y, 10);
    EXPECT_NEAR(Body(falling).Velocity().y, -9.81f * 0.02f * 10, 1e-4);
}

TEST_F(Physics, ForceAtAPointTurnsTheBodyAboutItsCentreOfMass) {
    // A car-sized box whose collider sits above and ahead of the object's pivot.
    SceneObject* car = Box("car", {0, 0, 0}, {2, 1.5f, 4});
    Collider(car).center = {0, 0.75f, 0.5f};
    RigidBody& b = Body(car);
    b.mass = 3;
    b.constraints = engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ;
    Steps();
    ExpectNear(b.WorldCenterOfMass(), {0, 0.75f, 0.5f});
    // Push sideways at the front bumper: the car moves right and turns.
    const float force = 30;
    b.AddForceAtPosition({force, 0, 0}, b.WorldCenterOfMass() + Vec3{0, 0, 2});
    Steps();
    const float inertiaY = 3 * (2 * 2 + 4 * 4) / 12.0f;
    EXPECT_NEAR(b.Velocity().x, force * 0.02f / 3, 1e-5);
    // Torque (0,0,2) × (F,0,0) = (0, 2F, 0).
    EXPECT_NEAR(b.AngularVelocity().y, 2 * force * 0.02f / inertiaY, 1e-5);
    EXPECT_NEAR(b.AngularVelocity().x, 0, 1e-6);
    EXPECT_NEAR(b.AngularVelocity().z, 0, 1e-6);
}

// ---- Contacts ----

TEST_F(Physics, ContactEntersStaysAndExitsWithNormalsTowardEachReceiver) {
    SceneObject* left = Box("left", {-2, 0, 0});
    SceneObject* right = Box("right", {2, 0, 0});
    // Drive them into each other for a while, then apart.
    for (int i = 0; i < 60; ++i) {
        Body(left).SetVelocity({3, 0, 0});
        Body(right).SetVelocity({-3, 0, 0});
        Steps();
    }
    for (int i = 0; i < 30; ++i) {
        Body(left).SetVelocity({-3, 0, 0});
        Body(right).SetVelocity({3, 0, 0});
        Steps();
    }
    EXPECT_EQ(Story(log, "left"), "enter stay* exit");
    EXPECT_EQ(Story(log, "right"), "enter stay* exit");
    EXPECT_EQ(Count(log, "left", "stay"), Count(log, "right", "stay"));

    for (const char* what : {"enter", "stay"}) {
        SCOPED_TRACE(what);
        const Heard* l = First(log, "left", what);
        const Heard* r = First(log, "right", what);
        ASSERT_TRUE(l && r);
        EXPECT_EQ(l->other, "right");
        EXPECT_EQ(r->other, "left");
        EXPECT_GE(l->points, 1u);
        EXPECT_EQ(l->collider, &Collider(left));
        // From the other object toward the receiver.
        EXPECT_LT(l->normal.x, -0.99f);
        EXPECT_GT(r->normal.x, 0.99f);
    }
    // The approach speed, before the step resolved it: left moved at +3,
    // right at -3.
    EXPECT_NEAR(First(log, "left", "enter")->relativeVelocity.x, 6, 1e-3);
    EXPECT_NEAR(First(log, "right", "enter")->relativeVelocity.x, -6, 1e-3);
    EXPECT_EQ(First(log, "left", "exit")->points, 0u);
}

TEST_F(Physics, ContactOfAChildColliderReachesTheChildAndTheBodysObject) {
    SceneObject* car = scene.CreateObject("car");
    car->AddComponent<RigidBody>();
    car->AddComponent<Listener>(log);
    SceneObject* hull = Box("hull", {0, 0, 1}, {2, 1.5f, 4}, Kind::Static, car);
    Box("wall", {0, 0, 6}, {10, 3, 1}, Kind::Static);
    for (int i = 0; i < 40; ++i) {
        Body(car).SetVelocity({0, 0, 5});
        Steps();
    }
    EXPECT_EQ(Story(log, "hull"), "enter stay*");
    EXPECT_EQ(Story(log, "car"), "enter stay*");
    EXPECT_EQ(Story(log, "wall"), "enter stay*");
    EXPECT_EQ(First(log, "car", "enter")->collider, &Collider(hull));
    EXPECT_LT(First(log, "car", "enter")->normal.z, -0.99f);
    // The wall stopped the car: its front rests at the wall's face (z = 5.5).
    EXPECT_NEAR(hull->GetTransform().Position().z + 2, 5.5f, 0.05f);
}

TEST_F(Physics, WhoTouchesWhom) {
    struct Case {
        const char* name;
        Kind a;
        bool aTrigger;
        Kind b;
        bool bTrigger;
        const char* story;  // what a hears
    };
    const Case cases[] = {
        {"moving on static", Kind::Dynamic, false, Kind::Static, false, "enter stay*"},
        {"moving on moving", Kind::Dynamic, false, Kind::Dynamic, false, "enter stay*"},
        {"moving on kinematic", Kind::Dynamic, false, Kind::Kinematic, false, "enter stay*"},
        {"kinematic on static", Kind::Kinematic, false, Kind::Static, false, ""},
        {"kinematic on kinematic", Kind::Kinematic, false, Kind::Kinematic, false, ""},
        {"kinematic through static trigger", Kind::Kinematic, false, Kind::Static, true, "trigger-enter"},
        {"static trigger on static", Kind::Static, true, Kind::Static, false, ""},
        {"moving trigger on moving trigger", Kind::Dynamic, true, Kind::Dynamic, true, "trigger-enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Slightly overlapping, and a keeps pressing into b.
        SceneObject* a = Box("a", {0, 0, 0}, {1, 1, 1}, c.a);
        SceneObject* b = Box("b", {0.95f, 0, 0}, {1, 1, 1}, c.b);
        Collider(a).isTrigger = c.aTrigger;
        Collider(b).isTrigger = c.bTrigger;
        for (int i = 1; i <= 3; ++i) {
            if (c.a == Kind::Dynamic) Body(a).SetVelocity({1, 0, 0});
            if (c.a == Kind::Kinematic) Body(a).MovePosition({0.02f * i, 0, 0});
            Steps();
        }
        EXPECT_EQ(Story(log, "a"), c.story);
        EXPECT_EQ(Story(log, "b"), c.story);
        scene.DestroyImmediate(a);
        scene.DestroyImmediate(b);
    }
}

// ---- Triggers ----

TEST_F(Physics, TriggerOnAMovingCarEntersAndExitsAStaticBox) {
    // Child from the start, or a static trigger put under the car at run
    // time (the way the game hands the overtaking volume to the player's car).
    for (bool reparented : {false, true}) {
        SCOPED_TRACE(reparented ? "re-parented at run time" : "child from the start");
        log.clear();
        SceneObject* car = Box("car", {0, 0, -10}, {2, 1.5f, 4});
        SceneObject* sensor = reparented ? Box("sensor", {0, 0, 40}, {1, 1, 1}, Kind::Static)
                                         : Box("sensor", {5, 0, 0}, {1, 1, 1}, Kind::Static, car);
        Collider(sensor).isTrigger = true;
        SceneObject* post = Box("post", {5, 0, 0}, {1, 1, 1}, Kind::Static);
        Body(car).SetVelocity({0, 0, 10});
        Steps();
        if (reparented) {
            sensor->SetParent(car, false);
            sensor->GetTransform().SetLocalPosition({5, 0, 0});
        }
        Steps(99);
        EXPECT_EQ(Story(log, "sensor"), "trigger-enter trigger-exit");
        EXPECT_EQ(Story(log, "post"), "trigger-enter trigger-exit");
        EXPECT_EQ(Story(log, "car"), "trigger-enter trigger-exit");  // the body's object hears its child's trigger
        EXPECT_EQ(First(log, "post", "trigger-enter")->other, "sensor");
        // Triggers never push.
        ExpectNear(Body(car).Velocity(), {0, 0, 10}, 1e-5f);
        EXPECT_NEAR(car->GetTransform().Position().z, 10, 1e-3);
        ExpectNear(sensor->GetTransform().Position(), {5, 0, 10}, 1e-3f);
        scene.DestroyImmediate(car);
        scene.DestroyImmediate(post);
    }
}

// ---- Layers ----

TEST_F(Physics, LayersKeptApartNeverTouch) {
    struct Case {
        const char* name;
        int layerA, layerB;
        bool aTrigger;
        bool touch;
    };
    const Case cases[] = {
        {"default layers", 0, 0, false, true},
        {"pair switched off", 8, 9, false, false},
        {"other pairs still collide", 8, 10, false, true},
        {"a layer kept from itself", 9, 9, false, false},
        {"a trigger on a layer kept apart", 8, 9, true, false},
    };
    scene.Physics().SetLayerCollision(8, 9, false);
    scene.Physics().SetLayerCollision(9, 9, false);
    EXPECT_FALSE(scene.Physics().LayersCollide(9, 8));
    EXPECT_TRUE(scene.Physics().LayersCollide(8, 8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        SceneObject* a = Box("a", {-2, 0, 0});
        SceneObject* b = Box("b", {2, 0, 0});
        a->SetLayer(c.layerA);
        b->SetLayer(c.layerB);
        Collider(a).isTrigger = c.aTrigger;
        for (int i = 0; i < 60; ++i) {
            Body(a).SetVelocity({3, 0, 0});
            Body(b).SetVelocity({-3, 0, 0});
            Steps();
        }
        EXPECT_EQ(log.empty(), !c.touch);
        // Boxes kept apart pass through each other.
        EXPECT_EQ(a->GetTransform().Position().x > b->GetTransform().Position().x, !c.touch || c.aTrigger);
        scene.DestroyImmediate(a);
        scene.DestroyImmediate(b);
    }
}

TEST_F(Physics, ALayerSwitchedWhileTouchingPartsAtTheNextStep) {
    const int flicker = 12;
    scene.Physics().SetLayerCollision(0, flicker, false);
    SceneObject* player = Box("player", {0, 0, 0});
    Box("traffic", {0, 0, 1.5f}, {1, 1, 2}, Kind::Static);
    auto press = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            Body(player).SetVelocity({0, 0, 2});
            Steps();
        }
    };
    press(10);
    ASSERT_EQ(Story(log, "player"), "enter stay*");
    const std::size_t before = log.size();

    player->SetLayer(flicker);
    press(1);
    // One exit each, no stay, and no more pushing.
    ASSERT_EQ(log.size(), before + 2);
    EXPECT_EQ(log[before].what, "exit");
    EXPECT_EQ(log[before + 1].what, "exit");
    press(5);
    EXPECT_EQ(log.size(), before + 2);
    EXPECT_NEAR(Body(player).Velocity().z, 2, 1e-5);

    // Back on its layer while still overlapping: touching again.
    player->SetLayer(0);
    press(1);
    EXPECT_EQ(log.back().what, "enter");
}

// ---- Ray casts ----

TEST_F(Physics, RaycastReturnsTheNearestHitAndSkipsTriggersAndMaskedLayers) {
    const int hidden = 5;
    const int sensors = 6;
    Box("near", {0, 0, 5}, {1, 1, 1}, Kind::Static);
    Box("far", {0, 0, 10}, {1, 1, 1}, Kind::Static);
    SceneObject* trigger = Box("trigger", {0, 0, 2}, {1, 1, 1}, Kind::Static);
    Collider(trigger).isTrigger = true;
    trigger->SetLayer(sensors);
    Box("masked", {0, 0, 3}, {1, 1, 1}, Kind::Static)->SetLayer(hidden);
    SceneObject* turned = Box("turned", {10, 0, 0}, {1, 1, 1}, Kind::Static);
    turned->GetTransform().SetRotation(Quat::Euler(0, 45, 0));
    SceneObject* big = Box("big", {0, 0, -10}, {1, 1, 1}, Kind::Static);
    big->GetTransform().SetLocalScale({4, 4, 4});
    // A car with its collider on a child, moved by physics.
    SceneObject* car = scene.CreateObject("car");
    car->GetTransform().SetPosition({-10, 0, 0});
    car->AddComponent<RigidBody>();
    Box("car-hull", {0, 0, 0}, {2, 1, 4}, Kind::Static, car);
    Body(car).SetVelocity({0, 0, 10});
    Steps(10);  // the car is now at z = 2

    const LayerMask all = engine::kAllLayers;
    const LayerMask noHidden = all & ~(1u << hidden);
    const float half = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        LayerMask mask;
        const char* hit;  // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    const Case cases[] = {
        {"nearest of several", {0, 0, 0}, {0, 0, 1}, 100, all, "masked", 2.5f, {0, 0, -1}},
        {"masked layer skipped", {0, 0, 0}, {0, 0, 1}, 100, noHidden, "near", 4.5f, {0, 0, -1}},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4, noHidden, nullptr, 0, {}},
        {"only triggers in the mask", {0, 0, 0}, {0, 0, 1}, 100, 1u << sensors, nullptr, 0, {}},
        {"from the other side, long direction", {0, 0, 20}, {0, 0, -7}, 100, all, "far", 9.5f, {0, 0, 1}},
        {"starting inside a box", {0, 0, 5}, {0, 0, 1}, 100, noHidden, "far", 4.5f, {0, 0, -1}},
        {"rotated box", {0, 0, 0.1f}, {1, 0, 0}, 100, all, "turned", 10 - half + 0.1f, {-half, 0, half}},
        {"scaled box", {0, 0, 0}, {0, 0, -1}, 100, all, "big", 8, {0, 0, 1}},
        {"child of a moving body", {-10, 5, 2}, {0, -1, 0}, 100, all, "car-hull", 4.5f, {0, 1, 0}},
        {"missing everything", {0, 0, 0}, {0, 1, 0}, 100, all, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = scene.Physics().Raycast(c.origin, c.direction, c.maxDistance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(hit) << "hit " << hit->collider->Object().Name();
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->Object().Name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4);
        ExpectNear(hit->point, c.origin + c.direction.Normalized() * c.distance);
        ExpectNear(hit->normal, c.normal);
    }
}

TEST_F(Physics, RaycastSeesWhatTheGameMovedAtOnce) {
    SceneObject* wall = Box("wall", {0, 0, 50}, {10, 10, 1}, Kind::Static);
    SceneObject* car = Box("car", {0, 0, 80});
    Steps();
    wall->GetTransform().SetPosition({0, 0, 20});
    car->GetTransform().SetPosition({0, 0, 10});
    auto hit = scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &Collider(car));
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4);
    car->SetActive(false);
    hit = scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &Collider(wall));
    EXPECT_NEAR(hit->distance, 19.5f, 1e-4);
    // A size written straight into the field counts too.
    Collider(wall).size = {10, 10, 3};
    hit = scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 18.5f, 1e-4);
}

TEST_F(Physics, ACollidersPlaceInTheTreeDecidesWhatItMovesWith) {
    SceneObject* car = scene.CreateObject("car");
    car->AddComponent<RigidBody>()->SetVelocity({0, 0, 10});
    SceneObject* hull = Box("hull", {0, 0, 0}, {1, 1, 1}, Kind::Static, car);
    auto hullAt = [&](float z) {
        auto hit = scene.Physics().Raycast({0, 5, z}, {0, -1, 0}, 10);
        return hit && hit->collider == &Collider(hull);
    };
    Steps(5);
    EXPECT_NEAR(hull->GetTransform().Position().z, 1, 1e-4);
    // Taken off the car it stays where it was, a static box.
    hull->SetParent(nullptr);
    Steps(5);
    EXPECT_NEAR(car->GetTransform().Position().z, 2, 1e-4);
    EXPECT_TRUE(hullAt(1));
    EXPECT_FALSE(hullAt(2));
    // Put back, it travels with the car again, one unit behind it.
    hull->SetParent(car);
    Steps(5);
    EXPECT_NEAR(car->GetTransform().Position().z, 3, 1e-4);
    EXPECT_TRUE(hullAt(2));
    EXPECT_FALSE(hullAt(1));
}

// ---- Switching things off while they touch ----

TEST_F(Physics, SwitchingOffMidContactSendsNoExit) {
    enum class Way { DisableCollider, Deactivate, Destroy };
    struct Case {
        const char* name;
        Way way;
        bool fromCallback;  // inside the first enter callback, else between frames
    };
    const Case cases[] = {
        {"collider disabled", Way::DisableCollider, false},
        {"object deactivated", Way::Deactivate, false},
        {"object destroyed", Way::Destroy, false},
        {"collider disabled in its enter callback", Way::DisableCollider, true},
        {"object deactivated in its enter callback", Way::Deactivate, true},
        {"object destroyed in its enter callback", Way::Destroy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The car is created first, so it hears of each contact first.
        SceneObject* car = Box("car", {0, 0, 0});
        SceneObject* wall = Box("wall", {0, 0, 1.05f}, {4, 4, 1}, Kind::Static);
        auto act = [&, car] {
            switch (c.way) {
                case Way::DisableCollider: Collider(car).SetEnabled(false); break;
                case Way::Deactivate: car->SetActive(false); break;
                case Way::Destroy: scene.Destroy(car); break;
            }
        };
        if (c.fromCallback) car->GetComponent<Listener>()->onEnter = [&](const Contact&) { act(); };
        Handle<SceneObject> carHandle(car);
        for (int i = 0; i < 5; ++i) {
            if (carHandle) Body(car).SetVelocity({0, 0, 2});
            Steps();
        }
        if (!c.fromCallback) {
            ASSERT_EQ(Story(log, "car"), "enter stay*");
            act();
        }
        Steps(20);
        EXPECT_EQ(Count(log, "car", "exit"), 0u);
        EXPECT_EQ(Count(log, "wall", "exit"), 0u);
        if (c.fromCallback && c.way != Way::Destroy) {
            // Switched off before the wall's turn: the wall never heard of it.
            EXPECT_EQ(Story(log, "car"), "enter");
            EXPECT_EQ(Story(log, "wall"), "");
        }
        if (carHandle) scene.DestroyImmediate(car);
        scene.DestroyImmediate(wall);
    }
}

TEST_F(Physics, ASwitchedOffColliderTouchesAgainWhenSwitchedOn) {
    SceneObject* car = Box("car", {0, 0, 0});
    Box("wall", {0, 0, 0.95f}, {4, 4, 1}, Kind::Static);
    auto press = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            Body(car).SetVelocity({0, 0, 0.5f});
            Steps();
        }
    };
    press(3);
    Collider(car).SetEnabled(false);
    press(3);
    Collider(car).SetEnabled(true);
    press(3);
    EXPECT_EQ(Story(log, "car"), "enter stay* enter stay*");
    EXPECT_EQ(Story(log, "wall"), "enter stay* enter stay*");
}

// ---- Freezes, kinematic moves, teleports, sleep ----

TEST_F(Physics, FreezesKeepTheCarOnTheRoadWithOnlyYawFree) {
    SceneObject* car = Box("car", {0, 0.5f, 0}, {2, 1.5f, 4});
    Body(car).constraints = engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ;
    Body(car).mass = 2;
    // A box that comes down on the car's front corner at an angle.
    SceneObject* rock = Box("rock", {0.8f, 2.5f, -4}, {1, 1, 1});
    Body(rock).SetVelocity({0, -3, 8});
    Steps(40);
    ASSERT_NE(First(log, "car", "enter"), nullptr);
    const Vec3 euler = car->GetTransform().EulerAngles();
    EXPECT_NEAR(car->GetTransform().Position().y, 0.5f, 1e-5);
    EXPECT_NEAR(std::fmod(euler.x + 180, 360) - 180, 0, 1e-3);
    EXPECT_NEAR(std::fmod(euler.z + 180, 360) - 180, 0, 1e-3);
    EXPECT_NEAR(Body(car).Velocity().y, 0, 1e-6);
    // It was pushed: along the road and around its vertical axis.
    EXPECT_GT(Body(car).Velocity().z, 0.1f);
    EXPECT_GT(std::fabs(Body(car).AngularVelocity().y), 1e-3f);
}

TEST_F(Physics, KinematicMovesReachTheirTargetAndPushOthers) {
    SceneObject* plough = Box("plough", {0, 0, 0}, {2, 1, 1}, Kind::Kinematic);
    SceneObject* crate = Box("crate", {0, 0, 2}, {1, 1, 1});
    RigidBody& k = Body(plough);
    for (int i = 1; i <= 30; ++i) {
        k.MovePosition({0, 0, 0.1f * i});
        k.MoveRotation(Quat::Euler(0, 0.5f * i, 0));
        Steps();
        ASSERT_NEAR(plough->GetTransform().Position().z, 0.1f * i, 1e-5) << "step " << i;
    }
    EXPECT_NEAR(k.Velocity().z, 0.1f / 0.02f, 1e-3);
    EXPECT_NEAR(plough->GetTransform().EulerAngles().y, 15, 1e-3);
    // The crate was hit and pushed ahead (it may fly off and part).
    EXPECT_EQ(Story(log, "crate").rfind("enter stay*", 0), 0u);
    EXPECT_GT(crate->GetTransform().Position().z, 0.1f * 30 + 1);
    // Without a target it stays put.
    Steps(3);
    EXPECT_NEAR(plough->GetTransform().Position().z, 3, 1e-5);
    ExpectNear(k.Velocity(), {});
}

TEST_F(Physics, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    SceneObject* car = Box("car", {0, 0, 0});
    Body(car).SetVelocity({0, 0, 10});
    Steps(5);
    EXPECT_NEAR(car->GetTransform().Position().z, 1, 1e-4);
    car->GetTransform().SetPosition({3, 0, 100});
    Steps();
    ExpectNear(car->GetTransform().Position(), {3, 0, 100.2f});
    ExpectNear(Body(car).Velocity(), {0, 0, 10});
}

TEST_F(Physics, SleepStopsTheBodyUntilSomethingWakesIt) {
    struct Case {
        const char* name;
        std::function<void(RigidBody&)> wake;
    };
    const Case cases[] = {
        {"force", [](RigidBody& b) { b.AddForce({0, 0, 50}); }},
        {"velocity", [](RigidBody& b) { b.SetVelocity({0, 0, 1}); }},
        {"wake up", [](RigidBody& b) {
             b.WakeUp();
             b.SetVelocity({0, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* car = Box("car", {0, 0, 0});
        RigidBody& b = Body(car);
        b.SetVelocity({0, 0, 3});
        Steps();
        b.Sleep();
        EXPECT_TRUE(b.IsSleeping());
        ExpectNear(b.Velocity(), {});
        const float z = car->GetTransform().Position().z;
        Steps(10);
        EXPECT_TRUE(b.IsSleeping());
        EXPECT_FLOAT_EQ(car->GetTransform().Position().z, z);
        c.wake(b);
        Steps();
        EXPECT_FALSE(b.IsSleeping());
        EXPECT_GT(car->GetTransform().Position().z, z);
        scene.DestroyImmediate(car);
    }
}

TEST_F(Physics, ABodyAtRestFallsAsleepByItself) {
    SceneObject* crate = Box("crate", {0, 0, 0});
    Steps(200);  // four seconds at rest
    EXPECT_TRUE(Body(crate).IsSleeping());
    // A body kept moving never does.
    SceneObject* car = Box("car", {5, 0, 0});
    Body(car).SetVelocity({0, 0, 1});
    Steps(200);
    EXPECT_FALSE(Body(car).IsSleeping());
}

// ---- Crowds: most bodies touch nothing ----

// The step hands the solver only the bodies that touch something, in
// batches once there are many contacts; the others keep their velocity bit
// for bit and move by it. However many pairs collide, every one is
// resolved, and the cars around them go on undisturbed.
TEST_F(Physics, EveryCollidingPairOfACrowdIsResolvedAndTheRestDriveOnUntouched) {
    struct Case {
        const char* name;
        int pairs;
    };
    const Case cases[] = {{"one pair", 1}, {"more pairs than one batch holds", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SceneObject*> made;
        std::vector<std::pair<SceneObject*, SceneObject*>> pairs;
        std::vector<SceneObject*> loners;
        for (int i = 0; i < c.pairs; ++i) {
            const float x = 3.0f * static_cast<float>(i);
            SceneObject* a = Box("a", {x, 0, -1.5f});
            SceneObject* b = Box("b", {x, 0, 1.5f});
            Body(a).SetVelocity({0, 0, 5});
            Body(b).SetVelocity({0, 0, -5});
            pairs.emplace_back(a, b);
            // A car in the same lane far ahead, and one with a speed that
            // is not a round number.
            SceneObject* ahead = Box("ahead", {x, 0, 40});
            Body(ahead).SetVelocity({0, 0, 5});
            SceneObject* odd = Box("odd", {x, 0, -40});
            Body(odd).SetVelocity({-0.0f, 0, 7.3f});
            loners.push_back(ahead);
            loners.push_back(odd);
            made.insert(made.end(), {a, b, ahead, odd});
        }
        std::vector<float> startZ;
        for (SceneObject* o : loners) startZ.push_back(o->GetTransform().Position().z);
        const int steps = 60;
        Steps(steps);
        for (auto [a, b] : pairs) {
            const float gap = b->GetTransform().Position().z - a->GetTransform().Position().z;
            EXPECT_GT(gap, 0.9f) << "the pair at x " << a->GetTransform().Position().x << " went through each other";
            EXPECT_LT(gap, 1.2f);
            EXPECT_LT(std::fabs(Body(a).Velocity().z), 0.5f);
            EXPECT_LT(std::fabs(Body(b).Velocity().z), 0.5f);
        }
        const float dt = scene.GetTime().PhysicsStep();
        for (std::size_t i = 0; i < loners.size(); ++i) {
            const RigidBody& body = Body(loners[i]);
            const float speed = i % 2 == 0 ? 5.0f : 7.3f;
            EXPECT_EQ(body.Velocity().z, speed);
            EXPECT_EQ(body.Velocity().x, 0.0f);
            EXPECT_NEAR(loners[i]->GetTransform().Position().z, startZ[i] + speed * dt * steps, 1e-3f);
        }
        for (SceneObject* o : made) scene.DestroyImmediate(o);
        log.clear();
    }
}

}  // namespace
