// Booting the application manager and switching between the garage root and
// the run root.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/LoadingText.h"
#include "app/SceneNames.h"
#include "app/Texts.h"
#include "app/X.h"
#include "app_fixture.h"
#include "platform/headless/recording_audio.h"

using apptest::App;
using apptest::CommonWith;
using apptest::kPastLoading;

namespace {

// Counts how often its object is switched on.
class EnableCounter : public engine::Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// Sits in a root template and notes what the manager held when the root was
// created.
class RootProbe : public engine::Component {
public:
    // The starting values of the first three fields differ from what the prize test expects (true,
    // LOW_NO_CUBE, 600), so a probe whose OnCreate never ran cannot pass. loadingCameraOn starts
    // at the expected value and means something only once sawInstance is true.
    bool sawInstance = false;
    QualityMode quality = QualityMode::HIGH;
    int leagueOnePrize = 0;
    bool loadingCameraOn = false;
    void OnCreate() override {
        X* x = X::Instance(GetScene());
        sawInstance = x != nullptr;
        // Without a manager the remaining fields keep their starting values, and sawInstance tells
        // the test why.
        if (!x) return;
        quality = x->quality;
        leagueOnePrize = x->racePrize[0][0];
        // ActiveInHierarchy also takes the parents into account, so a camera under a switched-off
        // parent counts as off.
        loadingCameraOn = x->loadingCamera && x->loadingCamera->ActiveInHierarchy();
    }
};

// Stands in for the run controller and the car model component, found by
// their class names.
class FakeGame : public engine::Component {
    ENGINE_CLASS(FakeGame)
};
// The name passed here, not the C++ type name, is what a lookup by class name sees. The static
// local is built on the first call, and the returned reference stays valid afterwards.
const engine::ClassInfo& FakeGame::StaticClass() {
    static const auto info = engine::DescribeClass<FakeGame, engine::Component>("Game");
    return info;
}

class FakePlayerCar : public engine::Component {
    ENGINE_CLASS(FakePlayerCar)
public:
    // Filled in by the template's build function, so a test can tell which car a model came from.
    int defaultSpeed = 0;
    // Turns true when OnCreate runs, which must not happen to a car that is merely a template.
    bool created = false;
    void OnCreate() override { created = true; }
};
const engine::ClassInfo& FakePlayerCar::StaticClass() {
    static const auto info = engine::DescribeClass<FakePlayerCar, engine::Component>("PlayerCar");
    return info;
}

// A button in the run root that asks for the garage.
class GarageButton : public engine::Component {
public:
    bool pressed = false;
    void OnFrame() override {
        if (!pressed) return;
        // Cleared before the call, so one press asks for one switch and nothing in this component
        // is touched after StartGarage has begun removing the root it sits in.
        pressed = false;
        X::Instance(GetScene())->StartGarage();
    }
};

// Needs a boot from a template that put an EnableCounter on the loading camera, such as the two
// below.
EnableCounter* LoadingCameraCounter(App& app) {
    return app.Common().FindChild(kLoadingCameraObjectName)->GetComponent<EnableCounter>();
}

// The counter goes in while the tree is being built, before the manager boots, so a switch-on
// during Boot() is counted too.
engine::Template WithLoadingCameraCounter() {
    return CommonWith([](engine::SceneObject& common) {
        common.FindChild(kLoadingCameraObjectName)->AddComponent<EnableCounter>();
    });
}

engine::Template FirstRunWithLoadingCameraCounter() {
    return apptest::WithFirstRunTutorial([](engine::SceneObject& common) {
        common.FindChild(kLoadingCameraObjectName)->AddComponent<EnableCounter>();
    });
}

}  // namespace

