// The player's car in the run: driving values from the garage record and
// the car's stats, paint per quality level, the overtaking trigger taken
// over at the first frame, pausing and resuming the body, the reflection
// scroll, the coast when the endless clock has run out, and the values the
// console reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/X.h"
#include "content/common_template.h"
#include "platform/render.h"
#include "road_world.h"
#include "vehicles/CarModelStats.h"

using cartest::RoadWorld;

namespace {

// A car scene with the application manager booted (its own loading of the
// first root stopped) and a way to build the player's car after the
// selection and the profile are set up.
class PlayerWorld : public RoadWorld {
public:
    // Runs after RoadWorld has created the run controller and its parked player car. ENDLESS is
    // the default mode here because the clock test depends on it; a test that needs another mode
    // has to change it after construction.
    PlayerWorld() {
        InstantiateStartScene(GetScene(), CommonTemplate());
        x = X::Instance(GetScene());
        x->StopAllRoutines();
        x->tutorialStep = -1;
        x->gameMode = RaceMode::ENDLESS;
    }

    // Selection, upgrades, colours and quality have to be written through this pointer before
    // BuildCar, because the tests check the resulting driving values and paint straight after
    // building, with no frame in between.
    X* x = nullptr;

    // The run's car with renderers for body, trim and windows, below a run
    // root that also holds the overtaking trigger.
    PlayerCarLow& BuildCar() {
        // The car built here is a different object from RoadWorld's own player, which stays parked
        // at z = -200 and is still the one game->carScript points to. Tests must use the returned
        // reference, and those that drive the car hand it the run controller through
        // SetWehicleProperties.
        engine::Scene& scene = GetScene();
        root = scene.CreateObject("Game(Clone)");
        trigger = scene.CreateObject(PlayerCarLow::kOvertakeColliderName, root);
        // Starts away from the origin so that a local position of (0, 0, 0) after the first frame
        // proves the trigger was really moved onto the car, not merely reparented.
        trigger->GetTransform().SetPosition({3, 0, 7});
        // The script's fields are filled in after AddComponent, still inside this builder. The
        // ground offset test expects y = 0.25 as soon as the car is built, so whatever reads the
        // offset must run after the builder has set it.
        engine::Template t{"car", [this](engine::SceneObject& car) {
                               car.SetLayer(trafficLayer);
                               auto* body = car.AddComponent<engine::RigidBody>();
                               body->mass = 1000;
                               // Leaves sideways and forward movement and turning about the
                               // vertical axis free, while height and tilt stay fixed.
                               body->constraints = engine::kFreezePositionY | engine::kFreezeRotationX |
                                                   engine::kFreezeRotationZ;
                               car.AddComponent<engine::BoxCollider>()->size = {2, 1.4f, 4};
                               auto* script = car.AddComponent<PlayerCarLow>();
                               script->groundOffset = 0.25f;
                               script->body = Part(car, "body_paint");
                               script->body2 = Part(car, "matte_trim");
                               script->glass = Part(car, "glass_windows");
                           }};
        engine::SceneObject* car = scene.Instantiate(t, root);
        return *car->GetComponent<PlayerCarLow>();
    }

    // Both stay null until BuildCar fills them in.
    engine::SceneObject* root = nullptr;
    engine::SceneObject* trigger = nullptr;

private:
    // Builds a one-triangle child with its own mesh and material on each call, so a change to one
    // part cannot show up on another. The starting values are chosen to be told apart: the two UV
    // sets differ (0.1 against 0.7), the main and detail textures are separate objects, and the
    // offset is not zero, so a swap or a reset is visible.
    engine::MeshRenderer* Part(engine::SceneObject& car, const char* name) {
        engine::SceneObject* o = GetScene().CreateObject(name, &car);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->indices = {0, 1, 2};
        mesh->uv0 = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}};
        mesh->uv1 = {{0.7f, 0.7f}, {0.8f, 0.8f}, {0.9f, 0.9f}};
        r->mesh = mesh;
        auto material = std::make_shared<engine::Material>();
        material->mainTexture = std::make_shared<engine::Texture>();
        material->detailTexture = std::make_shared<engine::Texture>();
        material->mainTextureOffset = {0.5f, 0.5f};
        r->SetSharedMaterial(material);
        return r;
    }
};

// Reads a field by name as text, the way the console sees it. An unknown name gives a readable
// placeholder, so the comparison fails showing which field is missing and no null getter is
// called.
std::string Field(const engine::Component& c, std::string_view name) {
    const auto* getter = c.Class().FindField(name);
    if (!getter) return "<no field " + std::string(name) + ">";
    return engine::FormatFieldValue((*getter)(c));
}

