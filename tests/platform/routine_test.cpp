// Routines: waits, the first step inside the start call, and ending with the host.
#include <gtest/gtest.h>

#include "platform/scene.h"

using engine::Component;
using engine::NextFrame;
using engine::Routine;
using engine::RoutineHandle;
using engine::Scene;
using engine::SceneObject;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::WaitUntil;

namespace {

// Checks how coroutine routines started on a component advance with the scene's frames and end
// with their host object. A test typically starts a routine, which runs up to its first wait
// inside StartRoutine, then steps frames and compares the counters and flags that the routine
// writes through references. For the endless counter routine the expected count is one for the
// start plus one for each later frame in which it is still alive. Timed waits, conditions, nested
// routines and stopping are checked against the same frame stepping.
constexpr double kFrame = 1.0 / 60.0;

struct Host : Component {};

// googletest builds a new Fixture for each test, so no scene state carries over. Members
// initialise in declaration order, so scene must stay before object, and object before host.
struct Fixture : ::testing::Test {
    Scene scene;
    SceneObject* object = scene.CreateObject("host");
    Host* host = object->AddComponent<Host>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
    }
};

// Has no end of its own, so a test that needs it over must end it through the host or Stop. The
// suspended coroutine keeps the reference, so the counter must stay alive for as long as frames
// are run.
Routine CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

using Routines = Fixture;

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    int counter = 0;
    RoutineHandle r = host->StartRoutine(CountFrames(counter));
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(r.IsRunning());
    Frames(3);
    EXPECT_EQ(counter, 4);
}

TEST_F(Routines, StartedDuringAFrameResumesOnTheNextFrameOnly) {
    struct Starter : Component {
        int counter = 0;
        bool started = false;
        void OnFrame() override {
            // The first step runs inside this call and makes the counter 1. The frame in progress
            // must not resume the routine as well, or the count after one frame would be 2.
            if (!started) StartRoutine(CountFrames(counter));
            started = true;
        }
    };
    auto* s = object->AddComponent<Starter>();
    Frames(1);
    EXPECT_EQ(s->counter, 1);
    Frames(1);
    EXPECT_EQ(s->counter, 2);
}

TEST_F(Routines, DeactivatingOrDestroyingTheHostEndsIt) {
    int counter = 0;
    RoutineHandle r = host->StartRoutine(CountFrames(counter));
    // Ends the routine at once: IsRunning is already false before another frame is run.
    object->SetActive(false);
    EXPECT_FALSE(r.IsRunning());
    object->SetActive(true);
    Frames(2);
    EXPECT_EQ(counter, 1) << "a reactivated host does not bring its routines back";

    SceneObject* other = scene.CreateObject("other");
    int second = 0;
    RoutineHandle r2 = other->AddComponent<Host>()->StartRoutine(CountFrames(second));
    scene.Destroy(other);
    Frames(1);
    EXPECT_FALSE(r2.IsRunning());
    Frames(2);
    // Still 1 from the first step, so the frame that carries out the destruction does not resume
    // the routine either.
    EXPECT_EQ(second, 1);
}

TEST_F(Routines, DisablingOnlyTheComponentKeepsItRunning) {
    int counter = 0;
    host->StartRoutine(CountFrames(counter));
    host->SetEnabled(false);
    Frames(2);
    // One step at the start plus two frames: the routine depends on the object being active, not
    // on the component being enabled.
    EXPECT_EQ(counter, 3);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    object->SetActive(false);
    int counter = 0;
    RoutineHandle r = host->StartRoutine(CountFrames(counter));
    EXPECT_FALSE(r.IsRunning());
    // Calling CountFrames only creates the routine without running its body, so a refused start
    // leaves the counter at 0.
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(scene.GetLog().Contains("inactive object"));
}

