// Overtakes: the trigger volume that the player's car carries, the nitro
// each overtake fills and the combo that multiplies it, the floating score
// texts over the car, and the pooled skid marks.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "content/car_templates.h"
#include "content/run_fx_templates.h"
#include "platform/headless/headless_driver.h"
#include "platform/render.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"
#include "run/BreakingSkid.h"
#include "run/DepthMaskProgress.h"
#include "run/OvertakingCollider.h"
#include "platform/ui/screen_scale.h"
#include "run/ScoreFade.h"
#include "run_fixture.h"

namespace {

using runtest::RunWorld;

// A run root with the given player cars and the skid and score-text pools,
// and nothing on the road that the test does not put there.
StartSceneTemplates WithEffects(std::vector<engine::Template> playerCars) {
    RunTemplates run;
    run.playerCars = std::move(playerCars);
    AddRunEffectTemplates(run);
    StartSceneTemplates templates;
    templates.game = RunRootTemplate(run);
    return templates;
}

StartSceneTemplates WithTestCarsAndEffects() {
    return WithEffects(std::vector<engine::Template>(kCarCount, runtest::TestPlayerCarTemplate()));
}

// The texts showing now, in pool order.
std::vector<std::string> ShownTexts(const Game& game) {
    std::vector<std::string> out;
    for (const ScoreFade* fade : game.scoreFade)
        if (fade->Object().ActiveSelf()) out.push_back(fade->_txt->GetText());
    return out;
}

OvertakingCollider& TriggerOf(const Game& game) {
    return *game.carScript->overtakeCollider->GetComponent<OvertakingCollider>();
}

// A run whose first frame has passed (the car has taken its trigger along).
Game& StartedRun(RunWorld& world, const runtest::RunOptions& options = {}) {
    Game& game = world.Start(options);
    world.Frame();
    return game;
}

}  // namespace

// ---- Counting an overtake ----