// Compares with a tolerance because the expected colours are products of floats, such as 0.5 ×
// 0.8, which need not be bit-exact.
void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(PlayerCarLow, DrivingValuesComeFromTheCarsStatsAndItsUpgrades) {
    struct Case {
        int car;
        int upgradeSpeed, upgradeHandling, upgradeNitro;
    };
    const Case cases[] = {{0, 0, 0, 0}, {2, 1, 2, 1}, {11, 3, 1, 0}, {7, 0, 4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        PlayerWorld world;
        world.x->carSelected = c.car;
        CarStat& stat = world.x->playerCars[c.car];
        stat.upgradeSpeed = c.upgradeSpeed;
        stat.upgradeHandling = c.upgradeHandling;
        stat.upgradeNitro = c.upgradeNitro;
        PlayerCarLow& car = world.BuildCar();
        const CarModelStats model = CarModelStatsOf(world.x, c.car);
        // Speed levels count from 3, which gives 35, and each level is worth 3. Car 2 with default
        // speed 2 and one upgrade gives 35 + 3 × (2 + 1 - 3) = 35. Steering takes the upgrade
        // alone, while nitro adds the upgrade to the model's default.
        EXPECT_EQ(car.acceleration, 35 + 3 * (model.defaultSpeed + c.upgradeSpeed - 3));
        EXPECT_EQ(car.steering, c.upgradeHandling);
        EXPECT_EQ(car.nitro, model.defaultNitro + c.upgradeNitro);
    }
}

TEST(PlayerCarLow, TargetSpeedOfTheSlowestAndOfADefaultTwoWithOneUpgrade) {
    PlayerWorld world;
    // Pins the table value behind the literal below: 35 + 3 × (1 + 0 - 3) = 29. If the car's stats
    // are ever retuned, the test stops here with the cause instead of at an unexplained speed.
    ASSERT_EQ(CarModelStatsOf(world.x, 0).defaultSpeed, 1);
    EXPECT_EQ(world.BuildCar().acceleration, 29);

    PlayerWorld second;
    ASSERT_EQ(CarModelStatsOf(second.x, 2).defaultSpeed, 2);
    second.x->carSelected = 2;
    second.x->playerCars[2].upgradeSpeed = 1;
    EXPECT_EQ(second.BuildCar().acceleration, 35);
}

TEST(PlayerCarLow, PaintFollowsTheQualityLevel) {
    struct Case {
        QualityMode quality;
        engine::Color body;
        bool secondUvSet;
    };
    // The saved body colour 0.5 is scaled by 0.8 at high quality and by 1.2 at the two lower ones.
    // Alpha is scaled too and is not clamped, hence 1.2.
    const Case cases[] = {
        {QualityMode::HIGH, {0.4f, 0.4f, 0.4f, 0.8f}, false},
        {QualityMode::LOW, {0.6f, 0.6f, 0.6f, 1.2f}, true},
        {QualityMode::LOW_NO_CUBE, {0.6f, 0.6f, 0.6f, 1.2f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        PlayerWorld world;
        world.x->quality = c.quality;
        CarStat& stat = world.x->playerCars[0];
        stat.colorBody = {0.5f, 0.5f, 0.5f, 1};
        stat.colorBody2 = {0.2f, 0.3f, 0.4f, 1};
        stat.colorGlass = {1, 0.5f, 0.5f, 1};
        PlayerCarLow& car = world.BuildCar();
        ExpectColor(car.body->GetMaterial().color, c.body);
        ExpectColor(car.body2->GetMaterial().color, {0.2f, 0.3f, 0.4f, 1});
        // Glass is scaled by 0.06 in all four channels at every quality level, so 1 becomes 0.06
        // and 0.5 becomes 0.03. The trim above keeps its saved colour unchanged.
        ExpectColor(car.glass->GetMaterial().color, {0.06f, 0.03f, 0.03f, 0.06f});
        const engine::Material& body = car.body->GetMaterial();
        // At the lower levels the first UV set must hold the second set's values, 0.7 instead of
        // 0.1, and both texture slots must point to the same texture object.
        EXPECT_EQ(car.body->mesh->uv0.front().x, c.secondUvSet ? 0.7f : 0.1f);
        EXPECT_EQ(body.mainTexture == body.detailTexture, c.secondUvSet);
        if (c.secondUvSet) EXPECT_EQ(body.mainTextureOffset, engine::Vec2(0, 0));
        // The body's material is the car's own; the template's is untouched.
        EXPECT_TRUE(car.body->OwnsMaterial());
    }
}

TEST(PlayerCarLow, RaisedByItsGroundOffsetAtCreation) {
    PlayerWorld world;
    PlayerCarLow& car = world.BuildCar();
    EXPECT_FLOAT_EQ(car.GetTransform().Position().y, 0.25f);
}

TEST(PlayerCarLow, TakesTheOvertakingTriggerAlongFromTheFirstFrame) {
    PlayerWorld world;
    PlayerCarLow& car = world.BuildCar();
    // Still below the run root here, which shows that the handover belongs to the first frame and
    // not to creation.
    EXPECT_EQ(world.trigger->Parent(), world.root);
    world.Frames(1);
    EXPECT_EQ(car.overtakeCollider, world.trigger);
    EXPECT_EQ(world.trigger->Parent(), &car.Object());
    EXPECT_EQ(world.trigger->GetTransform().LocalPosition(), engine::Vec3(0, 0, 0));
}

TEST(PlayerCarLow, PausingFreezesTheCarAndResumingRestoresItsVelocity) {
    PlayerWorld world;
    PlayerCarLow& car = world.BuildCar();
    car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 35, world.game);
    // Below the target speed of 35, so a driving step in the resuming frame would change the
    // velocity and break the exact comparison at the end.
    car.RB->SetVelocity({0.5f, 0, 23.25f});
    world.x->gamePaused = true;
    world.x->SetTimeScale(world.GetScene(), 0);
    // The car has to run a frame to notice the pause flag, and another one after the flag is
    // cleared to wake up again.
    world.Frames(1);
    EXPECT_TRUE(car.IsPaused());
    EXPECT_TRUE(car.RB->IsSleeping());
    world.Frames(10);
    world.x->gamePaused = false;
    world.x->ResetTimeScale(world.GetScene());
    world.Frames(1);
    EXPECT_FALSE(car.IsPaused());
    EXPECT_FALSE(car.RB->IsSleeping());
    // Exactly the velocity saved at the pause.
    EXPECT_EQ(car.RB->Velocity(), engine::Vec3(0.5f, 0, 23.25f));
}

TEST(PlayerCarLow, ReflectionScrollsWithThePositionAtHighQualityOnly) {
    for (QualityMode quality : {QualityMode::HIGH, QualityMode::LOW}) {
        SCOPED_TRACE(static_cast<int>(quality));
        PlayerWorld world;
        world.x->quality = quality;
        PlayerCarLow& car = world.BuildCar();
        // Keeps physics from moving the car, so the scroll depends on the position set below.
        car.RB->isKinematic = true;
        car.GetTransform().SetPosition({2.5f, 0, 100});
        world.Frames(1);
        const engine::Vec3 p = car.GetTransform().Position();
        // At x = 2.5 and z = 100 this gives 2.5 / 5 × -0.06 = -0.03 across and -(100 × 0.02) = -2
        // along. At low quality the body's offset is 0 because the paint step reset it from 0.5.
        const engine::Vec2 expected = quality == QualityMode::HIGH
                                          ? engine::Vec2{p.x / 5 * -0.06f, -(p.z * 0.02f)}
                                          : engine::Vec2{0, 0};
        for (engine::MeshRenderer* r : {car.body, car.glass}) {
            const engine::Vec2 offset = r->GetMaterial().mainTextureOffset;
            // At low quality the body has no scrolling and the windows keep theirs.
            if (quality != QualityMode::HIGH && r == car.glass) continue;
            EXPECT_NEAR(offset.x, expected.x, 1e-5f);
            EXPECT_NEAR(offset.y, expected.y, 1e-4f);
        }
    }
}

TEST(PlayerCarLow, WhenTheEndlessClockHasRunOutTheCarCoastsAndNitroAddsNothing) {
    PlayerWorld world;
    PlayerCarLow& car = world.BuildCar();
    car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 35, world.game);
    car.RB->SetVelocity({0, 0, 20});
    car.nitroActive = true;
    // The run controller's object is inactive, so nothing counts this clock down or refills it; it
    // stays where the test puts it.
    world.game->timeLeft = 0;
    world.Frames(1);
    // The first frame is checked loosely, and the speed after it becomes the baseline for the
    // exact per-frame ratio below. One 0.02 s frame takes 2 % off, so 20 would become 19.6.
    float v = car.ForwardSpeed();
    EXPECT_LT(v, 20.0f);
    for (int i = 0; i < 5; ++i) {
        world.Frames(1);
        // Eased toward 0 by the frame time.
        EXPECT_NEAR(car.ForwardSpeed(), v * (1 - 0.02f), 1e-3f);
        v = car.ForwardSpeed();
    }
    // With time on the clock the force drives it again (with the nitro bonus).
    world.game->timeLeft = 5;
    world.Frames(3);
    EXPECT_GT(car.ForwardSpeed(), v);
}

TEST(PlayerCarLow, OutsideTheEndlessModeAClockAtZeroMeansNothing) {
    PlayerWorld world;
    // Same start as the coasting test, with speed 20, target 35 and the clock at 0. Only the mode
    // differs, so the car speeding up shows that the clock is ignored here.
    world.x->gameMode = RaceMode::RACE;
    PlayerCarLow& car = world.BuildCar();
    car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 35, world.game);
    car.RB->SetVelocity({0, 0, 20});
    world.game->timeLeft = 0;
    world.Frames(5);
    EXPECT_GT(car.ForwardSpeed(), 20.0f);
}

