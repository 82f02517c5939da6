// Scene objects, components, handles, templates and the lifecycle order.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "probe.h"

using engine::Component;
using engine::Handle;
using engine::Quat;
using engine::Scene;
using engine::SceneObject;
using engine::Template;
using engine::Vec3;
using enginetest::Journal;
using enginetest::Only;
using enginetest::Probe;

namespace {

// Checks the scene's object tree, transforms, component lookup, handles, callback order and layer
// names by building small scenes and stepping them by hand. The lifecycle tests attach probes that
// append "name:event" entries to a shared journal, and the whole journal is compared so that both
// order and absence of callbacks count. Creation and enabling are reported as soon as an active
// object gets a component, while destruction is completed by the next frame, so many tests run a
// frame or clear the journal before the part they measure. A journal has to be declared before its
// scene, because tearing down the scene still writes to it.
constexpr double kFrame = 1.0 / 60.0;

// Compares each axis with an absolute tolerance, so large coordinates or angles in degrees may
// need a wider eps. A failure is reported at the lines in here, not at the caller's, and does not
// stop the test.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(SceneObjects, ActiveInHierarchyFollowsEveryAncestor) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b", a);
    SceneObject* c = scene.CreateObject("c", b);
    EXPECT_TRUE(c->ActiveInHierarchy());
    // Switching off an ancestor changes the state in the hierarchy of everything below it but
    // leaves each object's own flag alone, so c still reports ActiveSelf.
    a->SetActive(false);
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
    b->SetActive(false);
    // With a on again, b's own flag still blocks c: every object on the path up to the root must
    // be active.
    a->SetActive(true);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_FALSE(c->ActiveInHierarchy());
    b->SetActive(true);
    EXPECT_TRUE(c->ActiveInHierarchy());
}

TEST(SceneObjects, FindByNameAndChildPath) {
    Scene scene;
    SceneObject* root = scene.CreateObject("root");
    SceneObject* hud = scene.CreateObject("HUD", root);
    SceneObject* hidden = scene.CreateObject("Clock", hud);
    hidden->SetActive(false);
    SceneObject* second = scene.CreateObject("root");
    EXPECT_EQ(scene.Find("root"), root);  // first in creation order
    EXPECT_EQ(root->FindChild("HUD/Clock"), hidden);  // inactive found by path
    EXPECT_EQ(scene.Find("Clock"), nullptr);  // but not by the scene-wide find
    EXPECT_EQ(root->FindChild("HUD/Nope"), nullptr);
    EXPECT_EQ(root->FindChild(""), nullptr);
    // The scene-wide find skips the inactive first root and returns the next object of that name.
    root->SetActive(false);
    EXPECT_EQ(scene.Find("root"), second);
}

