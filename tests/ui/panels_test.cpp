// Sliding panels: the eased show and hide movements step by step, the guard
// that drops a movement while another one moves the panel, the forced hide
// beside a running movement, and the plain panel classes' set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/scene.h"
#include "ui/DefaultUIController.h"
#include "ui/Palette.h"
#include "ui/UIItem.h"
#include "ui/carStatController.h"

namespace {

using engine::Vec3;

// A panel that counts the hooks, as the paint panel reacts to them.
class ProbePanel : public UIItem {
public:
    int showingCalls = 0;
    int hidingCalls = 0;
    void StartShowing() override { ++showingCalls; }
    void StartHiding() override { ++hidingCalls; }
    void OnCreate() override { Init(); }
};

constexpr Vec3 kHome{0, 0, 5};
constexpr Vec3 kShown{10, -4, 0};  // z is replaced by the panel's own at Init

// A headless scene whose frames last `frameSeconds`. At 0.02 s a frame, each
// show or hide step (0.017 s) takes exactly one frame and each forced-hide
// step (0.03 s) two, so step counts can be read off frame counts.
class PanelsTest : public ::testing::Test {
protected:
    explicit PanelsTest(double frameSeconds = 0.02) : driver_(scene_, frameSeconds) { scene_.GetLog().SetEcho(false); }

    // The caller that starts the movements, as the garage does.
    engine::Component& Caller() {
        if (!caller_) caller_ = scene_.CreateObject("Garage(Clone)")->AddComponent<engine::Component>();
        return *caller_;
    }

    ProbePanel* MakePanel(Vec3 home = kHome, Vec3 shown = kShown) {
        engine::SceneObject* o = scene_.CreateObject("panel");
        o->SetActive(false);  // created on activation, with its authored placement
        o->GetTransform().SetLocalPosition(home);
        auto* panel = o->AddComponent<ProbePanel>();
        panel->showPosition = shown;
        o->SetActive(true);
        return panel;
    }

    static Vec3 Position(const UIItem& panel) { return panel.Object().GetTransform().LocalPosition(); }
    static void PlaceAt(UIItem& panel, Vec3 p) { panel.Object().GetTransform().SetLocalPosition(p); }

