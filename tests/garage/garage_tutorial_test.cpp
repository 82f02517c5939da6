// The garage tutorial: the starting coins counted up to 4253 in 51 frames;
// its routine played through (the welcome pair, the coins, the seven windows
// of the first car, the input switched off before the last window, and the
// flag that ends it); and the guided first visit in the real garage, played
// with clicks: what it hides and shows on the way, the first car bought, the
// run it starts, a garage past it that never starts it, and a player who
// comes to it with coins or the first car already and loses neither.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "garage/GarageTutorial.h"
#include "garage_fixture.h"
#include "tests/kill_child.h"
#include "platform/render.h"
#include "platform/ui/press_target.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_manager.h"
#include "tests/run/run_fixture.h"
#include "ui/TutorialScreen.h"

namespace {

TutorialScreen* OpenWindow(runtest::RunWorld& world) {
    for (const auto& o : world.GetScene().Objects())
        if (auto* s = o->GetComponent<TutorialScreen>(); s && !s->IsClosed() && !o->IsBeingDestroyed()) return s;
    return nullptr;
}

}  // namespace

TEST(GarageTutorialCoins, ReachExactly4253AfterFiftyOneFrames) {
    int coins = 0;
    int frames = 0;
    while (coins < kGarageTutorialStartingMoney) {
        coins = CountUpCoins(coins, kGarageTutorialStartingMoney);
        ++frames;
        if (frames == 50) EXPECT_EQ(coins, 4250);
    }
    EXPECT_EQ(frames, 51);
    EXPECT_EQ(coins, 4253);
    EXPECT_EQ(CountUpCoins(5000, kGarageTutorialStartingMoney), 4253) << "never past the sum";
}

TEST(GarageTutorialRoutine, ShowsItsWindowsInOrderAndEndsTheTutorials) {
    // The windows are the garage's; a run's 2D camera holds them here.
    runtest::RunWorld world;
    world.Start();
    X& x = world.Manager();
    x.tutorialStep = kGarageTutorialFirstStep;
    x.coins = 0;
    engine::Scene& scene = world.GetScene();
    engine::SceneObject* camera = x.obj2DCam.Get();
    auto target = [&](const char* name) { return scene.CreateObject(name, camera); };
    GarageTutorialTargets targets{target("Next"), target("Locked"), target("Buy"),
                                  target("Yes"),  target("Last"),   target("Play")};
    std::vector<int> shown;
    int choices = 0;
    GarageTutorialHooks hooks{[&](int entry) { shown.push_back(entry); }, [&] { ++choices; }};
    x.StartRoutine(GarageTutorialRoutine(x, targets, hooks));

    std::vector<std::string> texts;
    std::vector<int> coinsSeen;
    bool inputOffBeforeLast = false;
    for (int frame = 0; frame < 60 * 30 && x.tutorialStep != -1; ++frame) {
        world.Frame();
        if (x.coins > 0 && x.coins < kGarageTutorialStartingMoney) coinsSeen.push_back(x.coins);
        auto* ui = scene.FindComponent<engine::UIManager>();
        if (x.tutorialStep == kGarageTutorialLastStep && ui && !ui->Enabled()) inputOffBeforeLast = true;
        TutorialScreen* window = OpenWindow(world);
        if (!window) continue;
        texts.push_back(window->Props().TEXT);
        if (window->Props().TEXT == "TUTORIAL_9") EXPECT_EQ(x.coins, 4253) << "the coins come before the car";
        window->Props().clickable && window->Props().tutorialObj ? window->TutorialActionPressed() : window->Confirm();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"TUTORIAL_7", "TUTORIAL_8", "TUTORIAL_9", "NULL", "TUTORIAL_10", "NULL",
                                               "TUTORIAL_11", "TUTORIAL_12", "TUTORIAL_13", "NULL"}));
    EXPECT_EQ(coinsSeen.size(), 50u) << "fifty frames below the sum, the 51st reaches it";
    EXPECT_EQ(x.coins, 4253);
    EXPECT_EQ(shown, (std::vector<int>{3}));
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(inputOffBeforeLast);
    EXPECT_EQ(x.tutorialStep, -1);
    EXPECT_EQ(world.Prefs().GetInt("T_2", 0), 1);
}

// ---- The guided first visit in the real garage ----

