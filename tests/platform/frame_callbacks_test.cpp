// The frame's passes walk only components whose class has frame callbacks.
// Whatever way a class gets its callbacks (declared private, inherited from
// a game base class, only one of the four), it must still receive them, in
// creation order with the components that have none in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene.h"
#include "probe.h"

namespace {

using enginetest::Journal;

// Callbacks declared private, as several game components do.
class PrivateFrame : public engine::Component {
public:
    explicit PrivateFrame(Journal& j) : journal_(j) {}

private:
    void OnFirstFrame() override { journal_.push_back("private:first"); }
    void OnFrame() override { journal_.push_back("private:frame"); }
    Journal& journal_;
};

// A base class with the callbacks, and a class that adds nothing to it.
class Base : public engine::Component {
public:
    explicit Base(Journal& j) : journal_(j) {}
    void OnPhysicsStep() override { journal_.push_back("base:step"); }

protected:
    Journal& journal_;
};
class Derived : public Base {
public:
    using Base::Base;
};

class LateOnly : public engine::Component {
public:
    explicit LateOnly(Journal& j) : journal_(j) {}
    void OnLateFrame() override { journal_.push_back("late:late"); }
    Journal& journal_;
};

// No frame callbacks at all: only lifecycle ones.
class Quiet : public engine::Component {
public:
    explicit Quiet(Journal& j) : journal_(j) {}
    void OnEnable() override { journal_.push_back("quiet:enable"); }
    Journal& journal_;
};

TEST(FrameCallbacks, EveryWayOfDeclaringThemIsCalled) {
    // The journal outlives the scene: the scene's end disables the probes,
    // which still write into it.
    Journal j;
    engine::Scene scene;
    engine::SceneObject* o = scene.CreateObject("o");
    o->AddComponent<Quiet>(j);
    o->AddComponent<PrivateFrame>(j);
    o->AddComponent<Quiet>(j);
    o->AddComponent<Derived>(j);
    o->AddComponent<LateOnly>(j);
    o->AddComponent<enginetest::Probe>(j, "probe");
    j.clear();
    // 0.04 s: two physics steps of 0.02 s.
    scene.RunFrame(0.04);
    const Journal expected = {"private:first", "probe:first", "base:step", "probe:step", "base:step",
                              "probe:step",    "private:frame", "probe:frame", "late:late", "probe:late"};
    EXPECT_EQ(j, expected);
}

TEST(FrameCallbacks, ComponentsAddedLaterAndDestroyedOnesKeepTheOrder) {
    // The journal outlives the scene: the scene's end disables the probes,
    // which still write into it.
    Journal j;
    engine::Scene scene;
    engine::SceneObject* a = scene.CreateObject("a");
    a->AddComponent<enginetest::Probe>(j, "a");
    engine::SceneObject* b = scene.CreateObject("b");
    b->AddComponent<Quiet>(j);
    b->AddComponent<enginetest::Probe>(j, "b");
    scene.RunFrame(1.0 / 60);
    scene.Destroy(a);
    scene.RunFrame(1.0 / 60);
    engine::SceneObject* c = scene.CreateObject("c");
    c->AddComponent<PrivateFrame>(j);
    j.clear();
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(enginetest::Only(j, "frame"), (Journal{"b:frame", "private:frame"}));
}

// The first-frame pass only looks for waiting components after one was
// enabled. One enabled from another's callback, after frames in which none
// was, still starts on the next frame, before its other callbacks; and a
// component enabled again does not start twice.
TEST(FrameCallbacks, AComponentEnabledAfterQuietFramesStartsOnTheNextFrame) {
    struct Waker : engine::Component {
        engine::SceneObject* target = nullptr;
        int framesLeft = 3;
        void OnLateFrame() override {
            if (--framesLeft == 0) target->SetActive(!target->ActiveSelf());
        }
    };
    Journal j;  // outlives the scene, whose teardown still writes to it
    engine::Scene scene;
    engine::SceneObject* sleeper = scene.CreateObject("sleeper");
    sleeper->AddComponent<enginetest::Probe>(j, "p");
    sleeper->SetActive(false);
    auto* waker = scene.CreateObject("waker")->AddComponent<Waker>();
    waker->target = sleeper;
    for (int i = 0; i < 3; ++i) scene.RunFrame(0.02);
    EXPECT_EQ(j, (Journal{"p:create", "p:enable", "p:disable", "p:enable"}));
    j.clear();
    scene.RunFrame(0.02);
    EXPECT_EQ(j, (Journal{"p:first", "p:step", "p:frame", "p:late"}));
    // Off and on again: no second first frame.
    sleeper->SetActive(false);
    sleeper->SetActive(true);
    j.clear();
    scene.RunFrame(0.02);
    EXPECT_EQ(j, (Journal{"p:step", "p:frame", "p:late"}));
}

}  // namespace