TEST(PlayerCarLow, TheConsoleReadsItsDrivingState) {
    PlayerWorld world;
    PlayerCarLow& car = world.BuildCar();
    // No frame runs between these settings and the reads, so the text matches them exactly. The 29
    // passed in equals the acceleration car 0 works out from its own stats, so this test cannot
    // tell the two fields apart.
    car.SetWehicleProperties(WehicleType::PLAYER, 3, Direction::NORMAL, 29, world.game);
    car.GetTransform().SetPosition({2.5f, 0, 12});
    car.RB->SetVelocity({0, 0, 7.5f});
    EXPECT_EQ(Field(car, "lane"), "3");
    EXPECT_EQ(Field(car, "maxSpeed"), "29");
    EXPECT_EQ(Field(car, "acceleration"), "29");
    EXPECT_EQ(Field(car, "nitro"), "1");
    EXPECT_EQ(Field(car, "nitroLevel"), "0");
    EXPECT_EQ(Field(car, "nitroActive"), "false");
    EXPECT_EQ(Field(car, "crashed"), "false");
    EXPECT_EQ(Field(car, "gameOver"), "false");
    EXPECT_EQ(Field(car, "x"), "2.5");
    EXPECT_EQ(Field(car, "z"), "12");
    EXPECT_EQ(Field(car, "speed"), "7.5");
}