TEST(BootTest, FirstStartGoesStraightIntoTheTutorialRun) {
    App app;
    X& x = app.Boot(FirstRunWithLoadingCameraCounter());

    EXPECT_EQ(x.carSelected, 0);
    EXPECT_EQ(x.league, 1);
    EXPECT_EQ(x.gameMode, RaceMode::ENDLESS);
    EXPECT_EQ(x.gameLocation, 1);
    EXPECT_EQ(x.tutorialStep, 1);
    EXPECT_EQ(app.GetScene().GetDevice().targetFrameRate, 60);
    // Loading: the loading view is up and no root exists yet.
    EXPECT_TRUE(x.loadingCamera->ActiveInHierarchy());
    // Exactly one switch-on during Boot(): the camera was not turned off and on again along the
    // way.
    EXPECT_EQ(LoadingCameraCounter(app)->enables, 1);
    EXPECT_EQ(x.GameRoot(), nullptr);

    // The two waits bracket the 5.0 second loading time: nothing may exist at 4.9, and 4.9 + 0.2 =
    // 5.1 is past it.
    app.Driver().RunSeconds(4.9);
    EXPECT_EQ(x.GameRoot(), nullptr) << "the run root came before the loading time";
    app.Driver().RunSeconds(0.2);
    ASSERT_NE(x.GameRoot(), nullptr);
    // An instantiated root carries its template's name plus "(Clone)", so object counts by name in
    // these tests use that form.
    EXPECT_EQ(x.GameRoot()->Name(), "Game(Clone)");
    EXPECT_EQ(app.CountObjects("Garage(Clone)"), 0);
    EXPECT_FALSE(x.loadingCamera->ActiveInHierarchy());
    ASSERT_TRUE(x.obj2DCam);
    EXPECT_EQ(x.obj2DCam->Parent(), x.GameRoot());
    EXPECT_EQ(x.obj2DCam->Name(), kCamera2DObjectName);
}

TEST(BootTest, WithoutTheGuidedFirstRunANewPlayerStartsInTheGarage) {
    App app;
    X& x = app.Boot(CommonWith([](engine::SceneObject& common) {
        common.FindChild(kLoadingCameraObjectName)->AddComponent<EnableCounter>();
        common.GetComponent<X>()->firstStartTutorial = false;  // a start scene without the guided run
    }));
    EXPECT_EQ(app.CountLogLines("Game not loaded"), 1);
    EXPECT_EQ(x.tutorialStep, -1);
    app.Driver().RunSeconds(kPastLoading);
    // Zero switch-ons says more than a camera that is off at the end, since it also rules out a
    // brief flash during loading.
    EXPECT_EQ(LoadingCameraCounter(app)->enables, 0);
    ASSERT_NE(x.GarageRoot(), nullptr);
    EXPECT_EQ(x.GameRoot(), nullptr);
    // The new profile is stored all the same.
    EXPECT_EQ(app.GetScene().Prefs().GetInt("league_1", 0), 6);
}

TEST(BootTest, ReturningPlayerSeesTheGarageWithoutTheLoadingCamera) {
    App app(apptest::ReturningPlayerStore());
    X& x = app.Boot(WithLoadingCameraCounter());

    EXPECT_EQ(app.CountLogLines("Game loaded"), 1);
    EXPECT_EQ(x.tutorialStep, -1);
    app.Driver().RunSeconds(kPastLoading);

    EXPECT_EQ(LoadingCameraCounter(app)->enables, 0);
    // ActiveSelf reads the camera's own switch, so a switched-off parent cannot make this pass.
    EXPECT_FALSE(x.loadingCamera->ActiveSelf());
    ASSERT_NE(x.GarageRoot(), nullptr);
    EXPECT_EQ(x.GarageRoot()->Name(), "Garage(Clone)");
    EXPECT_EQ(x.GameRoot(), nullptr);
    ASSERT_TRUE(x.obj2DCam);
    EXPECT_EQ(x.obj2DCam->Parent(), x.GarageRoot());
}