namespace {

using garagetest::GarageScene;

TutorialScreen* OpenWindow(engine::Scene& scene) {
    for (const auto& o : scene.Objects())
        if (auto* s = o->GetComponent<TutorialScreen>(); s && !s->IsClosed() && !o->IsBeingDestroyed()) return s;
    return nullptr;
}

// Clicks the middle of the button on `o`, as a player's tap does; fails when
// something else would take the tap there.
::testing::AssertionResult Click(GarageScene& s, engine::SceneObject* o) {
    if (!o) return ::testing::AssertionFailure() << "no object";
    auto* ui = s.GetScene().FindComponent<engine::UIManager>();
    auto* target = o->GetComponentInChildren<engine::PressTarget>();
    engine::Camera* camera = ui ? ui->GetCamera() : nullptr;
    if (!target || !camera) return ::testing::AssertionFailure() << "no button on " << o->Name();
    const engine::UIRect rect = target->HitRect();
    const engine::Vec2 centre = (rect.min + rect.max) * 0.5f;
    const engine::Vec2 at = engine::OrthographicWorldToScreen(
        *camera, s.GetScene().GetDevice(), target->GetTransform().TransformPoint({centre.x, centre.y, 0}));
    engine::PressTarget* top = ui->TargetAt(at);
    if (top != target) return ::testing::AssertionFailure() << o->Name() << " is covered by " << (top ? top->Object().Name() : "nothing");
    ui->PressAt(at);
    return ::testing::AssertionSuccess();
}

bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }

// The world rectangle of a sprite, or of a press target's hit area.
engine::UIRect WorldRect(const engine::Transform& t, engine::UIRect local) {
    const engine::Vec3 a = t.TransformPoint({local.min.x, local.min.y, 0});
    const engine::Vec3 b = t.TransformPoint({local.max.x, local.max.y, 0});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}
bool Overlap(engine::UIRect a, engine::UIRect b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A window's speech box leaves what it points at in sight.
void ExpectTheBoxBesideItsControl(const TutorialScreen& w) {
    engine::SceneObject* object = w.Props().tutorialObj.Get();
    auto* target = object ? object->GetComponentInChildren<engine::PressTarget>() : nullptr;
    if (!target || !w.sprCaja || !w.sprCaja->Object().ActiveInHierarchy()) return;
    EXPECT_FALSE(Overlap(WorldRect(w.sprCaja->GetTransform(), w.sprCaja->LocalBounds()),
                         WorldRect(target->GetTransform(), target->HitRect())))
        << w.Props().TEXT << " covers " << object->Name();
}

// A player who has played the guided first run but not the garage visit.
void NewToTheGarage(engine::PreferenceStore& p) { p.SetInt("T_2", 0); }

struct Visit {
    std::vector<std::string> texts;
    int countUpFrames = 0;  // frames with the balance between where it began and the sum
    bool done = false;
};

// Plays the guided visit with clicks on what each window points at (or its
// confirm button) until it ends; `look` sees each window as it opens,
// `everyFrame` is called before each frame, and `clickInstead` may name
// something else to click for a window.
Visit PlayGuidedVisit(GarageScene& s, const std::function<void(const TutorialScreen&)>& look = {},
                      const std::function<void()>& everyFrame = {},
                      const std::function<engine::SceneObject*(const TutorialScreen&)>& clickInstead = {}) {
    Visit v;
    X& x = s.Manager();
    const int startCoins = x.coins;
    for (int frame = 0; frame < 60 * 60 && x.tutorialStep != -1; ++frame) {
        if (everyFrame) everyFrame();
        s.Frames(1);
        if (x.coins > startCoins && x.coins < kGarageTutorialStartingMoney) ++v.countUpFrames;
        TutorialScreen* window = OpenWindow(s.GetScene());
        if (!window) continue;
        v.texts.push_back(window->Props().TEXT);
        if (look) look(*window);
        engine::SceneObject* object = window->Props().tutorialObj.Get();
        engine::SceneObject* other = clickInstead ? clickInstead(*window) : nullptr;
        EXPECT_TRUE(Click(s, other ? other : window->Props().clickable && object ? object : window->btnConfirm))
            << v.texts.back();
    }
    v.done = x.tutorialStep == -1;
    return v;
}

const std::vector<std::string> kWholeVisit{"TUTORIAL_7",  "TUTORIAL_8",  "TUTORIAL_9",  "NULL", "TUTORIAL_10",
                                           "NULL",        "TUTORIAL_11", "TUTORIAL_12", "TUTORIAL_13", "NULL"};
const std::vector<std::string> kVisitOfAnOwner{"TUTORIAL_7",  "TUTORIAL_8",  "TUTORIAL_9", "TUTORIAL_11",
                                               "TUTORIAL_12", "TUTORIAL_13", "NULL"};

}  // namespace