TEST(SceneObjects, ChildrenKeepTheirOrderAndReparentingMovesThem) {
    Scene scene;
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    SceneObject* c1 = scene.CreateObject("c1", a);
    SceneObject* c2 = scene.CreateObject("c2", a);
    SceneObject* c3 = scene.CreateObject("c3", a);
    ASSERT_EQ(a->ChildCount(), 3u);
    EXPECT_EQ(a->Child(1), c2);
    // The children after the removed one close the gap, so c3 moves from index 2 to 1.
    c2->SetParent(b);
    EXPECT_EQ(a->ChildCount(), 2u);
    EXPECT_EQ(a->Child(1), c3);
    EXPECT_EQ(c2->Parent(), b);
    EXPECT_EQ(c1->SiblingIndex(), 0);
    // A parent cannot become its own descendant's child.
    a->SetParent(c1);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(SceneObjects, ReparentingKeepsWorldPlacementOrLocalAsAsked) {
    Scene scene;
    SceneObject* p = scene.CreateObject("p");
    p->GetTransform().SetPosition({10, 0, 0});
    p->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    SceneObject* kept = scene.CreateObject("kept");
    kept->GetTransform().SetPosition({1, 2, 3});
    // With true the world position is kept and the local one is recomputed. With false below, the
    // local numbers are kept and the object moves in the world.
    kept->SetParent(p, true);
    ExpectNear(kept->GetTransform().Position(), {1, 2, 3});
    SceneObject* local = scene.CreateObject("local");
    local->GetTransform().SetPosition({0, 0, 1});
    local->SetParent(p, false);
    ExpectNear(local->GetTransform().LocalPosition(), {0, 0, 1});
    // Yaw 90 turns local +z into world +x.
    ExpectNear(local->GetTransform().Position(), {11, 0, 0});
}

TEST(Transforms, WorldValuesFollowTheParentChain) {
    Scene scene;
    SceneObject* p = scene.CreateObject("p");
    SceneObject* c = scene.CreateObject("c", p);
    p->GetTransform().SetLocalScale({2, 2, 2});
    p->GetTransform().SetLocalPosition({0, 1, 0});
    c->GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's scale applies before its offset: (1, 0, 0) * 2 + (0, 1, 0) = (2, 1, 0).
    ExpectNear(c->GetTransform().Position(), {2, 1, 0});
    p->GetTransform().SetLocalRotation(Quat::Euler(0, 90, 0));
    // Yaw 90 turns local +x into world -z, so the scaled offset (2, 0, 0) becomes (0, 0, -2), and
    // adding the parent's position gives (0, 1, -2).
    ExpectNear(c->GetTransform().Position(), {0, 1, -2});
    ExpectNear(c->GetTransform().LossyScale(), {2, 2, 2});
    c->GetTransform().SetPosition({5, 5, 5});
    ExpectNear(c->GetTransform().Position(), {5, 5, 5});
    // Setting a world position stores the matching local one, which must equal the same point
    // taken through the parent's inverse transform, with rotation and scale undone.
    ExpectNear(p->GetTransform().InverseTransformPoint({5, 5, 5}), c->GetTransform().LocalPosition());
}

TEST(Transforms, TranslateAndRotateInBothSpaces) {
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    auto& t = o->GetTransform();
    t.SetRotation(Quat::Euler(0, 90, 0));
    // In Self space the step is turned by the object's own rotation, so +z moves it along world
    // +x. The same step in World space below adds to z directly.
    t.Translate({0, 0, 1}, engine::Space::Self);
    ExpectNear(t.Position(), {1, 0, 0});
    t.Translate({0, 0, 1}, engine::Space::World);
    ExpectNear(t.Position(), {1, 0, 1});
    t.Rotate({0, 90, 0});
    // The turn adds to the existing yaw, 90 + 90 = 180, which makes forward point along -z. The
    // tolerance is wider because the values are in degrees.
    ExpectNear(t.EulerAngles(), {0, 180, 0}, 1e-3f);
    ExpectNear(t.Forward(), {0, 0, -1});
}

TEST(Transforms, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {30, 0, 330}, {89, 10, 0}};
    for (Vec3 e : cases) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        // Compare the rotations, as several angle triples name the same one.
        EXPECT_LT(engine::Angle(Quat::Euler(back), Quat::Euler(e)), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
    // A plain yaw must come back as the same triple, which is stricter than naming the same
    // rotation as in the loop above.
    ExpectNear(Quat::Euler(0, 30, 0).EulerAngles(), {0, 30, 0}, 1e-3f);
}

TEST(Handles, KnowWhenTheirTargetIsDestroyed) {
    Journal j;
    Scene scene;
    SceneObject* o = scene.CreateObject("car");
    Probe* probe = o->AddComponent<Probe>(j, "p");
    Handle<SceneObject> ho(o);
    Handle<Probe> hp(probe);
    // A handle to a subclass converts to a handle to its base and must go empty together with it.
    Handle<Component> hc = hp;
    EXPECT_TRUE(ho);
    // Objects and their components draw ids from one space, so an object and its own component
    // must not share one.
    EXPECT_NE(o->InstanceId(), probe->InstanceId());
    scene.Destroy(o);
    EXPECT_TRUE(ho) << "destruction waits for the end of the frame";
    EXPECT_TRUE(o->IsBeingDestroyed());
    // The object and its component are gone after this frame, so from here on only the handles are
    // asked, not the raw pointers.
    scene.RunFrame(kFrame);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_EQ(ho.Get(), nullptr);
}

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};

TEST(Components, LookupByTypeIncludesSubclassesAndDescendants) {
    Scene scene;
    SceneObject* root = scene.CreateObject("root");
    SceneObject* child = scene.CreateObject("child", root);
    SceneObject* hidden = scene.CreateObject("hidden", root);
    hidden->SetActive(false);
    Derived* d = child->AddComponent<Derived>();
    Other* other = hidden->AddComponent<Other>();
    EXPECT_EQ(root->GetComponent<Base>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), d);
    EXPECT_EQ(child->GetComponent<Base>(), d);
    // Inactive objects are left out of the descendant search unless true is passed, as on the next
    // line.
    EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Other>(true), other);
    EXPECT_EQ(child->GetComponentInParent<Derived>(), d);
    // Just the Derived and the Other: the transform is not counted as a component, and the
    // component on the hidden object is included.
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 2u);
    EXPECT_EQ(scene.FindComponent<Other>(), other) << "an inactive one when nothing active exists";
}

