// Collisions of cars: the player's car running into the car ahead in each
// mode, side contacts with and without nitro, the wanted meter's police
// call, stuck detection, traffic spawned into something, which touches wreck
// traffic, the blink routines' timing, the crash ending of a run and the
// layer matrix a run sets up.
//
// Contacts come two ways: from the physics (boxes driven into each other),
// where it matters that both cars hear of the same contact, or handed to
// one car with a chosen normal, where the exact rule is the point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../run/content_run.h"
#include "app/X.h"
#include "content/common_template.h"
#include "platform/headless/recording_audio.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "road_world.h"
#include "vehicles/CarLayers.h"

using cartest::RoadWorld;
using cartest::TestCar;
using cartest::Velocity;
using cartest::Z;
using engine::Vec3;

namespace {

std::shared_ptr<const engine::AudioClip> Clip(std::string name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    return clip;
}

int Plays(const engine::AudioBackend& audio, std::string_view clip) {
    int count = 0;
    for (const auto& call : dynamic_cast<const engine::RecordingAudio&>(audio).Calls())
        if (call.kind == engine::RecordingAudio::Call::Kind::Play && call.name == clip) ++count;
    return count;
}

// Notes when its object hears a contact begin, and what it touched.
class ContactProbe : public engine::Component {
public:
    struct Enter {
        double time;
        engine::SceneObject* other;
        Vec3 normal;
    };
    std::vector<Enter> enters;
    void OnContactEnter(const engine::Contact& c) override {
        enters.push_back({GetScene().GetTime().TimeSinceStart(), c.otherObject, c.Normal()});
    }
};

// Hands `receiver` the start of a contact with `other`, with this normal
// (from the other car toward the receiver) at the point between them.
void Touch(Wehicle& receiver, Wehicle& other, Vec3 normal) {
    engine::Contact c;
    c.collider = receiver.Collider();
    c.otherCollider = other.Collider();
    c.otherObject = &other.Object();
    c.otherBody = other.RB;
    const Vec3 a = receiver.GetTransform().Position(), b = other.GetTransform().Position();
    c.points.push_back({(a + b) * 0.5f, normal, 0});
    receiver.OnContactEnter(c);
}

// A car scene with the application manager in a chosen mode, the car
// layers set up as a run sets them, a clock that has not run out, and
// named sounds for the hit, the siren and the pull-over call.
class CrashWorld : public RoadWorld {
public:
    explicit CrashWorld(RaceMode mode = RaceMode::ENDLESS) {
        engine::Scene& scene = GetScene();
        InstantiateStartScene(scene, CommonTemplate());
        x = X::Instance(scene);
        x->StopAllRoutines();
        x->tutorialStep = -1;
        x->gameMode = mode;
        x->sounds = true;
        SetUpCarLayers(scene);
        noRenderLayer = scene.LayerFromName("no_render");
        game->timeLeft = 100;
        game->carHit2 = Clip("car_hit");
        game->sndSiren = Clip("siren");
        game->sndPullOver = Clip("pull_over");
    }

    X* x = nullptr;
    int noRenderLayer = -1;