TEST(PlayerCarLow, NitroFiresOnlyOnAFullTankAndBurnsForItsLevelsTime) {
    struct Case {
        int level;
        float burnSeconds;
    };
    for (const Case c : {Case{1, 3}, Case{4, 5}}) {
        SCOPED_TRACE(c.level);
        PlayerWorld world;
        PlayerCarLow& car = world.BuildCar();
        car.SetWehicleProperties(WehicleType::PLAYER, 2, Direction::NORMAL, 35, world.game);
        car.SetNitroLevel(c.level);
        world.Frames(1);
        // nitroLevel is how full the tank is, not the level given to SetNitroLevel, which picks
        // the step and the burn time.
        car.nitroLevel = 499.9f;
        car.ActivateNitro();
        EXPECT_FALSE(car.nitroActive) << "a tank short of full does not fire";
        car.nitroLevel = car.nitroCapacity;
        car.ActivateNitro();
        EXPECT_TRUE(car.nitroActive);
        // Checks 0.1 s either side of the end, so the test does not hang on the exact frame: at
        // level 1 the nitro still burns after 2.9 s and is out by 3.1 s, with the tank at exactly
        // 0.
        world.Seconds(c.burnSeconds - 0.1f);
        EXPECT_TRUE(car.nitroActive);
        world.Seconds(0.2f);
        EXPECT_FALSE(car.nitroActive);
        EXPECT_EQ(car.nitroLevel, 0.0f);
    }
}

TEST(PlayerCarLow, NitroLevelsSetStepAndBurnTime) {
    PlayerWorld world;
    PlayerCarLow& car = world.BuildCar();
    struct Case {
        int level;
        float step, duration;
    };
    // One car goes through the levels in order, and the out-of-range check below relies on level 4
    // coming last, since it expects that level's 80 and 5 to remain.
    for (const Case c : {Case{1, 50, 3}, Case{2, 70, 4}, Case{3, 80, 4}, Case{4, 80, 5}}) {
        car.SetNitroLevel(c.level);
        EXPECT_EQ(car.nitroStep, c.step);
        EXPECT_EQ(car.NitroDuration(), c.duration);
    }
    // Levels outside 1 to 4 leave both as they were.
    for (int level : {0, 5}) {
        car.SetNitroLevel(level);
        EXPECT_EQ(car.nitroStep, 80);
        EXPECT_EQ(car.NitroDuration(), 5);
    }
}

}  // namespace
