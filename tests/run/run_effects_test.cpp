// The run's moments as a player hears and sees them: each moment plays its
// sound (and only its own), close calls show their call-out, contacts throw
// sparks and punch the view, nitro kicks it, and a crash or a bust ends in
// smoke and a slow-motion beat, all without touching the run's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>
#include <string>
#include <string_view>

#include "content_run.h"
#include "platform/headless/recording_audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui/text_mesh.h"
#include "run/RunEffects.h"
#include "run/ScoreFade.h"
#include "vehicles/PlayerCarLow.h"
#include "vehicles/Wehicle.h"

namespace {

using runtest::RunWorld;

int Plays(RunWorld& world, std::string_view clip) {
    int count = 0;
    for (const auto& call : world.Audio().Calls())
        if (call.kind == engine::RecordingAudio::Call::Kind::Play && call.name == clip) ++count;
    return count;
}

RunEffects& EffectsOf(RunWorld& world) { return *world.Root().GetComponentInChildren<RunEffects>(); }

// A traffic car on the road at a place relative to the player's car,
// driving at a share of the player's speed.
Wehicle& PlaceCar(Game& game, float dx, float ahead, float speed) {
    for (Wehicle* car : game.trafficPool)
        if (car && !car->Object().ActiveSelf()) {
            const engine::Vec3 p = game.player->GetTransform().Position();
            car->SetWehicleProperties(WehicleType::TRAFFIC, 2, Direction::NORMAL, speed, &game);
            car->GetTransform().SetPosition({p.x + dx, car->GetTransform().Position().y, p.z + ahead});
            if (car->RB) car->RB->SetVelocity({0, 0, speed});
            return *car;
        }
    ADD_FAILURE() << "no free traffic car";
    return *game.trafficPool.front();
}

// Frames on a road the test keeps empty but for `keep`.
Wehicle* keep = nullptr;
void Drive(RunWorld& world, Game& game, int frames) {
    for (int i = 0; i < frames; ++i) {
        for (Wehicle* car : game.trafficPool)
            if (car && car != keep && car->Object().ActiveSelf()) car->Object().SetActive(false);
        world.Frame();
    }
}

constexpr const char* kMomentSounds[] = {"snd_lane",       "snd_squeal",     "snd_near_miss",
                                         "snd_close_pass", "snd_checkpoint", "snd_start"};

TEST(RunEffects, EachMomentPlaysItsOwnSound) {
    struct Case {
        const char* name;
        RaceMode mode;
        std::function<void(RunWorld&, Game&)> act;
        std::vector<std::string_view> heard;
    };
    const Case cases[] = {
        {"cruising", RaceMode::ENDLESS, [](RunWorld& w, Game& g) { Drive(w, g, 60); }, {}},
        {"a lane change", RaceMode::ENDLESS,
         [](RunWorld& w, Game& g) {
             g.TurnLeftClicked();
             Drive(w, g, 60);
         },
         {"snd_lane"}},
        {"a second change while still sliding", RaceMode::ENDLESS,
         [](RunWorld& w, Game& g) {
             g.TurnLeftClicked();
             Drive(w, g, 12);
             g.TurnLeftClicked();
             Drive(w, g, 60);
         },
         {"snd_lane", "snd_lane", "snd_squeal"}},
        {"a lane change under nitro", RaceMode::ENDLESS,
         [](RunWorld& w, Game& g) {
             g.carScript->nitroLevel = g.carScript->nitroCapacity;
             g.carScript->ActivateNitro();
             Drive(w, g, 1);
             g.TurnRightClicked();
             Drive(w, g, 30);
         },
         {"snd_lane", "snd_squeal"}},
        {"a checkpoint", RaceMode::ENDLESS,
         [](RunWorld& w, Game& g) {
             ++g.checkpointCounter;
             Drive(w, g, 2);
         },
         {"snd_checkpoint"}},
        {"a car passed in the next lane", RaceMode::ENDLESS,
         [](RunWorld& w, Game& g) {
             keep = &PlaceCar(g, 2.5f, 6, 0.3f * g.carScript->GetTargetSpeed());
             Drive(w, g, 90);
         },
         {"snd_close_pass"}},
        {"a car passed with almost no room", RaceMode::ENDLESS,
         [](RunWorld& w, Game& g) {
             keep = &PlaceCar(g, 2.05f, 6, 0.3f * g.carScript->GetTargetSpeed());
             Drive(w, g, 90);
         },
         {"snd_near_miss"}},
        {"a car passed two lanes away", RaceMode::ENDLESS,
         [](RunWorld& w, Game& g) {
             keep = &PlaceCar(g, 5.0f, 6, 0.3f * g.carScript->GetTargetSpeed());
             Drive(w, g, 90);
         },
         {}},
        {"a race starts", RaceMode::RACE, [](RunWorld& w, Game& g) { Drive(w, g, 5); }, {"snd_start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world{runtest::WithContent()};
        Game& game = world.Start({.mode = c.mode});
        // Up to speed on an empty road, all ahead cleared.
        world.Frames(90);
        keep = nullptr;
        Drive(world, game, 1);
        const bool race = c.mode == RaceMode::RACE;
        std::vector<int> before;
        for (const char* sound : kMomentSounds) before.push_back(race ? 0 : Plays(world, sound));
        if (race) {
            RunWorld fresh{runtest::WithContent()};
            fresh.Start({.mode = c.mode});
            c.act(fresh, fresh.GetGame());
            EXPECT_EQ(Plays(fresh, "snd_start"), 1);
            continue;
        }
        c.act(world, game);
        for (std::size_t i = 0; i < std::size(kMomentSounds); ++i) {
            const auto expected = std::count(c.heard.begin(), c.heard.end(), kMomentSounds[i]);
            EXPECT_EQ(Plays(world, kMomentSounds[i]) - before[i], expected) << kMomentSounds[i];
        }
    }
}

TEST(RunEffects, ACloseCallShowsItsCallOutAndChangesNoScore) {
    RunWorld world{runtest::WithContent()};
    Game& game = world.Start();
    world.Frames(90);
    keep = nullptr;
    Drive(world, game, 1);
    const int overtakes = game.iOvertakes;
    const float nitro = game.carScript->nitroLevel;
    keep = &PlaceCar(game, 2.05f, 6, 0.3f * game.carScript->GetTargetSpeed());
    Drive(world, game, 90);
    EXPECT_EQ(EffectsOf(world).NearMisses(), 1);
    bool shown = false;
    for (ScoreFade* text : game.scoreFade)
        if (text && text->Object().ActiveSelf() && text->_txt && text->_txt->GetText() == "Close call!") shown = true;
    EXPECT_TRUE(shown) << "no close-call text";
    // The overtake counts as any overtake does; the close call adds nothing.
    EXPECT_LE(game.iOvertakes - overtakes, 1);
    EXPECT_LE(game.carScript->nitroLevel - nitro, game.carScript->nitroStep + 1e-3f);
}

TEST(RunEffects, ContactsSparkAndPunchNitroKicksAndTheViewSettlesBack) {
    RunWorld world{runtest::WithContent()};
    Game& game = world.Start();
    world.Frames(90);
    RunEffects& effects = EffectsOf(world);
    engine::Camera& camera = *game.gameCamera;
    EXPECT_FLOAT_EQ(camera.fieldOfViewOffset, 0);

    // A contact: the run sets its collision shake.
    game.screenShake = 0.3f;
    world.Frame();
    EXPECT_EQ(effects.Contacts(), 1);
    EXPECT_LT(camera.fieldOfViewOffset, -1);
    EXPECT_FALSE(effects.sparks->Particles().empty());
    world.Frames(120);
    EXPECT_FLOAT_EQ(camera.fieldOfViewOffset, 0);
    EXPECT_TRUE(effects.sparks->Particles().empty());

    // Nitro: a kick outward, then back to the run's own field of view.
    game.carScript->nitroLevel = game.carScript->nitroCapacity;
    game.carScript->ActivateNitro();
    world.Frame();
    EXPECT_GT(camera.fieldOfViewOffset, 5);
    EXPECT_FALSE(effects.wind->Particles().empty()) << "no wind under nitro";
    world.Frames(150);
    EXPECT_NEAR(camera.fieldOfViewOffset, 0, 0.05f);
}

// A real knock: the player's car runs into a slower car ahead. The sparks
// fly from where the two touched (between the cars, at the nose), and keep
// streaming from there for a moment.
TEST(RunEffects, SparksStreamFromWhereTheCarsTouched) {
    RunWorld world{runtest::WithContent()};
    Game& game = world.Start();
    world.Frames(90);
    keep = nullptr;
    Drive(world, game, 1);
    RunEffects& effects = EffectsOf(world);
    keep = &PlaceCar(game, 0, 9, 0.3f * game.carScript->GetTargetSpeed());
    for (int i = 0; i < 120 && effects.Contacts() == 0; ++i) Drive(world, game, 1);
    ASSERT_EQ(effects.Contacts(), 1) << "the cars never touched";
    ASSERT_GT(game.contactMarks, 0) << "the car did not tell where it touched";

    const engine::Vec3 player = game.player->GetTransform().Position();
    const engine::Vec3 other = keep->GetTransform().Position();
    const engine::Vec3 at = effects.SparkPoint();
    EXPECT_NEAR((at - game.lastContactPoint).Length(), 0, 0.3f);
    EXPECT_GT(at.z, player.z + 1) << "not at the nose";
    EXPECT_LT(at.z, other.z) << "not between the cars";
    EXPECT_LT(std::fabs(at.x - player.x), 1.2f);
    // The first burst stands around the point.
    const auto& burst = effects.sparks->Particles();
    ASSERT_GE(burst.size(), 20u);
    engine::Vec3 mean{};
    for (const auto& p : burst) mean += p.position;
    mean = mean * (1.0f / static_cast<float>(burst.size()));
    EXPECT_LT((mean - at).Length(), 0.8f) << "the sparks started away from the touch";
    // A tenth of a second later, fresh sparks are still being born there.
    Drive(world, game, 6);
    int fresh = 0;
    for (const auto& p : effects.sparks->Particles())
        if (p.age < 0.02f && (p.position - effects.SparkPoint()).Length() < 0.8f) ++fresh;
    EXPECT_GT(fresh, 0) << "no stream after the first burst";
    keep = nullptr;
}

// The effects only watch: a seeded run with its knocks, overtakes and lane
// pushes ends the same with them as without them, down to the game's random
// numbers.
TEST(RunEffects, ChangeNothingOfASeededRun) {
    struct Outcome {
        float z, x;
        int overtakes, contacts, frontContacts;
        float random;
    };
    auto run = [](bool effectsOn) {
        RunWorld world{runtest::WithContent()};
        Game& game = world.Start();
        EffectsOf(world).SetEnabled(effectsOn);
        world.Frames(30 * 60);  // within the clock's first 35 s
        return Outcome{game.player->GetTransform().Position().z, game.player->GetTransform().Position().x,
                       game.iOvertakes, game.stats.trafficContacts, game.stats.frontContacts,
                       world.GetScene().GetRandom().Range(0.0f, 1.0f)};
    };
    const Outcome with = run(true), without = run(false);
    EXPECT_GT(with.contacts, 0) << "the run had no knock to show";
    EXPECT_FLOAT_EQ(with.z, without.z);
    EXPECT_FLOAT_EQ(with.x, without.x);
    EXPECT_EQ(with.overtakes, without.overtakes);
    EXPECT_EQ(with.contacts, without.contacts);
    EXPECT_EQ(with.frontContacts, without.frontContacts);
    EXPECT_FLOAT_EQ(with.random, without.random);
}

TEST(RunEffects, WindGrowsWithSpeed) {
    RunWorld world{runtest::WithContent()};
    Game& game = world.Start();
    RunEffects& effects = EffectsOf(world);
    // Standing: no wind.
    runtest::HoldPlayerAt(game, 5);
    world.Frames(60);
    EXPECT_TRUE(effects.wind->Particles().empty());
    // At speed: wind.
    game.carScript->SetTargetSpeed(40);
    world.Frames(240);
    EXPECT_FALSE(effects.wind->Particles().empty());
}

TEST(RunEffects, ACrashOrABustEndsInSmokeAndASlowMotionBeatThatTheResultsFollow) {
    for (bool bust : {false, true}) {
        SCOPED_TRACE(bust ? "bust" : "crash");
        RunWorld world{runtest::WithContent()};
        Game& game = world.Start({.mode = bust ? RaceMode::ENDLESS : RaceMode::CHASE});
        world.Frames(60);
        RunEffects& effects = EffectsOf(world);
        if (bust) {
            game.busted = true;
            game.EndRun(RunEndReason::Busted);
        } else {
            game.carScript->CollisionGameOver();
        }
        world.Frame();
        EXPECT_TRUE(effects.SlowMotionStarted());
        EXPECT_NEAR(world.GetScene().GetTime().TimeScale(), effects.slowMotionScale, 0.05f);
        EXPECT_FALSE(effects.smoke->Particles().empty());
        // A wreck throws debris and sparks and smokes dark; a bust leaves
        // only tyre smoke.
        EXPECT_EQ(effects.debris->Particles().empty(), bust);
        EXPECT_EQ(effects.plume->Particles().empty(), bust);
        if (!bust) {
            EXPECT_GE(effects.sparks->Particles().size(), 50u);
        }
        // The results come and slow the game to a stop from there.
        world.Driver().RunSeconds(4);
        EXPECT_TRUE(game.IsGameOver());
        EXPECT_LT(world.GetScene().GetTime().TimeScale(), effects.slowMotionScale);
    }
}

}  // namespace