    int Plays(std::string_view clip) { return ::Plays(GetScene().Audio(), clip); }
};

// ---- The player's car runs into the car ahead ----

TEST(FrontContact, EachModeHasItsOutcome) {
    struct Case {
        const char* name;
        RaceMode mode;
        bool nitro;
        bool passesThrough;  // collider off for 0.6 s at half the velocity
        bool flickers;
        bool otherVanishes;
        int wanted;
        float nitroAfter;
        float shakeAmount;
        bool crashed;
    };
    // Forward speed 24 of a target of 30: the shake is 0.1 x 0.8 + 0.1.
    const Case cases[] = {
        {"race", RaceMode::RACE, false, true, true, true, 0, 0, 0.18f, false},
        {"race under nitro", RaceMode::RACE, true, true, true, true, 0, 200, 0.2f, false},
        {"endless", RaceMode::ENDLESS, false, true, false, false, 2, 0, 0.18f, false},
        {"endless under nitro", RaceMode::ENDLESS, true, true, false, false, 2, 200, 0.18f, false},
        {"chase", RaceMode::CHASE, false, false, false, false, 0, 0, 0.18f, true},
        {"first barrier mode", RaceMode::BARRIER_1, true, false, false, false, 0, 0, 0.18f, true},
        {"second barrier mode", RaceMode::BARRIER_2, false, false, false, false, 0, 0, 0.18f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashWorld world(c.mode);
        PlayerCarLow& player = *world.player;
        world.PlacePlayer(2, 0, 30);
        player.RB->SetVelocity({0.5f, 0, 24});
        player.nitroActive = c.nitro;
        player.nitroLevel = c.nitro ? 400 : 0;
        // Far enough ahead that the cars never really touch.
        TestCar& ahead = world.Spawn(WehicleType::TRAFFIC, 2, 40, 0);

        Touch(player, ahead, {0, 0, -1});
        const int trafficLayer = world.trafficLayer;
        EXPECT_FLOAT_EQ(world.game->screenShake, 0.5f);
        EXPECT_NEAR(world.game->shakeAmount, c.shakeAmount, 1e-5f);
        EXPECT_EQ(world.game->wantedMeter, c.wanted);
        EXPECT_FLOAT_EQ(player.nitroLevel, c.nitroAfter);
        // The hit, and for a fatal crash the crash sound too.
        EXPECT_EQ(world.Plays("car_hit"), c.crashed ? 2 : 1);
        EXPECT_EQ(player.IsCrashed(), c.crashed);
        EXPECT_EQ(player.gameOver, c.crashed);
        EXPECT_EQ(player.Collider()->Enabled(), !c.passesThrough);
        if (c.passesThrough) {
            EXPECT_FLOAT_EQ(Velocity(player).z, 12);
            EXPECT_FLOAT_EQ(Velocity(player).x, 0.25f);
        } else {
            EXPECT_FLOAT_EQ(Velocity(player).z, 24);
        }
        if (c.crashed) EXPECT_FLOAT_EQ(player.RB->drag, 5);
        EXPECT_EQ(player.Object().Layer(), c.flickers ? world.noRenderLayer : trafficLayer);
        EXPECT_EQ(ahead.Object().Layer(), c.otherVanishes ? world.noRenderLayer : trafficLayer);
        EXPECT_EQ(ahead.Collider()->Enabled(), !c.otherVanishes);

        world.Seconds(0.7f);
        EXPECT_TRUE(player.Collider()->Enabled());
        EXPECT_EQ(player.Object().Layer(), trafficLayer);
        EXPECT_EQ(ahead.Object().ActiveSelf(), !c.otherVanishes);
        EXPECT_TRUE(ahead.Collider()->Enabled()) << "a car goes back to its pool with its collider on";
        EXPECT_EQ(world.game->IsGameOver(), c.crashed) << "the run ends 0.5 s after a fatal crash";
    }
}

// The player's car is older than every pooled car, so it hears of a contact
// first; switching its collider off there must not keep the news from the
// car it hit.
TEST(FrontContact, BothCarsHearOfTheSameContact) {
    struct Case {
        const char* name;
        RaceMode mode;
        bool trafficStays;  // wrecked on the road, else it vanishes
    };
    const Case cases[] = {
        {"endless", RaceMode::ENDLESS, true},
        {"race", RaceMode::RACE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashWorld world(c.mode);
        PlayerCarLow& player = *world.player;
        world.PlacePlayer(2, 0, 30);
        TestCar& ahead = world.Spawn(WehicleType::TRAFFIC, 2, 10, 15);
        auto* probe = player.Object().AddComponent<ContactProbe>();
        for (int i = 0; i < 100 && probe->enters.empty(); ++i) world.Frames(1);
        ASSERT_FALSE(probe->enters.empty()) << "the cars never touched";
        EXPECT_LT(probe->enters.front().normal.z, -0.5f);

        EXPECT_EQ(world.game->wantedMeter, c.mode == RaceMode::ENDLESS ? 2 : 0);
        EXPECT_TRUE(ahead.IsCrashed());
        EXPECT_TRUE(ahead.SignalsHazardActive());
        EXPECT_FLOAT_EQ(ahead.GetTargetSpeed(), 0);
        EXPECT_FLOAT_EQ(ahead.RB->drag, 5);
        EXPECT_FLOAT_EQ(ahead.RB->angularDrag, 5);
        // Off before the next step, so the cars pass through each other.
        world.Frames(1);
        EXPECT_FALSE(player.Collider()->Enabled());

        world.Seconds(1.5f);
        EXPECT_EQ(ahead.Object().ActiveSelf(), c.trafficStays);
        EXPECT_TRUE(player.Collider()->Enabled());
        EXPECT_GT(Z(player), Z(ahead) + 2) << "the player's car drove on past the car it hit";
        EXPECT_GT(player.ForwardSpeed(), 15) << "and picks up speed again";
        EXPECT_FALSE(player.gameOver);
    }
}

// ---- Side contacts ----

TEST(SideContact, WantedMeterLanePushAndNitroShove) {
    struct Case {
        const char* name;
        RaceMode mode;
        bool nitro;
        WehicleType other;
        bool ahead;
        float nx;  // normal's x; the other car sits on the side it points away from
        int wanted;
        int laneAfter;
        bool shoved;
    };
    const Case cases[] = {
        {"car ahead on the right, square", RaceMode::ENDLESS, false, WehicleType::TRAFFIC, true, -0.95f, 1, 1, false},
        {"car ahead on the right, glancing", RaceMode::ENDLESS, false, WehicleType::TRAFFIC, true, -0.5f, 1, 2, false},
        {"car ahead on the left, square", RaceMode::ENDLESS, false, WehicleType::TRAFFIC, true, 0.95f, 1, 3, false},
        {"traffic behind", RaceMode::ENDLESS, false, WehicleType::TRAFFIC, false, -0.95f, 0, 2, false},
        {"opponent behind", RaceMode::ENDLESS, false, WehicleType::OPPONENT, false, -0.95f, 1, 1, false},
        {"nitro, traffic behind", RaceMode::ENDLESS, true, WehicleType::TRAFFIC, false, -0.95f, 1, 2, true},
        {"nitro, car ahead", RaceMode::ENDLESS, true, WehicleType::TRAFFIC, true, 0.95f, 1, 2, true},
        {"race, car ahead", RaceMode::RACE, false, WehicleType::TRAFFIC, true, -0.95f, 0, 1, false},
        {"race, nitro", RaceMode::RACE, true, WehicleType::TRAFFIC, true, -0.95f, 0, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashWorld world(c.mode);
        PlayerCarLow& player = *world.player;
        world.PlacePlayer(2, 0, 0);
        player.nitroActive = c.nitro;
        player.nitroLevel = c.nitro ? 300 : 0;
        // One lane over and two units ahead or behind: close, but not touching.
        const int otherLane = c.nx < 0 ? 3 : 1;
        TestCar& other = world.Spawn(c.other, otherLane, c.ahead ? 2.0f : -2.0f, 0);
        world.Seconds(0.2f);
        other.RB->SetVelocity({0, 0, 0});
        world.game->screenShake = 0;

        Touch(player, other, {c.nx, 0, std::sqrt(1 - c.nx * c.nx)});
        EXPECT_EQ(world.Plays("car_hit"), 1);
        EXPECT_FLOAT_EQ(world.game->screenShake, 0.3f);
        EXPECT_FLOAT_EQ(world.game->shakeAmount, 0.1f);
        EXPECT_EQ(world.game->wantedMeter, c.wanted);
        EXPECT_EQ(player.GetLane(), c.laneAfter);
        EXPECT_TRUE(player.Collider()->Enabled()) << "a side contact never lets the car pass through";

        // The shove is 500000 along -n: 9.5 units per second sideways on a
        // car of mass 1000 after one step.
        world.Frames(1);
        const float away = (otherLane > 2 ? 1.0f : -1.0f) * Velocity(other).x;
        if (c.shoved)
            EXPECT_NEAR(away, 9.5f, 1.0f);
        else
            EXPECT_NEAR(away, 0, 0.1f);
    }
}

// ---- Controller rumble ----

// A side contact rumbles the controller briefly, running into the car ahead
// hard; nothing rumbles when the player switched rumble off.
TEST(ContactRumble, ASideContactRumblesAFrontOneHarderUnlessSwitchedOff) {
    struct Case {
        const char* name;
        Vec3 normal;
        int setting;     // the stored switch; -1: never stored
        float strength;  // 0: no rumble
    };
    const Case cases[] = {
        {"side, never set", {-0.95f, 0, 0.31f}, -1, 0.45f},
        {"front, on", {0, 0, -1}, 1, 0.9f},
        {"side, off", {-0.95f, 0, 0.31f}, 0, 0},
        {"front, off", {0, 0, -1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashWorld world;
        if (c.setting >= 0) world.GetScene().Prefs().SetInt("rumble", c.setting);
        PlayerCarLow& player = *world.player;
        world.PlacePlayer(2, 0, 30);
        TestCar& other = c.normal.z < 0 ? world.Spawn(WehicleType::TRAFFIC, 2, 40, 0)
                                        : world.Spawn(WehicleType::TRAFFIC, 3, 32, 0);
        world.Seconds(0.2f);
        engine::Input::RumbleRequest r;
        world.GetScene().GetInput().TakeRumble(r);  // nothing left over
        Touch(player, other, c.normal);
        const bool rumbled = world.GetScene().GetInput().TakeRumble(r);
        EXPECT_EQ(rumbled, c.strength > 0);
        if (rumbled) EXPECT_FLOAT_EQ(r.strength, c.strength);
    }
}

// ---- The wanted meter calls the police ----

TEST(WantedMeter, AContactThatBringsItToSevenCallsThePoliceWhenNoneAreAbout) {
    struct Case {
        const char* name;
        RaceMode mode;
        int wantedBefore;
        bool policeOnRoad;
        bool chaseActive;
        bool called;
    };
    const Case cases[] = {
        {"meter reaches 7", RaceMode::ENDLESS, 6, false, false, true},
        {"meter reaches 6", RaceMode::ENDLESS, 5, false, false, false},
        {"already past 7", RaceMode::ENDLESS, 9, false, false, true},
        {"police on the road", RaceMode::ENDLESS, 6, true, false, false},
        {"a call under way", RaceMode::ENDLESS, 6, false, true, false},
        {"race", RaceMode::RACE, 6, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashWorld world(c.mode);
        world.PlacePlayer(2, 1500, 0);
        TestCar& ahead = world.Spawn(WehicleType::TRAFFIC, 3, 1502, 0);
        if (c.policeOnRoad) world.Spawn(WehicleType::POLICE, 0, 1480, 0);
        world.Frames(1);
        world.game->wantedMeter = c.wantedBefore;
        world.game->chaseActive = c.chaseActive;

        Touch(*world.player, ahead, {-0.5f, 0, 0.866f});
        EXPECT_EQ(world.Plays("siren"), c.called ? 1 : 0);
    }
}

TEST(WantedMeter, FurtherContactsCallNoSecondPoliceWhileTheChaseIsOn) {
    CrashWorld world;
    world.PlacePlayer(2, 1500, 0);
    TestCar& ahead = world.Spawn(WehicleType::TRAFFIC, 3, 1502, 0);
    world.Frames(1);
    world.game->wantedMeter = 6;
    Touch(*world.player, ahead, {-0.5f, 0, 0.866f});
    EXPECT_EQ(world.Plays("siren"), 1);
    world.Seconds(0.6f);
    EXPECT_TRUE(world.game->chaseActive);
    EXPECT_EQ(world.Plays("pull_over"), 1);

    Touch(*world.player, ahead, {-0.5f, 0, 0.866f});
    Touch(*world.player, ahead, {-0.5f, 0, 0.866f});
    EXPECT_EQ(world.game->wantedMeter, 9);
    EXPECT_EQ(world.Plays("siren"), 1);
}

// ---- Stuck against something ----

TEST(Stuck, PressedAgainstTheSameColliderForHalfASecondTheCarBlinksFree) {
    CrashWorld world(RaceMode::BARRIER_1);
    PlayerCarLow& player = *world.player;
    world.PlacePlayer(2, 0, 20);
    world.AddBarrierBlock(6);
    auto* probe = player.Object().AddComponent<ContactProbe>();
    for (int i = 0; i < 100 && probe->enters.empty(); ++i) world.Frames(1);
    ASSERT_FALSE(probe->enters.empty()) << "the car never reached the block";
    const double touched = probe->enters.front().time;
    // A barrier is no car: the hit sounds, nothing more.
    EXPECT_EQ(world.Plays("car_hit"), 1);
    EXPECT_FALSE(player.IsCrashed());
    EXPECT_EQ(world.game->wantedMeter, 0);

    double freed = -1;
    for (int i = 0; i < 100 && freed < 0; ++i) {
        world.Frames(1);
        if (!player.Collider()->Enabled()) freed = world.GetScene().GetTime().TimeSinceStart();
    }
    ASSERT_GE(freed, 0) << "the car stayed stuck";
    EXPECT_NEAR(freed - touched, 0.54, 0.05);
    EXPECT_TRUE(world.GetScene().GetLog().Contains("STUCKED"));
    EXPECT_EQ(player.Object().Layer(), world.noRenderLayer) << "it flickers while it passes";
    world.Seconds(4);
    EXPECT_GT(Z(player), 6 + 2) << "it got through the block";
    EXPECT_FALSE(player.IsCrashed());
}

TEST(Stuck, EachTouchOfAColliderIsMeasuredAfresh) {
    CrashWorld world;
    PlayerCarLow& player = *world.player;
    TestCar& other = world.Spawn(WehicleType::TRAFFIC, 3, 100, 0);
    const int id = other.Collider()->InstanceId();
    EXPECT_FALSE(player.AddCollision(id)) << "the first step of contact starts the measurement";
    for (int step = 0; step < 24; ++step) EXPECT_FALSE(player.AddCollision(id)) << step;
    // The 25th step reaches 0.5 within rounding; the 26th is past it.
    player.AddCollision(id);
    EXPECT_TRUE(player.AddCollision(id));
    // A new touch of the same collider starts again from nothing.
    Touch(player, other, {-1, 0, 0});
    EXPECT_TRUE(player.MeasuredCollisions().empty());
    EXPECT_FALSE(player.AddCollision(id));
    EXPECT_FALSE(player.AddCollision(id));
}

// ---- Traffic spawned into something ----

TEST(SpawnOverlap, AFreshTrafficCarTakesWhatItTouchesOffTheRoadButAnOpponent) {
    struct Case {
        const char* name;
        WehicleType standing;
        bool standingGoes;
    };
    const Case cases[] = {
        {"traffic", WehicleType::TRAFFIC, true},
        {"police", WehicleType::POLICE, true},
        {"opponent", WehicleType::OPPONENT, false},
        {"the player's car", WehicleType::PLAYER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashWorld world;
        Wehicle* standing = world.player;
        if (c.standing == WehicleType::PLAYER)
            world.PlacePlayer(2, 50, 0);
        else
            standing = &world.Spawn(c.standing, 2, 50, 0);
        world.Seconds(0.5f);
        ASSERT_GT(standing->LifeTime(), 0.1f);
        // Spawned half a car length behind it, overlapping.
        TestCar& fresh = world.Spawn(WehicleType::TRAFFIC, 2, 48, 0);
        world.Frames(1);
        EXPECT_FALSE(fresh.Object().ActiveSelf());
        EXPECT_EQ(standing->Object().ActiveSelf(), !c.standingGoes);
    }
}

// ---- What wrecks traffic ----

TEST(TrafficCrash, AnyTouchWrecksItButFromThePlayerTrafficAndFlickerLayers) {
    struct Case {
        const char* name;
        const char* layer;
        bool wrecks;
    };
    const Case cases[] = {
        {"a car", "traffic", true},
        {"a barrier", "barrier", true},
        {"anything else", "Default", true},
        {"a car on player_traffic", "player_traffic", false},
        {"a flickering car", "no_render", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashWorld world;
        TestCar& traffic = world.Spawn(WehicleType::TRAFFIC, 2, 10, 0);
        world.Seconds(0.2f);
        // A bare box (no car of its own) on the layer, driven into it from behind.
        engine::SceneObject* box = world.GetScene().CreateObject("box");
        box->SetLayer(std::string_view(c.layer) == "Default" ? 0 : world.GetScene().LayerFromName(c.layer));
        box->GetTransform().SetPosition({0, 0, 3});
        auto* body = box->AddComponent<engine::RigidBody>();
        body->mass = 1000;
        body->constraints = engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ;
        box->AddComponent<engine::BoxCollider>()->size = {2, 1.4f, 4};
        body->SetVelocity({0, 0, 10});
        auto* probe = traffic.Object().AddComponent<ContactProbe>();
        world.Seconds(0.5f);
        ASSERT_FALSE(probe->enters.empty()) << "the box never reached the car";
        EXPECT_EQ(traffic.IsCrashed(), c.wrecks);
        EXPECT_EQ(traffic.SignalsHazardActive(), c.wrecks);
        EXPECT_TRUE(traffic.Object().ActiveSelf()) << "a wreck stays on the road";
    }
}

TEST(TrafficCrash, AnOpponentRunningIntoTrafficPassesThroughAndTheWreckVanishes) {
    CrashWorld world(RaceMode::RACE);
    TestCar& traffic = world.Spawn(WehicleType::TRAFFIC, 2, 12, 0);
    TestCar& opponent = world.Spawn(WehicleType::OPPONENT, 2, 0, 20);
    opponent.RB->SetVelocity({0, 0, 20});
    opponent.nitroLevel = 300;
    // Boxed in on both sides, so the opponent cannot swerve.
    world.Spawn(WehicleType::TRAFFIC, 1, 12, 0);
    world.Spawn(WehicleType::TRAFFIC, 3, 12, 0);
    auto* probe = opponent.Object().AddComponent<ContactProbe>();
    for (int i = 0; i < 100 && probe->enters.empty(); ++i) world.Frames(1);
    ASSERT_FALSE(probe->enters.empty()) << "the opponent never reached the car ahead";
    EXPECT_TRUE(traffic.IsCrashed());
    EXPECT_FLOAT_EQ(opponent.nitroLevel, 0);
    world.Frames(1);
    EXPECT_FALSE(opponent.Collider()->Enabled());
    EXPECT_FALSE(traffic.Collider()->Enabled());
    EXPECT_EQ(traffic.Object().Layer(), world.noRenderLayer);
    world.Seconds(0.7f);
    EXPECT_FALSE(traffic.Object().ActiveSelf());
    EXPECT_TRUE(opponent.Collider()->Enabled());
    EXPECT_TRUE(opponent.Object().ActiveSelf());
}

// ---- Blinking ----

TEST(Blink, FiveTogglesAndTheColliderOffForSixTenths) {
    enum class Routine { Disable, BlinkRestart, Restart };
    struct Case {
        const char* name;
        Routine routine;
        bool flickers;
        bool halvesVelocity;
        bool vanishes;
    };
    const Case cases[] = {
        {"blink and disable", Routine::Disable, true, false, true},
        {"blink and restart", Routine::BlinkRestart, true, true, false},
        {"restart", Routine::Restart, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashWorld world;
        TestCar& car = world.Spawn(WehicleType::TRAFFIC, 2, 10, 0);
        world.Seconds(0.2f);
        car.RB->SetVelocity({2, 0, 10});
        const double start = world.GetScene().GetTime().TimeSinceStart();
        switch (c.routine) {
            case Routine::Disable: car.StartRoutine(car.BlinkDisableCo()); break;
            case Routine::BlinkRestart: car.StartRoutine(car.BlinkRestartCo()); break;
            case Routine::Restart: car.StartRoutine(car.RestartCo()); break;
        }
        EXPECT_FLOAT_EQ(Velocity(car).x, c.halvesVelocity ? 1.0f : 2.0f);
        EXPECT_FLOAT_EQ(Velocity(car).z, c.halvesVelocity ? 5.0f : 10.0f);

        // The layer the car shows after each frame, as a list of changes.
        std::vector<std::pair<double, bool>> layerChanges;  // time, hidden
        bool hidden = car.Object().Layer() == world.noRenderLayer;
        if (hidden) layerChanges.push_back({0, true});
        double colliderBack = -1;
        EXPECT_FALSE(car.Collider()->Enabled());
        for (int frame = 0; frame < 50; ++frame) {
            world.Frames(1);
            const double t = world.GetScene().GetTime().TimeSinceStart() - start;
            if (!car.Object().ActiveSelf()) {
                EXPECT_NEAR(t, 0.6, 0.03) << "gone when the collider is back";
                EXPECT_TRUE(car.Collider()->Enabled());
                colliderBack = t;
                break;
            }
            const bool nowHidden = car.Object().Layer() == world.noRenderLayer;
            if (nowHidden != hidden) layerChanges.push_back({t, nowHidden});
            hidden = nowHidden;
            if (colliderBack < 0 && car.Collider()->Enabled()) colliderBack = t;
        }
        EXPECT_NEAR(colliderBack, 0.6, 0.03);
        if (!c.flickers) {
            EXPECT_TRUE(layerChanges.empty());
            continue;
        }
        // Hidden at 0, 0.2 and 0.4, shown at 0.1, 0.3 and for good at 0.5.
        ASSERT_EQ(layerChanges.size(), 6u);
        for (std::size_t i = 0; i < layerChanges.size(); ++i) {
            EXPECT_NEAR(layerChanges[i].first, 0.1 * static_cast<double>(i), 0.03) << i;
            EXPECT_EQ(layerChanges[i].second, i % 2 == 0) << i;
        }
    }
}

// ---- The crash ending of a run ----

TEST(CrashEnding, AHeadOnCrashEndsTheRunHalfASecondLater) {
    for (RaceMode mode : {RaceMode::CHASE, RaceMode::BARRIER_1, RaceMode::BARRIER_2}) {
        SCOPED_TRACE(static_cast<int>(mode));
        runtest::RunWorld world{StartSceneTemplates{}};
        runtest::RunOptions options;
        options.mode = mode;
        Game& game = world.Start(options);
        ASSERT_NE(game.carScript, nullptr);
        PlayerCarLow& player = *game.carScript;
        game.carHit2 = Clip("car_hit");
        world.Frame();
        // A standing car in the player's lane, a little ahead.
        Wehicle& ahead = *game.trafficPool.front();
        ahead.SetWehicleProperties(WehicleType::TRAFFIC, player.GetLane(), Direction::NORMAL, 0, &game);
        ahead.GetTransform().SetPosition({0, 0, Z(player) + 12});

        for (int i = 0; i < 300 && !player.gameOver; ++i) world.Frame();
        ASSERT_TRUE(player.gameOver) << "the car never crashed";
        EXPECT_TRUE(player.IsCrashed());
        EXPECT_FALSE(game.btnPause->ActiveSelf());
        EXPECT_FALSE(game.IsGameOver());
        // The hit and the crash sound.
        EXPECT_EQ(Plays(world.GetScene().Audio(), "car_hit"), 2);
        game.PauseGame();
        EXPECT_FALSE(world.Manager().gamePaused) << "no pausing in the crash ending";
        // A second crash starts no second ending.
        player.CollisionGameOver();
        EXPECT_EQ(Plays(world.GetScene().Audio(), "car_hit"), 2);

        // Half a second of game time: the crash's slow-motion beat makes
        // it longer to watch, not shorter or longer to play.
        const engine::Time& time = world.GetScene().GetTime();
        const double crashedAt = time.TimeSinceStart();
        while (time.TimeSinceStart() - crashedAt < 0.4) world.Frame();
        EXPECT_FALSE(game.IsGameOver());
        while (time.TimeSinceStart() - crashedAt < 0.55) world.Frame();
        EXPECT_TRUE(game.IsGameOver());
    }
}

// ---- Skid marks ----

TEST(SkidMarks, AContactThatHalvesTheSpeedOrShovesTheCarAsideLaysThem) {
    struct Case {
        const char* name;
        RaceMode mode;
        Vec3 normal;
        bool skids;
    };
    const Case cases[] = {
        {"endless, into the car ahead", RaceMode::ENDLESS, {0, 0, -1}, true},
        {"race, into the car ahead", RaceMode::RACE, {0, 0, -1}, true},
        {"shoved a lane aside", RaceMode::ENDLESS, {-0.95f, 0, 0.312f}, true},
        {"a glancing side contact", RaceMode::ENDLESS, {-0.5f, 0, 0.866f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtest::RunWorld world{StartSceneTemplates{}};
        runtest::RunOptions options;
        options.mode = c.mode;
        Game& game = world.Start(options);
        ASSERT_NE(game.carScript, nullptr);
        PlayerCarLow& player = *game.carScript;
        world.Driver().RunSeconds(1);
        // A car in the next lane, just ahead.
        Wehicle& other = *game.trafficPool.front();
        other.SetWehicleProperties(WehicleType::TRAFFIC, player.GetLane() + 1, Direction::NORMAL, 0, &game);
        other.GetTransform().SetPosition({other.LaneX()[other.GetLane()], 0, Z(player) + 2});
        ASSERT_FALSE(game.LayingSkids());
        Touch(player, other, c.normal);
        EXPECT_EQ(game.LayingSkids(), c.skids);
    }
}

// ---- The layer matrix ----

TEST(CarLayers, TheRunSetsWhichLayersTouchWhateverWasLeftBefore) {
    runtest::RunWorld world{StartSceneTemplates{}};
    engine::Scene& scene = world.GetScene();
    engine::PhysicsWorld& physics = scene.Physics();
    const int traffic = scene.AddLayer("traffic"), barrier = scene.AddLayer("barrier");
    // What an earlier root might have left.
    physics.SetLayerCollision(traffic, traffic, false);
    physics.SetLayerCollision(traffic, barrier, false);
    physics.SetLayerCollision(barrier, barrier, true);
    world.Start();

    const char* cars[] = {"traffic", "player_traffic", "no_render"};
    for (const char* a : cars) {
        ASSERT_GE(scene.LayerFromName(a), 0) << a;
        for (const char* b : cars)
            EXPECT_TRUE(physics.LayersCollide(scene.LayerFromName(a), scene.LayerFromName(b))) << a << " " << b;
        EXPECT_TRUE(physics.LayersCollide(scene.LayerFromName(a), barrier)) << a;
    }
    EXPECT_FALSE(physics.LayersCollide(barrier, barrier));
}

}  // namespace