// What a type's list must hold: every component of Components() of that type, in order.
template <class T>
std::vector<T*> TypeTestedOneByOne(const Scene& scene) {
    std::vector<T*> found;
    for (Component* c : scene.Components())
        if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    return found;
}

TEST(Components, EachTypesListFollowsComponentsComingAndGoingAndListsAskedAtDifferentTimes) {
    // A fixed walk of adds, destroys, frames and asks: lists asked rarely
    // (their tested mark far behind) and often must both come out exactly as
    // testing every component's type would, across the end-of-frame sweep.
    Scene scene;
    std::vector<SceneObject*> live;
    // The fixed seed makes every run take the same walk, so a failing step number can be
    // reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few draws, so they are shifted out before
        // the remainder is taken. The multiplication above wraps around, which is well defined for
        // unsigned values.
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        // Of ten actions, four create, two destroy, one runs a frame and three compare lists, so
        // the scene tends to grow. A destroy drawn while live is empty matches no later branch,
        // and the step does nothing.
        const std::uint32_t action = next(10);
        if (action < 4) {
            SceneObject* o = scene.CreateObject("o");
            const std::uint32_t kind = next(3);
            if (kind == 0) o->AddComponent<Base>();
            if (kind == 1) o->AddComponent<Derived>();
            if (kind == 2) o->AddComponent<Other>();
            live.push_back(o);
        } else if (action < 6 && !live.empty()) {
            const std::size_t i = next(static_cast<std::uint32_t>(live.size()));
            scene.Destroy(live[i]);
            // Dropped from live at once so that it is not picked again, although the scene holds
            // the object until a frame sweeps it out. Lists may therefore be compared while
            // destructions are still pending.
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (action == 6) {
            scene.RunFrame(kFrame);
        } else if (action == 7) {
            ASSERT_EQ(scene.ComponentsOf<Base>(), TypeTestedOneByOne<Base>(scene)) << "step " << step;
        } else if (action == 8 && step % 5 == 0) {
            // Action 8 comes up about once in ten steps and only every fifth step counts, so this
            // list is asked about once in 50 steps, with many adds and sweeps in between.
            ASSERT_EQ(scene.ComponentsOf<Other>(), TypeTestedOneByOne<Other>(scene)) << "step " << step;
        } else if (action == 9 && step % 7 == 0) {
            ASSERT_EQ(scene.ComponentsOf<Derived>(), TypeTestedOneByOne<Derived>(scene)) << "step " << step;
        }
    }
    // Sweeps out whatever is still waiting to be destroyed before the three final comparisons.
    scene.RunFrame(kFrame);
    EXPECT_EQ(scene.ComponentsOf<Base>(), TypeTestedOneByOne<Base>(scene));
    EXPECT_EQ(scene.ComponentsOf<Other>(), TypeTestedOneByOne<Other>(scene));
    EXPECT_EQ(scene.ComponentsOf<Derived>(), TypeTestedOneByOne<Derived>(scene));
    // Makes sure that the comparison above was not merely between two empty lists.
    EXPECT_FALSE(scene.ComponentsOf<Other>().empty());
}

// ---- Lifecycle ----

TEST(Lifecycle, CreationWaitsForTheFirstActivationOfAnInactiveTemplate) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    // The component is added while the root is still active, yet the journal stays empty:
    // callbacks wait until the build function has returned, and by then the root is inactive.
    Template pooled{"Car", [&](SceneObject& root) {
                        root.AddComponent<Probe>(j, "car");
                        root.SetActive(false);
                    }};
    SceneObject* car = scene.Instantiate(pooled);
    EXPECT_EQ(car->Name(), "Car(Clone)");
    EXPECT_TRUE(j.empty());
    scene.RunFrame(kFrame);
    EXPECT_TRUE(j.empty()) << "an inactive object gets no callbacks";
    car->SetActive(true);
    EXPECT_EQ(j, (Journal{"car:create", "car:enable"}));
    // Creation is reported once in a component's life, while disable and enable are reported at
    // every change of the active state.
    car->SetActive(false);
    car->SetActive(true);
    EXPECT_EQ(j, (Journal{"car:create", "car:enable", "car:disable", "car:enable"}));
}