    engine::Scene scene_;
    engine::HeadlessDriver driver_;
    engine::Component* caller_ = nullptr;
};

TEST_F(PanelsTest, PlainPanelClassesRecordTheirHomeAtCreation) {
    struct Case {
        const char* className;
        std::function<UIItem*(engine::SceneObject&)> add;
    };
    const Case cases[] = {
        {"carStatController", [](engine::SceneObject& o) { return o.AddComponent<carStatController>(); }},
        {"DefaultUIController", [](engine::SceneObject& o) { return o.AddComponent<DefaultUIController>(); }},
        {"Palette", [](engine::SceneObject& o) { return o.AddComponent<Palette>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        engine::SceneObject* o = scene_.CreateObject(c.className);
        o->SetActive(false);
        o->GetTransform().SetLocalPosition({3, 4, 7});
        UIItem* panel = c.add(*o);
        panel->showPosition = {-6, 2, 0};
        panel->showDuration = panel->hideDuration = 1;  // authored by mistake: creation resets them
        o->SetActive(true);

        EXPECT_EQ(panel->startPosition, (Vec3{3, 4, 7}));
        EXPECT_EQ(panel->showPosition, (Vec3{-6, 2, 7}));
        EXPECT_FLOAT_EQ(panel->showDuration, 0.3f);
        EXPECT_FLOAT_EQ(panel->hideDuration, 0.3f);
        EXPECT_FALSE(panel->isShowed);
        EXPECT_FALSE(panel->animating);
        EXPECT_EQ(panel->Class().name, c.className);
        EXPECT_TRUE(panel->Class().IsA("UIItem"));

        // A button naming "Show" slides the panel in, running on the panel.
        const auto* show = panel->Class().FindOperation("Show");
        ASSERT_NE(show, nullptr);
        EXPECT_TRUE((*show)(*panel, {}));
        driver_.RunFrames(25);
        EXPECT_EQ(Position(*panel), (Vec3{-6, 2, 7}));
        EXPECT_TRUE(panel->isShowed);
        const auto* hide = panel->Class().FindOperation("Hide");
        ASSERT_NE(hide, nullptr);
        EXPECT_TRUE((*hide)(*panel, {}));
        driver_.RunFrames(25);
        EXPECT_EQ(Position(*panel), (Vec3{3, 4, 7}));
        EXPECT_FALSE(panel->isShowed);
    }
}

// Show from home and hide from the shown position: step 1 (inside the start)
// has elapsed 0 and does not move; the panel stands on the goal after step
// 19 (elapsed 18 × 0.017 > 0.3) and the routine ends on step 20. Each step
// blends from where the panel is, so it covers most of the way early.
TEST_F(PanelsTest, MovementReachesTheGoalOnThe19thStepAndEndsOnThe20th) {
    struct Case {
        const char* name;
        bool show;
    };
    for (const Case c : {Case{"show", true}, Case{"hide", false}}) {
        SCOPED_TRACE(c.name);
        ProbePanel* panel = MakePanel();
        if (!c.show) {
            PlaceAt(*panel, panel->showPosition);
            panel->isShowed = true;
        }
        const Vec3 from = Position(*panel);
        const Vec3 goal = c.show ? panel->showPosition : panel->startPosition;

        engine::RoutineHandle run = Caller().StartRoutine(c.show ? panel->Show() : panel->Hide());
        EXPECT_EQ(c.show ? panel->showingCalls : panel->hidingCalls, 1);
        EXPECT_EQ(c.show ? panel->hidingCalls : panel->showingCalls, 0);
        EXPECT_TRUE(panel->animating);
        EXPECT_EQ(Position(*panel), from) << "the first step has elapsed 0";

        // The blend from where the panel is closes in fast: the panel may come
        // within a hair of the goal early, but the movement runs its curve out.
        float lastDistance = engine::Distance(from, goal);
        for (int step = 2; step <= 18; ++step) {
            driver_.RunFrame();
            const float distance = engine::Distance(Position(*panel), goal);
            EXPECT_LE(distance, lastDistance) << "step " << step << " moved away";
            if (step == 2) {
                EXPECT_LT(distance, lastDistance) << "step 2 did not move";
            }
            EXPECT_FLOAT_EQ(Position(*panel).z, kHome.z) << "step " << step;
            EXPECT_TRUE(run.IsRunning()) << "ended on step " << step;
            EXPECT_TRUE(panel->animating) << "step " << step;
            lastDistance = distance;
        }
        driver_.RunFrame();  // step 19
        EXPECT_EQ(Position(*panel), goal);
        EXPECT_TRUE(panel->animating);
        EXPECT_TRUE(run.IsRunning());
        driver_.RunFrame();  // step 20
        EXPECT_FALSE(run.IsRunning());
        EXPECT_FALSE(panel->animating);
        EXPECT_EQ(panel->isShowed, c.show);
        EXPECT_EQ(Position(*panel), goal);
    }
}

TEST_F(PanelsTest, EarlyStepsCoverMostOfTheWay) {
    ProbePanel* panel = MakePanel();
    Caller().StartRoutine(panel->Show());
    driver_.RunFrames(9);  // step 10, elapsed 0.153 s: about halfway in time
    const float covered = engine::Distance(kHome, Position(*panel)) / engine::Distance(kHome, panel->showPosition);
    EXPECT_GT(covered, 0.9f);
}

// A movement asked for while the panel already stands on its goal calls its
// hook and ends in its first step, setting the flags; nothing moves.
TEST_F(PanelsTest, MovementToWhereThePanelStandsEndsAtOnce) {
    struct Case {
        const char* name;
        std::function<engine::Routine(UIItem&)> movement;
        bool startShown;  // where the panel stands: shown or home
        bool isShowedBefore;
        bool isShowedAfter;
        int showingCalls, hidingCalls;
    };
    const Case cases[] = {
        {"show when shown", [](UIItem& p) { return p.Show(); }, true, false, true, 1, 0},
        {"hide at home", [](UIItem& p) { return p.Hide(); }, false, true, false, 0, 1},
        // The paint panel force-hides its palettes whenever it hides, most of
        // which are at home already: each hears StartHiding and stays put.
        {"forced hide at home", [](UIItem& p) { return p.ForceHide(); }, false, true, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbePanel* panel = MakePanel();
        if (c.startShown) PlaceAt(*panel, panel->showPosition);
        panel->isShowed = c.isShowedBefore;
        const Vec3 before = Position(*panel);

        engine::RoutineHandle run = Caller().StartRoutine(c.movement(*panel));
        EXPECT_FALSE(run.IsRunning());
        EXPECT_FALSE(panel->animating);
        EXPECT_EQ(panel->isShowed, c.isShowedAfter);
        EXPECT_EQ(panel->showingCalls, c.showingCalls);
        EXPECT_EQ(panel->hidingCalls, c.hidingCalls);
        EXPECT_EQ(Position(*panel), before);
    }
}

// While a show or hide moves the panel, the other one is dropped: its hook
// is not called and the first movement ends where it was going.
TEST_F(PanelsTest, MovementAskedForDuringAnotherIsDropped) {
    struct Case {
        const char* name;
        bool showFirst;
    };
    for (const Case c : {Case{"hide during show", true}, Case{"show during hide", false}}) {
        SCOPED_TRACE(c.name);
        ProbePanel* panel = MakePanel();
        if (!c.showFirst) {
            PlaceAt(*panel, panel->showPosition);
            panel->isShowed = true;
        }
        Caller().StartRoutine(c.showFirst ? panel->Show() : panel->Hide());
        driver_.RunFrames(5);
        engine::RoutineHandle second = Caller().StartRoutine(c.showFirst ? panel->Hide() : panel->Show());
        EXPECT_FALSE(second.IsRunning());
        EXPECT_EQ(panel->showingCalls + panel->hidingCalls, 1) << "the dropped movement called its hook";

        driver_.RunFrames(30);
        EXPECT_FALSE(panel->animating);
        EXPECT_EQ(panel->isShowed, c.showFirst);
        EXPECT_EQ(Position(*panel), c.showFirst ? panel->showPosition : panel->startPosition);
    }
}

TEST_F(PanelsTest, ForcedHideStepsEveryThreeHundredthsAndLeavesTheGuardAlone) {
    ProbePanel* panel = MakePanel();
    PlaceAt(*panel, panel->showPosition);
    panel->isShowed = true;
    engine::RoutineHandle run = Caller().StartRoutine(panel->ForceHide());
    EXPECT_EQ(panel->hidingCalls, 1);
    EXPECT_FALSE(panel->animating);
    // 0.03 s steps, two frames each here. Step 11 has elapsed 10 × 0.03,
    // which adds up to just below 0.3 s, where the curve is 1 to float
    // precision: the panel is home after it, and the routine ends on step 12.
    driver_.RunFrames(19);  // step 10
    EXPECT_NE(Position(*panel), panel->startPosition);
    driver_.RunFrame();  // step 11
    EXPECT_EQ(Position(*panel), panel->startPosition);
    EXPECT_TRUE(run.IsRunning());
    EXPECT_TRUE(panel->isShowed);
    driver_.RunFrames(2);  // step 12
    EXPECT_FALSE(run.IsRunning());
    EXPECT_FALSE(panel->isShowed);
    EXPECT_FALSE(panel->animating);
    EXPECT_FLOAT_EQ(Position(*panel).z, kHome.z);
}

// A forced hide that starts while a show moves the panel runs beside it: the
// guard stays set (a hide is still dropped), and the movement that completes
// its curve last decides where the panel rests. Both end, at the frame rate
// of the game and at others.
class PanelsFightTest : public PanelsTest, public ::testing::WithParamInterface<double> {
protected:
    PanelsFightTest() : PanelsTest(GetParam()) {}
};

TEST_P(PanelsFightTest, ForcedHideBesideAShowEndsWithBothDone) {
    struct Case {
        const char* name;
        double forcedAfter;  // seconds into the show
        float showDuration;
        bool restsShown;  // the show completes its curve after the forced hide
    };
    const Case cases[] = {
        {"slow show, forced hide right after it began", 0.05, 1.0f, true},
        {"forced hide in the middle of the show", 0.3, 0.3f, false},
        {"forced hide near the end of the show", 0.5, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbePanel* panel = MakePanel();
        panel->showDuration = c.showDuration;
        engine::RoutineHandle show = Caller().StartRoutine(panel->Show());
        driver_.RunSeconds(c.forcedAfter);
        engine::RoutineHandle forced = Caller().StartRoutine(panel->ForceHide());
        EXPECT_EQ(panel->hidingCalls, 1);
        if (show.IsRunning()) {
            EXPECT_TRUE(panel->animating);
            EXPECT_FALSE(Caller().StartRoutine(panel->Hide()).IsRunning());
            EXPECT_EQ(panel->hidingCalls, 1);
        }
        driver_.RunSeconds(3);
        EXPECT_FALSE(show.IsRunning());
        EXPECT_FALSE(forced.IsRunning());
        EXPECT_FALSE(panel->animating);
        EXPECT_EQ(panel->isShowed, c.restsShown);
        EXPECT_EQ(Position(*panel), c.restsShown ? panel->showPosition : panel->startPosition);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, PanelsFightTest, ::testing::Values(1.0 / 60, 1.0 / 30, 0.02));

TEST_F(PanelsTest, MovementEndsWhenThePanelGoesAway) {
    ProbePanel* panel = MakePanel();
    engine::RoutineHandle run = Caller().StartRoutine(panel->Show());
    driver_.RunFrames(3);
    scene_.Destroy(&panel->Object());
    driver_.RunFrames(2);
    EXPECT_FALSE(run.IsRunning());
}

}  // namespace