TEST(GarageFirstVisit, AGarageWithT2SetNeverStartsTheGuideAndKeepsTheCoins) {
    GarageScene s([](engine::PreferenceStore& p) { p.SetInt("coins", 1234); });
    s.Seconds(4);
    EXPECT_EQ(s.Manager().tutorialStep, -1);
    EXPECT_EQ(OpenWindow(s.GetScene()), nullptr);
    EXPECT_EQ(s.Manager().coins, 1234);
    EXPECT_NE(s.G().carModel.Get(), nullptr) << "the stored car is shown at once";
    for (engine::SceneObject* o : s.G().hideOnTutorial) EXPECT_TRUE(Shown(o)) << o->Name();
}

TEST(GarageFirstVisit, GrantsTheCoinsSellsTheFirstCarAndStartsARunOnEveryScreen) {
  struct Size {
      int width, height;
  };
  for (const Size size : {Size{1280, 720}, Size{720, 1280}, Size{800, 600}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    engine::Device device;
    device.screenWidth = size.width;
    device.screenHeight = size.height;
    GarageScene s(NewToTheGarage, false, {}, device);
    Garage& g = s.G();
    X& x = s.Manager();
    ASSERT_EQ(g.hideOnTutorial.size(), 4u);
    ASSERT_EQ(g.tutorialObjects.size(), 4u);
    for (engine::SceneObject* o : g.hideOnTutorial) ASSERT_NE(o, nullptr);
    for (std::size_t i = 1; i < g.tutorialObjects.size(); ++i) ASSERT_NE(g.tutorialObjects[i], nullptr) << i;
    EXPECT_EQ(x.tutorialStep, kGarageTutorialFirstStep);
    EXPECT_EQ(x.coins, 0);

    engine::TextMesh* coinLabel = g.coinsTxt.front();
    Visit v = PlayGuidedVisit(s, [&](const TutorialScreen& w) {
        ExpectTheBoxBesideItsControl(w);
        const std::string& t = w.Props().TEXT;
        if (t == "TUTORIAL_7") {
            EXPECT_EQ(g.carModel.Get(), nullptr) << "no car before the arrow shows one";
            for (engine::SceneObject* o : g.hideOnTutorial) EXPECT_FALSE(Shown(o)) << o->Name();
            for (engine::SceneObject* o : {g.previousCar, g.nextCar, g.btnBplay, g.objEndlessInfoBtn, g.objRaceInfoBtn})
                EXPECT_FALSE(Shown(o)) << o->Name();
        } else if (t == "TUTORIAL_9") {
            EXPECT_EQ(x.coins, 4253);
            EXPECT_EQ(coinLabel->GetText(), "4253");
            EXPECT_TRUE(Shown(g.hideOnTutorial[3])) << "the coins came before the car";
            EXPECT_TRUE(Shown(g.nextCar));
            EXPECT_FALSE(Shown(g.previousCar));
            EXPECT_EQ(g.carSelected, -1);
            EXPECT_EQ(x.carSelected, -1);
        } else if (t == "TUTORIAL_10") {
            EXPECT_NE(g.carModel.Get(), nullptr);
            EXPECT_EQ(g.carSelected, 0);
            EXPECT_TRUE(Shown(&g.lockedCarAlpha->Object()));
            EXPECT_TRUE(Shown(g.hideOnTutorial[1]) && Shown(g.hideOnTutorial[2])) << "the first car brings its menus";
            EXPECT_FALSE(Shown(g.btnBplay));
        } else if (t == "TUTORIAL_11") {
            EXPECT_TRUE(x.playerCars[0].owned);
            EXPECT_TRUE(Shown(g.btnBplay));
        }
        EXPECT_FALSE(Shown(g.hideOnTutorial[0])) << "the settings stay away: " << t;
    });
    EXPECT_TRUE(v.done);
    EXPECT_EQ(v.texts, kWholeVisit);
    EXPECT_EQ(v.countUpFrames, 50) << "fifty frames below the sum, the 51st reaches it";
    EXPECT_EQ(x.coins, 4253) << "the first car costs nothing";
    EXPECT_EQ(s.StoredInt("T_2"), 1);

    // The press on the endless mode starts the run.
    s.Seconds(apptest::kPastLoading);
    EXPECT_NE(x.GameScript(), nullptr);
    EXPECT_EQ(x.GarageRoot(), nullptr);
    EXPECT_EQ(x.gameMode, RaceMode::ENDLESS);
    EXPECT_EQ(x.carSelected, 0);
    EXPECT_EQ(s.StoredInt("coins"), 4253);
    EXPECT_EQ(s.StoredInt("playerCars[0].owned"), 1);
  }
}

TEST(GarageFirstVisit, GoesOnWhenTheLockedPanelsBuyButtonIsPressedBeforeTheWindowAsks) {
    // The window over the locked panel rings the whole panel; its buy
    // button is part of it and opens the purchase dialog a window early.
    GarageScene s(NewToTheGarage);
    Garage& g = s.G();
    engine::SceneObject* buy = g.tutorialObjects[1];
    Visit v = PlayGuidedVisit(s, {}, {}, [&](const TutorialScreen& w) {
        return w.Props().tutorialObj.Get() == &g.lockedCarAlpha->Object() ? buy : nullptr;
    });
    EXPECT_TRUE(v.done);
    EXPECT_EQ(v.texts, kWholeVisit);
    EXPECT_TRUE(s.Manager().playerCars[0].owned);
    EXPECT_EQ(s.StoredInt("T_2"), 1);
}

TEST(GarageFirstVisit, TakesNothingFromAPlayerWhoHasCoinsOrTheFirstCar) {
    struct Case {
        const char* name;
        int coins;
        bool owned;
        int coinsAfter;
        const std::vector<std::string>* texts;
    };
    const Case cases[] = {
        {"some coins", 1234, false, 4253, &kWholeVisit},
        {"more than the starting money", 10000, false, 10000, &kWholeVisit},
        {"the first car with its nitro", 300, true, 4253, &kVisitOfAnOwner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GarageScene s([&](engine::PreferenceStore& p) {
            NewToTheGarage(p);
            p.SetInt("coins", c.coins);
            if (c.owned) {
                p.SetInt("playerCars[0].owned", 1);
                p.SetInt("playerCars[0].upgradeNitro", 2);
            }
        });
        Visit v = PlayGuidedVisit(s);
        EXPECT_TRUE(v.done);
        EXPECT_EQ(v.texts, *c.texts);
        EXPECT_EQ(s.Manager().coins, c.coinsAfter);
        EXPECT_TRUE(s.Manager().playerCars[0].owned);
        if (c.owned) {
            EXPECT_EQ(s.Manager().playerCars[0].upgradeNitro, 2);
        }
    }
}

TEST(GarageFirstVisit, AVisitKilledHalfwayIsPlayedAgainWithNothingLost) {
    // The player has coins and another car already (an older profile).
    auto before = [](engine::PreferenceStore& p) {
        NewToTheGarage(p);
        p.SetInt("coins", 1234);
        p.SetInt("playerCars[2].owned", 1);
    };
    struct Case {
        const char* name;
        std::function<bool(GarageScene&)> killHere;
        const std::vector<std::string>* textsAfter;
    };
    const Case cases[] = {
        {"at the welcome", [](GarageScene& s) { return OpenWindow(s.GetScene()) != nullptr; }, &kWholeVisit},
        {"while the coins count", [](GarageScene& s) { return s.Manager().coins >= 3000; }, &kWholeVisit},
        {"once the first car is bought and saved",
         [](GarageScene& s) { return s.StoredInt("playerCars[0].owned", 0) == 1; }, &kVisitOfAnOwner},
        // Three quick clicks after the purchase: its delayed save has not
        // been written yet, so the store is the one from before the visit.
        {"with the mode panel open, before the last window",
         [](GarageScene& s) { return s.Manager().tutorialStep == kGarageTutorialLastStep; }, &kWholeVisit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testfiles::TempDir keep;
        const std::filesystem::path file = keep.Path() / "profile.db";
        testkill::RunChildAndKillIt([&](const std::function<void()>& reached) {
            GarageScene s(before, false, file);
            PlayGuidedVisit(s, {}, [&] {
                if (c.killHere(s)) reached();
            });
        });
        {
            engine::SqlitePreferenceStore store(file);
            EXPECT_EQ(store.GetInt("T_2", 0), 0);
            EXPECT_GE(store.GetInt("coins", -1), 1234);
            EXPECT_EQ(store.GetInt("playerCars[2].owned", 0), 1);
        }
        // The next start: the visit again from its welcome.
        GarageScene again([](engine::PreferenceStore& p) { NewToTheGarage(p); }, false, file);
        EXPECT_EQ(again.Manager().tutorialStep, kGarageTutorialFirstStep);
        Visit v = PlayGuidedVisit(again);
        EXPECT_TRUE(v.done);
        EXPECT_EQ(v.texts, *c.textsAfter);
        EXPECT_EQ(again.Manager().coins, 4253);
        EXPECT_TRUE(again.Manager().playerCars[0].owned);
        EXPECT_TRUE(again.Manager().playerCars[2].owned);
        EXPECT_EQ(again.StoredInt("T_2"), 1);
    }
}