TEST(Lifecycle, TemplateFieldsAreSetBeforeTheCreationCallback) {
    struct Authored : Component {
        int speed = 35;  // constructor default, replaced by the template
        int seenAtCreation = 0;
        // Keeps the value found at the time of the callback. It must be the template's 41 and not
        // the default 35, which holds only if the callback runs after the build function has
        // returned.
        void OnCreate() override { seenAtCreation = speed; }
    };
    Scene scene;
    Template t{"Player", [](SceneObject& root) {
                   auto* a = root.AddComponent<Authored>();
                   a->speed = 41;
                   root.GetScene().CreateObject("wheel", &root);
               }};
    // The position given here is applied to the root of the new copy, and the child made by the
    // build function comes with it.
    SceneObject* p = scene.Instantiate(t, Vec3{0, 0, 5}, Quat{});
    EXPECT_EQ(p->GetComponent<Authored>()->seenAtCreation, 41);
    ExpectNear(p->GetTransform().Position(), {0, 0, 5});
    EXPECT_NE(p->FindChild("wheel"), nullptr);
}

TEST(Lifecycle, FrameOrderIsFixed) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    o->AddComponent<Probe>(j, "a");
    o->AddComponent<Probe>(j, "b");
    // Drops the create and enable entries written while the probes were added, so that only the
    // frame's own callbacks are compared.
    j.clear();
    scene.RunFrame(0.02);  // exactly one physics step
    // Each phase finishes for all components, in the order they were added, before the next phase
    // begins. The first-frame callback comes even before the physics step.
    EXPECT_EQ(j, (Journal{"a:first", "b:first", "a:step", "b:step", "a:frame", "b:frame", "a:late", "b:late"}));
}

TEST(Lifecycle, DestructionDisablesThenDestroysChildrenFirst) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    SceneObject* parent = scene.CreateObject("parent");
    SceneObject* child = scene.CreateObject("child", parent);
    parent->AddComponent<Probe>(j, "parent");
    child->AddComponent<Probe>(j, "child");
    scene.RunFrame(kFrame);
    j.clear();
    scene.Destroy(parent);
    scene.Destroy(parent);  // twice is harmless
    scene.RunFrame(kFrame);
    // Destroyed objects are skipped by the frame's passes of that frame.
    EXPECT_EQ(j, (Journal{"parent:disable", "child:disable", "child:destroy", "parent:destroy"}));
    // Destroying the parent removed the child as well, without a call of its own.
    EXPECT_TRUE(scene.Objects().empty());
}

TEST(Lifecycle, DisabledComponentSkipsFramesButStillGetsCreated) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    SceneObject* o = scene.CreateObject("o");
    o->SetActive(false);
    Probe* p = o->AddComponent<Probe>(j, "p");
    // Disabled before the object's first activation, so activation brings the create callback but
    // no enable.
    p->SetEnabled(false);
    o->SetActive(true);
    scene.RunFrame(kFrame);
    EXPECT_EQ(j, (Journal{"p:create"}));
    p->SetEnabled(true);
    scene.RunFrame(kFrame);
    // The first-frame callback was not used up by the frame spent disabled. It waits until the
    // component is enabled and then comes once.
    EXPECT_EQ(Only(j, "first").size(), 1u);
    EXPECT_EQ(Only(j, "frame").size(), 1u);
}

TEST(Lifecycle, ComponentsAddedDuringAFrameWaitForTheNextFrame) {
    struct Spawner : Component {
        Journal* j = nullptr;
        bool done = false;
        void OnFrame() override {
            if (done) return;
            done = true;
            // Adding to an active object reports create and enable inside this call, but the new
            // probe gets none of the running frame's remaining passes, not even the late one.
            Object().GetScene().CreateObject("late")->AddComponent<Probe>(*j, "late");
        }
    };
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    // The journal pointer is set only after the component has been added, which is early enough
    // because it is first used in OnFrame.
    scene.CreateObject("s")->AddComponent<Spawner>()->j = &j;
    scene.RunFrame(kFrame);
    EXPECT_EQ(j, (Journal{"late:create", "late:enable"}));
    scene.RunFrame(kFrame);
    EXPECT_EQ(Only(j, "first").size(), 1u);
    EXPECT_EQ(Only(j, "frame").size(), 1u);
}

TEST(Lifecycle, ApplicationPauseAndFocusReachEveryComponent) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    scene.CreateObject("a")->AddComponent<Probe>(j, "a");
    SceneObject* inactive = scene.CreateObject("b");
    inactive->AddComponent<Probe>(j, "b");
    // Pause and focus changes reach components on inactive objects too, unlike the frame
    // callbacks, so b appears in every pair below.
    inactive->SetActive(false);
    j.clear();
    scene.SetApplicationPaused(true);
    scene.SetApplicationFocused(false);
    scene.SetApplicationFocused(true);
    scene.SetApplicationPaused(false);
    EXPECT_EQ(j, (Journal{"a:pause", "b:pause", "a:blur", "b:blur", "a:focus", "b:focus", "a:resume", "b:resume"}));
}

