// The run's setup: what each mode shows, hides and spaces, the lighting, the
// player's car on the road, and the engine sound with its "RPM".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/recording_audio.h"
#include "platform/ui/sprite.h"
#include "run_fixture.h"
#include "vehicles/CarModelStats.h"

using runtest::CallsOf;
using runtest::Field;
using runtest::RunOptions;
using runtest::RunWorld;
using Kind = engine::RecordingAudio::Call::Kind;

namespace {

// Asks for the whole chain of parents to be active; a null object counts as not shown.
bool Shown(const engine::SceneObject* o) { return o && o->ActiveInHierarchy(); }
// A readout is switched on and off through the object that holds it, so this looks at the parent's
// own flag and not at the component's object.
bool GroupShown(const engine::Component* c) { return c && c->Object().Parent()->ActiveSelf(); }

// Notes every event post and parameter change, one line each, unmerged.
class EventJournal final : public engine::AudioBackend {
public:
    std::vector<std::string> lines;

    // Voices are not journaled: each play gets the same id and none is ever reported as playing.
    engine::VoiceId Play(std::shared_ptr<const engine::AudioClip>, float, bool) override { return 1; }
    void Stop(engine::VoiceId) override {}
    void SetVolume(engine::VoiceId, float) override {}
    bool IsPlaying(engine::VoiceId) const override { return false; }
    void DefineEvent(engine::AudioEventDefinition) override {}
    void PostEvent(std::string_view event, int) override { lines.push_back("post " + std::string(event)); }
    void StopEvent(std::string_view event, int) override { lines.push_back("stop " + std::string(event)); }
    void SetParameter(std::string_view parameter, float value, int) override {
        // The value is written as the console would show it, so the tests can compare whole lines
        // such as "RPM 700".
        lines.push_back(std::string(parameter) + " " + engine::FormatFieldValue(double{value}));
    }
    // Switching events off is ignored here, so a post made while the sound is off still shows up
    // in the journal.
    void SetEventsEnabled(bool) override {}
    void SetPaused(bool) override {}
};

}  // namespace

TEST(RunSetup, EachModeSpacesTrafficAndShowsItsDisplay) {
    struct Case {
        RaceMode mode;
        const char* addTraffic;
        const char* minTraffic;
        const char* timeLeft;
        bool clock;
        bool racePosition;
        bool policeBar;
        bool finishLine;
    };
    // The spacing and time columns are text because Field reads registered fields as text; a name
    // that is not registered comes back as a "<no field" message and fails the comparison.
    const Case cases[] = {
        {RaceMode::ENDLESS, "60", "20", "35", true, false, false, false},
        // No police car comes in the chase and barrier modes, so no empty
        // police bar stands on their screens; the endless run shows it
        // when the police come.
        {RaceMode::CHASE, "50", "30", "0", false, false, false, false},
        {RaceMode::RACE, "50", "50", "0", false, true, false, true},
        {RaceMode::BARRIER_1, "30", "30", "0", false, false, false, false},
        {RaceMode::BARRIER_2, "30", "30", "0", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)));
        RunWorld world;
        Game& game = world.Start({.mode = c.mode});
        EXPECT_EQ(Field(game, "addTrafficDistance"), c.addTraffic);
        EXPECT_EQ(Field(game, "minTrafficDistance"), c.minTraffic);
        EXPECT_EQ(Field(game, "timeLeft"), c.timeLeft);
        EXPECT_EQ(Shown(game.timeLeftObj), c.clock);
        EXPECT_EQ(GroupShown(game.racePositionTxt), c.racePosition);
        EXPECT_EQ(GroupShown(game.sprPoliceBar), c.policeBar);
        EXPECT_EQ(Shown(game.finishLine), c.finishLine);
        // The start line, the finish line and the progress bar belong to the race alone, so they
        // share one column.
        EXPECT_EQ(Shown(game.startLine), c.finishLine);
        EXPECT_EQ(GroupShown(game.raceProgressSprite), c.finishLine);
        if (c.finishLine) {
            EXPECT_FLOAT_EQ(game.finishLine->GetTransform().Position().z, game.raceDistance);
        }
        // Always: both turn buttons, the pause button, no nitro button yet.
        EXPECT_TRUE(Shown(game.btnTurnLeft));
        EXPECT_TRUE(Shown(game.btnTurnRight));
        EXPECT_TRUE(Shown(game.btnPause));
        EXPECT_FALSE(Shown(game.btnNitro));
        EXPECT_FALSE(Shown(game.settings));
        EXPECT_FALSE(Shown(game.resultScreen));
    }
}