Routine Timed(bool real, float seconds, bool& done) {
    if (real)
        co_await WaitRealSeconds{seconds};
    else
        co_await WaitSeconds{seconds};
    done = true;
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsRun) {
    scene.GetTime().SetTimeScale(0);
    bool scaledDone = false, realDone = false;
    host->StartRoutine(Timed(false, 0.5f, scaledDone));
    host->StartRoutine(Timed(true, 0.5f, realDone));
    // 0.5 s is 30 frames of 1/60 s. 29 frames stop one short and two more go one past, so rounding
    // in the summed time cannot decide the result.
    Frames(29);
    EXPECT_FALSE(realDone);
    Frames(2);
    EXPECT_TRUE(realDone);
    // Ten seconds of real time, during which no scaled time passes.
    Frames(600);
    EXPECT_FALSE(scaledDone);
    scene.GetTime().SetTimeScale(1);
    Frames(31);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Routines, ScaledWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        int framesBefore;  // frames after which it has not yet ended
    };
    for (Case c : {Case{1.0f, 59}, Case{0.5f, 119}, Case{2.0f, 29}}) {
        Scene s;
        Host* h = s.CreateObject("h")->AddComponent<Host>();
        s.GetTime().SetTimeScale(c.scale);
        bool done = false;
        h->StartRoutine(Timed(false, 1.0f, done));
        // At scale 0.5 one scaled second takes 120 frames. This loop runs 118 and the next one 3,
        // so the checks fall two frames before the exact end and one after it.
        for (int i = 0; i < c.framesBefore - 1; ++i) s.RunFrame(kFrame);
        EXPECT_FALSE(done) << c.scale;
        for (int i = 0; i < 3; ++i) s.RunFrame(kFrame);
        EXPECT_TRUE(done) << c.scale;
    }
}

Routine WaitForFlag(const bool& flag, int& resumed) {
    // The lambda refers to the caller's flag itself, so a change made between frames is seen at
    // the next check.
    co_await WaitUntil{[&] { return flag; }};
    ++resumed;
}

TEST_F(Routines, WaitUntilAConditionHolds) {
    bool flag = false;
    int resumed = 0;
    host->StartRoutine(WaitForFlag(flag, resumed));
    Frames(5);
    EXPECT_EQ(resumed, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(resumed, 1);

    // A condition that already holds does not suspend at all.
    int immediate = 0;
    host->StartRoutine(WaitForFlag(flag, immediate));
    EXPECT_EQ(immediate, 1);
}

Routine Child(int& steps, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++steps;
        co_await NextFrame{};
    }
}

Routine Parent(int& steps, std::vector<std::string>& log) {
    log.push_back("parent starts");
    co_await Child(steps, 3);
    log.push_back("child ended");
    co_await Child(steps, 0);  // ends in its first step: no frame is lost
    log.push_back("second child ended");
}

TEST_F(Routines, AwaitingARoutineValueRunsItToItsEnd) {
    int steps = 0;
    std::vector<std::string> log;
    RoutineHandle r = host->StartRoutine(Parent(steps, log));
    EXPECT_EQ(steps, 1);
    Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(log.size(), 1u);
    // The third frame ends the child's loop, and the parent goes on within that same frame,
    // through the second child to its own end.
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent starts", "child ended", "second child ended"}));
    EXPECT_FALSE(r.IsRunning());
}

Routine WaitFor(RoutineHandle other, bool& done) {
    co_await other;
    done = true;
}

TEST_F(Routines, AwaitingAStartedRoutineAndStoppingIt) {
    int counter = 0;
    RoutineHandle endless = host->StartRoutine(CountFrames(counter));
    bool done = false;
    host->StartRoutine(WaitFor(endless, done));
    Frames(3);
    EXPECT_FALSE(done);
    endless.Stop();
    EXPECT_FALSE(endless.IsRunning());
    // A stopped routine counts as ended for the one awaiting it, which goes on in the next frame.
    // The counter stays at 1 + 3 = 4.
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(counter, 4);
}

TEST_F(Routines, RoutinesOnAPersistentObjectSurviveOtherObjectsGoing) {
    SceneObject* root = scene.CreateObject("root");
    int counter = 0;
    RoutineHandle r = host->StartRoutine(CountFrames(counter));
    scene.Destroy(root);
    Frames(2);
    EXPECT_TRUE(r.IsRunning());
    EXPECT_EQ(counter, 3);
}

Routine DeactivateOwnHost(SceneObject& self, int& after) {
    co_await NextFrame{};
    self.SetActive(false);  // ends this routine once this step returns
    ++after;
    co_await NextFrame{};
    ++after;
}

TEST_F(Routines, ARoutineMayDeactivateItsOwnHost) {
    int after = 0;
    RoutineHandle r = host->StartRoutine(DeactivateOwnHost(*object, after));
    Frames(3);
    // The step that deactivates the host still finishes, giving 1, but the wait after it is never
    // resumed, so the second increment does not happen.
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(r.IsRunning());
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

}  // namespace