TEST(OvertakingTrigger, CountsACarThatMovedMoreAlongTheRoadThanSideways) {
    struct Case {
        const char* what;
        std::vector<engine::Vec3> entries;  // StartOvertake positions, in order
        bool exits;
        engine::Vec3 exit;
        int overtakes;
    };
    const Case cases[] = {
        {"passed in the next lane", {{2.5f, 0, 10}}, true, {2.5f, 0, 19}, 1},
        {"changed lanes while being passed", {{2.5f, 0, 10}}, true, {0, 0, 19}, 1},
        {"drifted sideways through", {{2.5f, 0, 10}}, true, {5.5f, 0, 12}, 0},
        {"sideways exactly as far as forward", {{0, 0, 0}}, true, {2, 1, 3}, 0},
        {"height counts as sideways", {{0, 0, 0}}, true, {0, 2, 1.5f}, 0},
        {"moved backward", {{2.5f, 0, 10}}, true, {2.5f, 0, 1}, 0},
        {"left without ever entering", {}, true, {2.5f, 0, 19}, 0},
        // The second entry is ignored: measured from the first one the car
        // went 21 forward and 3 sideways.
        {"entered twice before leaving", {{0, 0, 0}, {0, 0, 20}}, true, {3, 0, 21}, 1},
        {"still inside", {{2.5f, 0, 10}}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunWorld world(WithTestCarsAndEffects());
        Game& game = StartedRun(world);
        OvertakingCollider& trigger = TriggerOf(game);
        constexpr int kCar = 4711;
        for (engine::Vec3 p : c.entries) trigger.StartOvertake(kCar, p);
        EXPECT_EQ(trigger.enteringCollision.size(), c.entries.empty() ? 0u : 1u);
        if (c.exits) trigger.Overtake(kCar, c.exit);
        EXPECT_EQ(game.iOvertakes, c.overtakes);
        EXPECT_EQ(trigger.enteringCollision.size(), c.exits || c.entries.empty() ? 0u : 1u);
    }
}

// Real cars on the road drive past the player's car in the next lane.
TEST(OvertakingTrigger, OnlyTrafficPassingThroughTheTriggerScores) {
    enum class Passing { Traffic, TrafficBlinkingInside, Police, Opponent, Barrier };
    struct Case {
        const char* what;
        Passing passing;
        int overtakes;
    };
    const Case cases[] = {
        {"traffic", Passing::Traffic, 1},
        // Its collider off and on again inside: it enters twice, counts once.
        {"traffic that blinks inside", Passing::TrafficBlinkingInside, 1},
        {"police", Passing::Police, 0},
        {"opponent", Passing::Opponent, 0},
        {"road block", Passing::Barrier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunWorld world(WithEffects(PlayerCarTemplates()));
        Game& game = StartedRun(world);
        PlayerCarLow& player = *game.carScript;
        ASSERT_NE(player.overtakeCollider, nullptr);
        ASSERT_EQ(player.overtakeCollider->Parent(), &player.Object());
        player.AccToMax();
        const float speed = player.GetTargetSpeed();
        const engine::Vec3 at = player.GetTransform().Position();
        constexpr int kLane = 3;
        const float aheadZ = at.z + 12;

        engine::Scene& scene = world.GetScene();
        Wehicle* other = nullptr;
        auto spawn = [&](const engine::Template& t, WehicleType type) {
            engine::SceneObject* o = scene.Instantiate(t, engine::Vec3{}, engine::Quat::Identity(), &game.Object());
            o->SetActive(false);
            other = o->GetComponent<Wehicle>();
            other->SetWehicleProperties(type, kLane, Direction::NORMAL, speed / 2, &game);
            engine::Transform& ot = other->GetTransform();
            ot.SetPosition({Wehicle::kLaneX[kLane], ot.Position().y, aheadZ});
        };
        switch (c.passing) {
            case Passing::Traffic:
            case Passing::TrafficBlinkingInside: spawn(TrafficCarTemplates()[0], WehicleType::TRAFFIC); break;
            case Passing::Police: spawn(PoliceCarTemplates()[0], WehicleType::POLICE); break;
            case Passing::Opponent: spawn(OpponentCarTemplates()[0], WehicleType::OPPONENT); break;
            case Passing::Barrier: {
                engine::SceneObject* block = scene.CreateObject("Block", &game.Object());
                block->SetLayer(scene.AddLayer("barrier"));
                block->GetTransform().SetPosition({Wehicle::kLaneX[kLane], 0, aheadZ});
                auto* box = block->AddComponent<engine::BoxCollider>();
                box->center = {0, 0.5f, 0};
                box->size = {1.6f, 1.4f, 0.6f};
                break;
            }
        }

        const OvertakingCollider& trigger = TriggerOf(game);
        if (c.passing == Passing::TrafficBlinkingInside) {
            world.Driver().RunSeconds(0.55);  // the car's tail has just entered
            ASSERT_EQ(trigger.enteringCollision.size(), 1u);
            other->EnableCollider(false);
            world.Frames(3);
            other->EnableCollider(true);
            world.Frames(3);
            EXPECT_EQ(trigger.enteringCollision.size(), 1u);
        }
        world.Driver().RunSeconds(2.5);
        EXPECT_EQ(game.iOvertakes, c.overtakes);
        EXPECT_TRUE(trigger.enteringCollision.empty());
        EXPECT_FLOAT_EQ(player.nitroLevel, 50.0f * c.overtakes);
        // Nobody ran into anybody.
        EXPECT_EQ(player.GetLane(), 2);
        if (other) EXPECT_FALSE(other->IsCrashed());
    }
}

// A car that leaves the road while inside (no exit is ever reported)
// starts afresh when the pool spawns it again.
TEST(OvertakingTrigger, ForgetsACarThatLeftTheRoadInsideIt) {
    RunWorld world(WithEffects(PlayerCarTemplates()));
    Game& game = StartedRun(world);
    OvertakingCollider& trigger = TriggerOf(game);
    engine::SceneObject* car =
        world.GetScene().Instantiate(TrafficCarTemplates()[0], engine::Vec3{}, engine::Quat::Identity(), &game.Object());
    car->SetActive(false);
    Wehicle& traffic = *car->GetComponent<Wehicle>();
    traffic.SetWehicleProperties(WehicleType::TRAFFIC, 3, Direction::NORMAL, 0, &game);
    traffic.GetTransform().SetPosition({2.5f, 0, game.carScript->GetTransform().Position().z});
    world.Frames(2);
    ASSERT_EQ(trigger.enteringCollision.size(), 1u);
    car->SetActive(false);
    world.Frame();
    EXPECT_TRUE(trigger.enteringCollision.empty());
}

// ---- Scoring ----

TEST(OvertakeScoring, QuickOvertakesMultiplyTheNitroUntilTheComboRunsOut) {
    RunWorld world(WithTestCarsAndEffects());
    Game& game = StartedRun(world);
    PlayerCarLow& car = *game.carScript;
    car.nitroStep = 10;
    car.nitroLevel = 0;

    const float expectedLevels[] = {10, 30, 60};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) world.Driver().RunSeconds(0.8);  // inside the 1.5 s of the combo
        game.Overtake();
        EXPECT_FLOAT_EQ(car.nitroLevel, expectedLevels[i]);
    }
    world.Frame();
    EXPECT_EQ(game.comboCount, 3);
    EXPECT_EQ(runtest::Text(game.sprComboCount), "3x");
    // The first text has faded; the third took its place in the pool.
    EXPECT_EQ(ShownTexts(game), (std::vector<std::string>{"NITRO +30", "NITRO +20"}));

    world.Driver().RunSeconds(1.6);
    EXPECT_EQ(game.comboCount, 0);
    EXPECT_EQ(runtest::Text(game.sprComboCount), "0x");
    // The combo time has run below zero; the gauge aims at its start, not past it.
    EXPECT_LT(game.comboMeter, 0);
    const DepthMaskProgress& gauge = *game.multyDepthProgress;
    EXPECT_FLOAT_EQ(DepthMaskProgress::TargetAngle(gauge.minAngle, gauge.maxAngle, gauge.progress), gauge.minAngle);

    game.Overtake();
    EXPECT_FLOAT_EQ(car.nitroLevel, 70);
    EXPECT_EQ(ShownTexts(game), std::vector<std::string>{"NITRO +10"});
    EXPECT_EQ(game.iOvertakes, 4);
    world.Frame();
    EXPECT_EQ(runtest::Text(game.sprComboCount), "1x");
    EXPECT_GT(game.multyDepthProgress->progress, 0.95f);
}