// A frame director runs as many of the scene's frames as it wants inside
// one shown frame (none, or two) with the real time it chooses, the frame is
// drawn once, and the window's focus changes go to it, not to the
// components, which hear only what it passes on.
TEST(Lifecycle, AFrameDirectorRunsTheFramesAndHearsTheFocus) {
    struct Director final : engine::FrameDirector {
        int steps = 0;
        Journal heard;
        // Ignores the time it is handed and runs the chosen number of frames of 0.02 s, each
        // exactly one physics step long.
        void RunShownFrame(Scene& scene, double) override {
            for (int i = 0; i < steps; ++i) scene.Step(0.02);
        }
        void OnLiveFocus(Scene&, bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
        void OnLivePause(Scene&, bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    };
    struct CountingRenderer final : engine::FrameRenderer {
        int frames = 0;
        void Render(Scene&) override { ++frames; }
    };
    Journal j;  // outlives the scene, whose teardown still writes to it
    // The scene is given a plain pointer to the director, so it is declared first and outlives the
    // scene.
    Director director;
    Scene scene;
    auto renderer = std::make_unique<CountingRenderer>();
    // Taken before the move below. Moving the unique_ptr does not move the renderer itself, so the
    // reference stays valid while the scene keeps it.
    CountingRenderer& drawn = *renderer;
    scene.SetRenderer(std::move(renderer));
    scene.CreateObject("a")->AddComponent<Probe>(j, "a");
    // Runs without a director. It uses up the probe's first-frame callback and adds one to the
    // count of drawn frames.
    scene.RunFrame(0.02);
    scene.SetFrameDirector(&director);
    struct Case {
        int steps;
        std::size_t frames;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{1, 1}}) {
        j.clear();
        director.steps = c.steps;
        // If the scene used this full second itself, the physics steps would not match the number
        // the director chose.
        scene.RunFrame(1.0);  // the host's time is the director's to use or not
        EXPECT_EQ(Only(j, "frame").size(), c.frames) << c.steps << " steps";
        EXPECT_EQ(Only(j, "step").size(), c.frames) << "one physics step of 0.02 s each";
    }
    // One frame before the director was set plus three shown under it. The one with no steps is
    // drawn too, and the one with two is drawn once.
    EXPECT_EQ(drawn.frames, 4) << "drawn once a shown frame";

    j.clear();
    scene.SetApplicationFocused(false);
    scene.SetApplicationPaused(true);
    EXPECT_EQ(director.heard, (Journal{"blur", "pause"}));
    EXPECT_TRUE(j.empty());
    // The blur went to the director alone, so the scene's own focus state has not changed. Passing
    // it on explicitly below is what reaches the component.
    EXPECT_TRUE(scene.ApplicationFocused());
    scene.PassApplicationFocused(false);
    EXPECT_EQ(j, (Journal{"a:blur"}));

    // Without a director the scene runs its own frame again and sends focus changes straight to
    // the components.
    scene.SetFrameDirector(nullptr);
    j.clear();
    scene.RunFrame(0.02);
    EXPECT_EQ(Only(j, "frame").size(), 1u);
    scene.SetApplicationFocused(true);
    EXPECT_EQ(j.back(), "a:focus");
}

TEST(Layers, NamedLayersAreFoundByName) {
    Scene scene;
    EXPECT_EQ(scene.LayerFromName("Default"), 0);
    int traffic = scene.AddLayer("traffic");
    EXPECT_GT(traffic, 0);
    // Adding a name that already exists returns its index instead of taking another slot.
    EXPECT_EQ(scene.AddLayer("traffic"), traffic);
    EXPECT_EQ(scene.LayerFromName("traffic"), traffic);
    EXPECT_EQ(scene.LayerName(traffic), "traffic");
    EXPECT_EQ(scene.LayerFromName("nope"), -1);
    // Together with the default layer and traffic this asks for 42 layers, more than the scene has
    // room for. Once it is full, a new name gets -1, the same value as a failed lookup.
    for (int i = 0; i < 40; ++i) scene.AddLayer("layer" + std::to_string(i));
    EXPECT_EQ(scene.AddLayer("one too many"), -1);
}

}  // namespace