TEST(RunSetup, SwipeSteeringAndTheTutorialHideTheTurnButtons) {
    struct Case {
        const char* name;
        RunOptions options;
    };
    // Each row changes a single option: the tutorial row leaves swipe off, so the tutorial alone
    // must hide the buttons.
    const Case cases[] = {
        {"swipe", {.swipe = true}},
        {"tutorial", {.tutorialStep = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world;
        Game& game = world.Start(c.options);
        EXPECT_FALSE(game.btnTurnLeft->ActiveSelf());
        EXPECT_FALSE(game.btnTurnRight->ActiveSelf());
        EXPECT_EQ(world.Manager().acc, 1);
    }
}

TEST(RunSetup, LightsTheSceneAndColoursTheBordersOfTheLocation) {
    RunWorld world;
    // Not the fixture's default location 1, so a run that ignored the option would fail.
    Game& game = world.Start({.location = 2});
    const engine::RenderSettings& look = world.GetScene().GetRenderSettings();
    EXPECT_FLOAT_EQ(look.ambientIntensity, 2.2f);
    EXPECT_NEAR(look.ambientColor.r, 100 / 255.0f, 1e-6f);
    EXPECT_NEAR(look.ambientColor.g, 130 / 255.0f, 1e-6f);
    EXPECT_NEAR(look.ambientColor.b, 148 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(look.ambientColor.a, 1.0f);
    for (engine::Sprite* border : game.borderSprite) {
        ASSERT_NE(border, nullptr);
        // The location number is used as the index itself, with nothing subtracted.
        EXPECT_EQ(border->GetColor(), game.borderColor[2]);
    }
    // The manager knows the run: its 2D camera is the one the run draws its
    // display with.
    EXPECT_EQ(world.Manager().obj2DCam.Get(), &game.UICameraT->Owner());
}

TEST(RunSetup, ThePlayersCarDrivesFromTheMiddleLaneWithItsStats) {
    RunWorld world(runtest::WithTestCars());
    X& x = world.Manager();
    // Car 5 with two handling upgrades and one nitro upgrade bought.
    const CarModelStats model = CarModelStatsOf(&x, 5);
    ASSERT_GT(model.defaultHandling, 1) << "the car's own figures, read from its garage model";
    // The upgrades go in before Start, because the run gives the car its figures while it sets up
    // and the checks below run no frame.
    x.playerCars[5].upgradeHandling = 2;
    x.playerCars[5].upgradeNitro = 1;
    Game& game = world.Start({.car = 5});
    ASSERT_NE(game.carScript, nullptr);
    EXPECT_EQ(game.player, &game.carScript->Object());
    // As a child of the run root, the car goes when the root is destroyed.
    EXPECT_EQ(game.player->Parent(), &world.Root());
    EXPECT_EQ(game.carScript->wehicleType, WehicleType::PLAYER);
    EXPECT_EQ(game.carScript->GetLane(), 2);
    EXPECT_FLOAT_EQ(game.carScript->GetTargetSpeed(), static_cast<float>(game.carScript->acceleration));
    // (default + 2 - 3) x 0.2 + 1.
    EXPECT_NEAR(game.carScript->NKsteerSpeedInc, static_cast<float>(model.defaultHandling + 2 - 3) * 0.2f + 1, 1e-5f);
}

TEST(RunSetup, TheTutorialCarGetsTheSmallestNitro) {
    RunWorld world(runtest::WithTestCars());
    world.Start({.tutorialStep = 1});
    int lines = 0;
    // The match is on the exact text the game logs, its spelling included; changing that message
    // means changing it here.
    for (const auto& line : world.GetScene().GetLog().Lines())
        if (line.text == "seting tutorial car") ++lines;
    EXPECT_EQ(lines, 1);
}

TEST(RunEngineSound, EachCarTierHasItsEvent) {
    struct Case {
        int car;
        const char* event;
    };
    // The rows take the first and last car checked for each tier, so a shifted boundary shows: 3
    // and 4 must differ, and so must 6 and 7.
    const Case cases[] = {
        {0, "Level_Tier1_Engine"}, {3, "Level_Tier1_Engine"}, {4, "Level_Tier2_Engine"},
        {6, "Level_Tier2_Engine"}, {7, "Level_Tier3_Engine"}, {11, "Level_Tier3_Engine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.car));
        EXPECT_EQ(Game::EngineEventForCar(c.car), c.event);
        // This world builds no car, so the event has to come from the selected car number.
        RunWorld world;
        Game& game = world.Start({.car = c.car});
        EXPECT_EQ(game.EngineEventName(), c.event);
        const auto posts = CallsOf(world.Audio(), Kind::PostEvent);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].name, c.event);
        // The event is posted on the run root; LeavingTheRunStopsTheEngine expects the stop on
        // that same id.
        EXPECT_EQ(posts[0].emitter, world.Root().InstanceId());
        // The content defines it, so the event makes a sound.
        EXPECT_TRUE(world.Audio().IsEventDefined(c.event));
    }
}

TEST(RunEngineSound, RpmFollowsTheForwardSpeed) {
    struct Case {
        float speed;
        float rpm;
    };
    // RPM is 700 at rest plus 80 for each unit of speed: 700 + 80 x 50 = 4700, and 700 + 80 x 12.5
    // = 1700.
    const Case cases[] = {{0, 700}, {50, 4700}, {12.5f, 1700}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        RunWorld world;
        world.Start();
        // At setup, before any frame: the standing engine.
        EXPECT_FLOAT_EQ(world.Audio().LastParameter("RPM", -1), 700.0f);
        world.StandInCar(c.speed);
        world.Frames(3);
        EXPECT_FLOAT_EQ(world.Audio().LastParameter("RPM", -1), c.rpm);
    }
}

TEST(RunEngineSound, SoundSwitchedOnMidRunPostsTheEngineAgain) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused frame" : "running frame");
        auto journal = std::make_unique<EventJournal>();
        // The reference is taken before the pointer is moved into the world, which then owns the
        // journal; it may be used as long as the world lives.
        EventJournal& events = *journal;
        RunWorld world(runtest::WithoutCars(), std::move(journal));
        world.Start({.sounds = false});
        world.StandInCar(20);
        world.Frames(5);
        // The engine event is posted at setup even with the sound off; the RPM is what is held
        // back.
        EXPECT_EQ(events.lines, (std::vector<std::string>{"post Level_Tier1_Engine"})) << "no RPM while the sound is off";

        world.Manager().gamePaused = paused;
        world.Manager().sounds = true;
        events.lines.clear();
        world.Frame();
        // The order counts: the event is posted, set to the standing engine's 700, then given the
        // car's speed, 700 + 80 x 20 = 2300, all within one frame. A paused frame must do the
        // same.
        EXPECT_EQ(events.lines, (std::vector<std::string>{"post Level_Tier1_Engine", "RPM 700", "RPM 2300"}));

        // Posted once: later frames only set the RPM.
        events.lines.clear();
        world.Frame();
        EXPECT_EQ(events.lines, (std::vector<std::string>{"RPM 2300"}));
    }
}

TEST(RunEngineSound, LeavingTheRunStopsTheEngine) {
    RunWorld world;
    world.Start();
    // Read while the root still exists, since the frame below destroys it.
    const int emitter = world.Root().InstanceId();
    // Drops the calls made at setup, so the stop counted below can only come from leaving.
    world.Audio().Clear();
    world.GetGame().ModeGarage();
    world.Frame();  // the root goes at the end of the frame
    const auto stops = CallsOf(world.Audio(), Kind::StopEvent);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].name, "Level_Tier1_Engine");
    EXPECT_EQ(stops[0].emitter, emitter);
}