TEST(OvertakeScoring, BurnsTutorialsRatingsAndTheFullTank) {
    struct Case {
        const char* what;
        int nitroRating;
        int tutorialStep;
        bool burning;
        int nitroLevel;  // sets the step: 1 gives 50, 2 gives 70
        float levelBefore;
        float levelAfter;
        int overtakes;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // A second overtake of a combo: twice the step.
        {"a plain overtake", 1, -1, false, 1, 100, 200, 1, {"NITRO +100"}},
        {"kept to the tank's size", 1, -1, false, 1, 480, 500, 1, {"NITRO +100"}},
        // Burning: half a step, beyond the capacity, no overtake counted.
        {"during a burn", 2, -1, true, 2, 500, 535, 0, {"=BOOST="}},
        {"no nitro rating", 0, -1, false, 1, 100, 100, 0, {}},
        // The tutorial fills 0.35 of the tank whatever the car; the text
        // still shows the combo's step.
        {"no nitro rating in the tutorial", 0, 3, false, 1, 100, 275, 1, {"NITRO +100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunWorld world(WithTestCarsAndEffects());
        Game& game = StartedRun(world);
        PlayerCarLow& car = *game.carScript;
        car.nitro = c.nitroRating;
        world.Manager().tutorialStep = c.tutorialStep;
        car.SetNitroLevel(c.nitroLevel);
        car.nitroLevel = c.levelBefore;
        car.nitroActive = c.burning;
        game.comboCount = 1;
        game.comboMeter = 0.5f;

        game.Overtake();
        EXPECT_FLOAT_EQ(car.nitroLevel, c.levelAfter);
        EXPECT_EQ(game.iOvertakes, c.overtakes);
        EXPECT_EQ(ShownTexts(game), c.texts);
        // Only a counted overtake touches the combo; a burn leaves it running down.
        EXPECT_EQ(game.comboCount, c.overtakes ? 2 : 1);
        EXPECT_FLOAT_EQ(game.comboMeter, c.overtakes ? game.comboDuration : 0.5f);
        world.Manager().tutorialStep = -1;
    }
}

// ---- Score texts ----

TEST(ScoreTexts, AppearOverThePlayersCarOnScreenThenRiseAndFade) {
    RunWorld world(WithTestCarsAndEffects());
    Game& game = StartedRun(world);
    PlayerCarLow& car = *game.carScript;
    // Off to the right, so the screen position is not simply the centre.
    car.SetLane(4);
    car.nitroStep = 10;
    world.Frame();
    game.Overtake();
    car.nitroActive = true;
    game.Overtake();

    const engine::Camera& ui = *game.UICameraT->Owner().GetComponent<engine::Camera>();
    const engine::Vec3 carOnScreen = game.gameCamera->WorldToScreenPoint(car.GetTransform().Position());
    ASSERT_GT(carOnScreen.x, 700);
    // The second text, shown while the first still stands there, goes a
    // line (50 pixels of the layout) below it instead of over it.
    const float line = 50 * engine::UIScaleRule{}.For(world.GetScene().GetDevice());
    const struct {
        ScoreFade* fade;
        float depth, below;
    } shown[] = {{game.scoreFade[0], 7.13f, 0}, {game.scoreFade[1], 2, line}};
    for (const auto& s : shown) {
        const engine::Vec2 px = engine::OrthographicWorldToScreen(ui, world.GetScene().GetDevice(),
                                                                  s.fade->GetTransform().Position());
        EXPECT_NEAR(px.x, carOnScreen.x, 0.05f);
        EXPECT_NEAR(px.y, carOnScreen.y - s.below, 0.05f);
        EXPECT_FLOAT_EQ(s.fade->GetTransform().LocalPosition().z, s.depth);
    }
    EXPECT_EQ(ShownTexts(game), (std::vector<std::string>{"NITRO +10", "=BOOST="}));

    // Half way: a unit (100 pixels) higher and half faded.
    ScoreFade& nitro = *game.scoreFade[0];
    const float startY = nitro.GetTransform().LocalPosition().y;
    world.Driver().RunSeconds(0.5);
    EXPECT_NEAR(nitro.GetTransform().LocalPosition().y - startY, 1.0f, 0.04f);
    EXPECT_NEAR(nitro._txt->GetColor().a, 0.5f, 0.06f);
    world.Driver().RunSeconds(0.6);
    EXPECT_TRUE(ShownTexts(game).empty());
}

TEST(ScoreTexts, OvertakesBeyondTheTenTextsStillScore) {
    RunWorld world(WithTestCarsAndEffects());
    Game& game = StartedRun(world);
    game.carScript->nitroStep = 1;
    for (int i = 0; i < 12; ++i) game.Overtake();
    EXPECT_EQ(game.iOvertakes, 12);
    EXPECT_EQ(ShownTexts(game).size(), 10u);
    EXPECT_EQ(ShownTexts(game).back(), "NITRO +10");
    EXPECT_FLOAT_EQ(game.carScript->nitroLevel, 78);  // 1 + 2 + ... + 12
    // All at once, and still no two on the same spot.
    for (const ScoreFade* a : game.scoreFade)
        for (const ScoreFade* b : game.scoreFade)
            if (a != b) {
                EXPECT_GT(std::fabs(a->GetTransform().LocalPosition().y - b->GetTransform().LocalPosition().y), 0.45f);
            }
}

// ---- Skid marks ----

TEST(SkidMarks, AStreakStartsAfreshWhenTheSkidMovesAgainAfterStandingStill) {
    engine::Scene scene;
    engine::HeadlessDriver driver(scene);
    engine::SceneObject* o = scene.Instantiate(SkidMarkTemplate());
    auto* skid = o->GetComponent<BreakingSkid>();
    auto* trail = o->GetComponent<engine::TrailRenderer>();
    auto moveBy = [&](float dz, int frames) {
        for (int i = 0; i < frames; ++i) {
            o->GetTransform().Translate({0, 0, dz}, engine::Space::World);
            driver.RunFrame();
        }
    };
    moveBy(0.5f, 10);
    EXPECT_TRUE(skid->activeTrail);
    const std::size_t streak = trail->Points().size();
    EXPECT_GE(streak, 9u);

    // Standing still: active for 0.3 s more, then free; the streak stays.
    driver.RunSeconds(0.25);
    EXPECT_TRUE(skid->activeTrail);
    driver.RunSeconds(0.1);
    EXPECT_FALSE(skid->activeTrail);
    EXPECT_EQ(trail->Points().size(), streak);

    // Moved somewhere else: the old streak goes, the new one starts there.
    o->GetTransform().SetPosition({5, 0, 40});
    driver.RunFrame();
    EXPECT_TRUE(skid->activeTrail);
    ASSERT_EQ(trail->Points().size(), 1u);
    EXPECT_EQ(trail->Points().front().position, engine::Vec3(5, 0, 40));
}

TEST(SkidMarks, LaidUnderTheRearWheelsForTheTimeAskedThenFreeAgain) {
    RunWorld world(WithTestCarsAndEffects());
    Game& game = StartedRun(world);
    ASSERT_EQ(game.skids.size(), 4u);
    // The pool's skids have stood still at the origin since the start.
    world.Driver().RunSeconds(0.4);
    ASSERT_EQ(game.GetInactiveSkid(), game.skids[0]);

    PlayerCarLow& car = *game.carScript;
    car.AccToMax();
    game.StartSkids(0.5f);
    BreakingSkid& left = *game.skids[0];
    BreakingSkid& right = *game.skids[1];
    EXPECT_EQ(game.GetInactiveSkid(), game.skids[2]);
    world.Driver().RunSeconds(0.4);
    // Under the rear corners of the car, on the road, laying streaks.
    const engine::Vec3 carAt = car.GetTransform().Position();
    for (BreakingSkid* skid : {&left, &right}) {
        const engine::Vec3 p = skid->GetTransform().Position();
        EXPECT_NEAR(p.y, 0.02f, 1e-4f);
        EXPECT_LT(p.z, carAt.z - 1);
        EXPECT_NEAR(std::fabs(p.x - carAt.x), 0.7f, 0.05f);
        EXPECT_GT(skid->Object().GetComponent<engine::TrailRenderer>()->Points().size(), 10u);
    }
    EXPECT_LT(left.GetTransform().Position().x, right.GetTransform().Position().x);
    // Asking again while marks are laid makes them go on, with no new skids.
    game.StartSkids(0.3f);
    EXPECT_EQ(game.GetInactiveSkid(), game.skids[2]);

    world.Driver().RunSeconds(0.35);
    EXPECT_FALSE(game.LayingSkids());
    const engine::Vec3 leftStopped = left.GetTransform().Position();
    world.Driver().RunSeconds(0.4);
    // Left where they stopped, free for the next marks.
    EXPECT_EQ(left.GetTransform().Position(), leftStopped);
    EXPECT_EQ(game.GetInactiveSkid(), game.skids[0]);
}