TEST(BootTest, RootsSeeTheManagerWithPrizesAndQualityAlreadySet) {
    auto store = apptest::ReturningPlayerStore();
    // Written before Boot(), because the prizes must already reflect it when the garage root is
    // created.
    store->SetInt("LEAGUE_1_WIN", 1);
    engine::Device device;
    device.graphicsDeviceName = "Mali-T624";
    StartSceneTemplates templates;
    // Replaces just the build function, so the garage template keeps its name and the rest of its
    // settings.
    templates.garage.build = [](engine::SceneObject& root) { root.AddComponent<RootProbe>(); };
    App app(std::move(store), device);
    X& x = app.Boot(CommonWith([](engine::SceneObject&) {}, templates));
    app.Driver().RunSeconds(kPastLoading);

    ASSERT_NE(x.GarageRoot(), nullptr);
    auto* probe = x.GarageRoot()->GetComponent<RootProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->sawInstance);
    EXPECT_EQ(probe->quality, QualityMode::LOW_NO_CUBE);
    EXPECT_EQ(probe->leagueOnePrize, 600);
    // The garage root is created while the loading camera is off.
    EXPECT_FALSE(probe->loadingCameraOn);
}

TEST(BootTest, StartGameFromARunLeavesExactlyOneFreshRunRoot) {
    StartSceneTemplates templates;
    // The template keeps the name "Game" so that its instances still count as "Game(Clone)". It
    // also builds the 2D camera child, which the last check expects the manager to pick up from
    // the new root.
    templates.game = engine::Template{"Game", [](engine::SceneObject& root) {
                                          root.AddComponent<FakeGame>();
                                          root.GetScene().CreateObject(std::string(kCamera2DObjectName), &root);
                                      }};
    App app;
    X& x = app.Boot(apptest::WithFirstRunTutorial({}, templates));
    app.Driver().RunSeconds(kPastLoading);
    engine::SceneObject* firstRoot = x.GameRoot();
    ASSERT_NE(firstRoot, nullptr);
    EXPECT_EQ(x.GameScript<FakeGame>(), firstRoot->GetComponent<FakeGame>());
    // The id is kept as a number because firstRoot dangles once the root is destroyed, and a new
    // root could even land at the same address.
    const int firstId = firstRoot->InstanceId();

    // Puts the run in a paused state, flag set and time stopped, which StartGame has to undo. With
    // the scale left at 0 the loading wait would never end.
    x.gamePaused = true;
    X::SetTimeScale(app.GetScene(), 0);
    x.StartGame();
    // The switch resets the time scale, so the loading wait runs.
    EXPECT_FLOAT_EQ(app.GetScene().GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(x.loadingCamera->ActiveInHierarchy());
    app.Driver().RunFrame();
    EXPECT_EQ(app.CountObjects("Game(Clone)"), 0) << "the old run root outlived the switch";
    EXPECT_FALSE(x.gameScript);

    app.Driver().RunSeconds(kPastLoading);
    EXPECT_EQ(app.CountObjects("Game(Clone)"), 1);
    ASSERT_NE(x.GameRoot(), nullptr);
    EXPECT_NE(x.GameRoot()->InstanceId(), firstId);
    EXPECT_EQ(x.GameScript<FakeGame>(), x.GameRoot()->GetComponent<FakeGame>());
    EXPECT_FALSE(x.gamePaused);
    EXPECT_EQ(x.obj2DCam->Parent(), x.GameRoot());
}

TEST(BootTest, GarageAndRunReplaceEachOther) {
    App app(apptest::ReturningPlayerStore());
    X& x = app.Boot();
    app.Driver().RunSeconds(kPastLoading);
    ASSERT_NE(x.GarageRoot(), nullptr);

    x.StartGame();
    app.Driver().RunSeconds(kPastLoading);
    EXPECT_EQ(app.CountObjects("Garage(Clone)"), 0);
    EXPECT_EQ(app.CountObjects("Game(Clone)"), 1);

    // Set again because StartGame clears the flag. The garage switch is then checked to leave it
    // as it was.
    x.gamePaused = true;
    x.StartGarage();
    app.Driver().RunSeconds(kPastLoading);
    EXPECT_EQ(app.CountObjects("Game(Clone)"), 0);
    EXPECT_EQ(app.CountObjects("Garage(Clone)"), 1);
    // The garage switch leaves the pause flag alone.
    EXPECT_TRUE(x.gamePaused);
}

// A switch asked for while another waits out its loading time replaces it:
// the run does not end up beside a garage built a moment before it.
TEST(BootTest, ASwitchAskedForDuringAnotherReplacesIt) {
    App app(apptest::ReturningPlayerStore());
    X& x = app.Boot();  // the garage is loading
    // One second into the garage's 5 second wait. The run then gets 5.1 more, 6.1 in total, so a
    // garage load that was still pending would have come due and shown up in the counts.
    app.Driver().RunSeconds(1);
    x.StartGame();
    app.Driver().RunSeconds(kPastLoading);
    EXPECT_EQ(app.CountObjects("Garage(Clone)"), 0);
    EXPECT_EQ(app.CountObjects("Game(Clone)"), 1);

    // The same replacement with a run already standing: the garage request removes it, and the
    // later request must still end in a single run root.
    x.StartGarage();
    app.Driver().RunSeconds(1);
    x.StartGame();
    app.Driver().RunSeconds(kPastLoading);
    EXPECT_EQ(app.CountObjects("Garage(Clone)"), 0);
    EXPECT_EQ(app.CountObjects("Game(Clone)"), 1);
}

TEST(BootTest, SwitchAskedForFromInsideTheRunRootOutlivesThatRoot) {
    StartSceneTemplates templates;
    templates.game = engine::Template{"Game", [](engine::SceneObject& root) { root.AddComponent<GarageButton>(); }};
    App app;
    X& x = app.Boot(apptest::WithFirstRunTutorial({}, templates));
    app.Driver().RunSeconds(kPastLoading);
    ASSERT_NE(x.GameRoot(), nullptr);

    // Like the results screen's garage button: part of the root it removes.
    x.GameRoot()->GetComponent<GarageButton>()->pressed = true;
    // Enough frames for the button to act and its root to go, yet far short of the loading time,
    // so neither root exists in between.
    app.Driver().RunFrames(2);
    EXPECT_EQ(x.GameRoot(), nullptr);
    app.Driver().RunSeconds(kPastLoading);
    // The load has to finish although the component that asked for it was destroyed with its root,
    // so the wait cannot depend on that object.
    EXPECT_NE(x.GarageRoot(), nullptr);
}

TEST(BootTest, LoadingHintIsOneOfTheSixHints) {
    App app;
    X& x = app.Boot();
    std::set<std::string> hints;
    for (int n = 1; n <= 6; ++n) hints.insert(LookUpText(app.GetScene(), "HINT_" + std::to_string(n)));
    // Six distinct texts are needed here: if two hints read the same, the set could not show that
    // both were drawn.
    ASSERT_EQ(hints.size(), 6u);
    // The neighbours on either side of the range catch a draw that is off by one at either end.
    const std::string hint0 = LookUpText(app.GetScene(), "HINT_0");
    const std::string hint7 = LookUpText(app.GetScene(), "HINT_7");

    std::set<std::string> shown;
    // No time passes between the calls, so each load replaces the one still waiting. With even,
    // independent draws, the chance that a given hint is missing after 300 loads is (5/6)^300,
    // about 2 in 10^24.
    for (int load = 0; load < 300; ++load) {
        // Each load draws its hint in its first step.
        x.StartGame();
        const std::string text = x.loadingTxt->Text();
        ASSERT_TRUE(hints.count(text)) << "hint text \"" << text << "\"";
        EXPECT_NE(text, hint0);
        EXPECT_NE(text, hint7);
        shown.insert(text);
    }
    EXPECT_EQ(shown, hints) << "some hint never came up in 300 loads";
}

TEST(BootTest, InstanceIsTheManagerOfTheAskingScene) {
    App first;
    X& a = first.Boot();
    EXPECT_EQ(X::Instance(), &a);
    EXPECT_EQ(X::Instance(first.GetScene()), &a);
    {
        App second;
        X& b = second.Boot();
        EXPECT_EQ(X::Instance(second.GetScene()), &b);
        // The stored instance belongs to another scene: look it up again.
        EXPECT_EQ(X::Instance(first.GetScene()), &a);
        // Without a scene, the call returns the manager found by the latest lookup, here the first
        // scene's.
        EXPECT_EQ(X::Instance(), &a);
        // Makes the second manager the stored instance again just before its scene ends, which is
        // what gives the null check after the block its meaning.
        EXPECT_EQ(X::Instance(second.GetScene()), &b);
    }
    // The second scene's manager is gone; it must not linger as the instance.
    EXPECT_EQ(X::Instance(), nullptr);
    EXPECT_EQ(X::Instance(first.GetScene()), &a);
    // A scene in which no manager was built gives null rather than another scene's manager.
    engine::Scene empty;
    EXPECT_EQ(X::Instance(empty), nullptr);
}

TEST(BootTest, InstanceIsClearedWhenItsManagerIsDestroyed) {
    {
        App app;
        app.Boot();
        EXPECT_NE(X::Instance(), nullptr);
    }
    EXPECT_EQ(X::Instance(), nullptr);
}

TEST(BootTest, CarTemplatesGiveTheirPlayerCarWithoutComingToLife) {
    StartSceneTemplates templates;
    templates.cars.clear();
    for (int car = 0; car < 3; ++car)
        templates.cars.push_back(engine::Template{"Car_" + std::to_string(car), [car](engine::SceneObject& root) {
                                                      // Speeds 3, 4 and 5 for cars 0 to 2, so a mix-up
                                                      // between slots shows in the value.
                                                      root.AddComponent<FakePlayerCar>()->defaultSpeed = 3 + car;
                                                  }});
    templates.cars.push_back(engine::Template{"Car_3", {}});  // an empty slot
    App app;
    X& x = app.Boot(CommonWith([](engine::SceneObject&) {}, templates));

    for (int car = 0; car < 3; ++car) {
        auto* model = x.PlayerPrefabCar<FakePlayerCar>(car);
        ASSERT_NE(model, nullptr) << "car " << car;
        EXPECT_EQ(model->defaultSpeed, 3 + car);
        EXPECT_FALSE(model->created) << "a car template came to life at boot";
    }
    // Covers both the slot given an empty template (3) and the slots past the end of the
    // four-entry list.
    for (int car = 3; car < kCarCount; ++car) EXPECT_FALSE(x.playerPrefabCars[car]) << "car " << car;
    EXPECT_EQ(app.GetScene().Find("Car_0(Clone)"), nullptr);
}

TEST(BootTest, SoundSettingSwitchesTheAudioEventRoot) {
    // Both settings are run, so neither result can come from a fixed default.
    for (int sounds : {0, 1}) {
        auto store = apptest::ReturningPlayerStore();
        store->SetInt("sounds", sounds);
        App app(std::move(store));
        X& x = app.Boot();
        // The cast relies on the headless scene using RecordingAudio as its audio service.
        auto& audio = static_cast<engine::RecordingAudio&>(app.GetScene().Audio());
        EXPECT_EQ(x.sounds, sounds == 1);
        EXPECT_EQ(x.audioMiddlewareRoot->ActiveSelf(), sounds == 1);
        EXPECT_EQ(audio.EventsEnabled(), sounds == 1);
        // A settings window switching the root later.
        x.audioMiddlewareRoot->SetActive(sounds != 1);
        // Events follow the root's active state at once, not just the setting read at boot.
        EXPECT_EQ(audio.EventsEnabled(), sounds != 1);
    }
}

TEST(BootTest, LoadingHintIsInTheDeviceLanguage) {
    std::set<std::string> englishHints;
    {
        App english;
        english.Boot();
        for (int n = 1; n <= 6; ++n) englishHints.insert(LookUpText(english.GetScene(), "HINT_" + std::to_string(n)));
    }
    engine::Device device;
    device.systemLanguage = "German";
    App german(nullptr, device);
    X& x = german.Boot();
    const std::string shown = x.loadingTxt->Text();
    // A missing text would be empty and so absent from the English set as well. Without this check
    // the next one would pass for the wrong reason.
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(englishHints.count(shown), 0u) << "an English hint on a German device: " << shown;
}
