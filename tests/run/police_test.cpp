// The police chase of an endless run built from the game's content: the
// delayed call (nothing before z 1000; siren, pull-over with the siren
// indicators, then a car at the camera), the lane a police car is spawned
// in, the busted bar that fills while police are on the road, the bust with
// its landing text, the escape that empties the bar, and the sirens'
// opposite-phase blink.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_run.h"
#include "platform/headless/recording_audio.h"
#include "platform/ui/sprite.h"
#include "run/BustedAnim.h"
#include "ui/AlphaControl.h"

using runtest::CameraZ;
using runtest::HoldPlayerAt;
using runtest::RunWorld;
using runtest::WithContent;

namespace {

constexpr double kFrame = 1.0 / 60;

int PlaysOf(const engine::RecordingAudio& audio, const std::string& clip) {
    int count = 0;
    for (const auto& call : runtest::CallsOf(audio, engine::RecordingAudio::Call::Kind::Play))
        if (call.name == clip) ++count;
    return count;
}

std::vector<engine::SceneObject*> ActivePolice(const Game& game) {
    std::vector<engine::SceneObject*> out;
    for (engine::SceneObject* o : game.policePool)
        if (o->ActiveSelf()) out.push_back(o);
    return out;
}

bool Shown(const AlphaControl* siren) { return siren && siren->Object().ActiveSelf(); }

bool BarShown(const Game& game) { return game.sprPoliceBar->Object().Parent()->ActiveSelf(); }

// An endless run whose player's car stands still at `z` with the camera
// settled 10 behind it.
struct HeldRun {
    RunWorld world{WithContent()};
    Game& game;
    explicit HeldRun(float z, int tutorialStep = -1)
        : game(world.Start({.mode = RaceMode::ENDLESS, .tutorialStep = tutorialStep})) {
        HoldPlayerAt(game, z);
        world.Frames(2);
    }
};

TEST(DelayedPoliceCall, BeforeZ1000TheCallEndsAtOnceWithoutPolice) {
    HeldRun run(900);
    engine::RoutineHandle call = run.game.carScript->StartRoutine(run.game.AddPolice(3));
    run.world.Frame();
    EXPECT_FALSE(call.IsRunning());
    run.world.Driver().RunSeconds(5);
    EXPECT_EQ(PlaysOf(run.world.Audio(), "snd_siren"), 0);
    EXPECT_EQ(PlaysOf(run.world.Audio(), "snd_pull_over"), 0);
    EXPECT_FALSE(run.game.IsPoliceActive());
    EXPECT_FALSE(Shown(run.game.sirenLeft));
    // Not under way, so the next qualifying contact may call again.
    EXPECT_FALSE(run.game.chaseActive);
}

TEST(DelayedPoliceCall, SirenPullOverHalfASecondLaterAndTheCarThreeSecondsAfterThatAtTheCamera) {
    HeldRun run(1500);
    engine::RecordingAudio& audio = run.world.Audio();
    run.game.carScript->StartRoutine(run.game.AddPolice(3));
    EXPECT_EQ(PlaysOf(audio, "snd_siren"), 1);
    EXPECT_EQ(PlaysOf(audio, "snd_pull_over"), 0);
    EXPECT_FALSE(run.game.chaseActive);

    int pullOverFrame = -1, policeFrame = -1;
    for (int frame = 1; frame <= 300 && policeFrame < 0; ++frame) {
        run.world.Frame();
        if (pullOverFrame < 0 && PlaysOf(audio, "snd_pull_over") == 1) {
            pullOverFrame = frame;
            EXPECT_TRUE(Shown(run.game.sirenLeft));
            EXPECT_TRUE(Shown(run.game.sirenRight));
            EXPECT_TRUE(run.game.chaseActive);
            EXPECT_FALSE(run.game.IsPoliceActive());
        }
        if (run.game.IsPoliceActive()) {
            policeFrame = frame;
            // Placed where the camera stands this frame: 10 behind the player.
            const auto police = ActivePolice(run.game);
            ASSERT_EQ(police.size(), 1u);
            EXPECT_FLOAT_EQ(police[0]->GetTransform().Position().z, CameraZ(run.game));
            EXPECT_FLOAT_EQ(police[0]->GetTransform().Position().z, 1490);
            EXPECT_EQ(police[0]->GetComponent<Wehicle>()->wehicleType, WehicleType::POLICE);
        }
    }
    EXPECT_NEAR(pullOverFrame * kFrame, 0.5, 1.5 * kFrame);
    EXPECT_NEAR((policeFrame - pullOverFrame) * kFrame, 3.0, 1.5 * kFrame);
    EXPECT_EQ(PlaysOf(audio, "snd_siren"), 1);
}

TEST(PoliceSpawn, ACarBehindThePlayerInItsLaneAtATenthAboveThePlayersSpeed) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::ENDLESS});
    game.carScript->SetTargetSpeed(40);
    game.AddPolice();
    const auto police = ActivePolice(game);
    ASSERT_EQ(police.size(), 1u);
    const Wehicle& car = *police[0]->GetComponent<Wehicle>();
    // Nothing on the road but the player in lane 2: lane 1 is the first empty lane.
    EXPECT_EQ(car.GetLane(), 1);
    EXPECT_FLOAT_EQ(car.GetTransform().Position().x, Wehicle::kLaneX[1]);
    EXPECT_FLOAT_EQ(car.GetTransform().Position().z, game.DistanceTraveled());
    EXPECT_FLOAT_EQ(car.GetTargetSpeed(), 44);
    EXPECT_FLOAT_EQ(car.ForwardSpeed(), 44);
}

TEST(PoliceSpawn, TheLaneWithTheMostRoomBehindThePlayer) {
    // The player drives in lane 2 at z 100; the traffic of each case stands
    // at (lane, z).
    struct Car {
        int lane;
        float z;
    };
    struct Case {
        const char* what;
        std::vector<Car> traffic;
        int lane;
    };
    const Case cases[] = {
        {"every lane but lane 0 taken: the rearmost car farthest ahead", {{1, 120}, {2, 130}, {3, 200}, {3, 140}, {4, 110}}, 3},
        {"lane 3 empty, lanes 1 and 2 not", {{1, 300}, {2, 400}, {4, 90}}, 3},
        {"an empty lane 0 loses to any other lane", {{1, 60}, {3, 50}, {4, 70}}, 2},
        {"lane 0 farthest ahead", {{0, 500}, {1, 120}, {3, 110}, {4, 130}}, 0},
        {"a tie keeps the lower lane", {{0, 50}, {1, 150}, {3, 150}, {4, 120}}, 1},
        {"only the player: the first lane after lane 0", {}, 1},
        {"the player counts as its lane's rearmost car", {{0, 20}, {1, 30}, {2, 150}, {3, 40}, {4, 50}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunWorld world(WithContent());
        Game& game = world.Start({.mode = RaceMode::ENDLESS});
        engine::Vec3 p = game.player->GetTransform().Position();
        game.player->GetTransform().SetPosition({p.x, p.y, 100});
        std::size_t next = 0;
        for (const Car& car : c.traffic) {
            Wehicle& traffic = *game.trafficPool[next++];
            traffic.SetWehicleProperties(WehicleType::TRAFFIC, car.lane, Direction::NORMAL, 0, &game);
            engine::Vec3 q = traffic.GetTransform().Position();
            traffic.GetTransform().SetPosition({q.x, q.y, car.z});
        }
        EXPECT_EQ(game.GetLaneForPolice(), c.lane);
    }
}

TEST(BustedMeter, TenSecondsOfPoliceOnTheRoadBustThePlayerAndTheTextLands) {
    HeldRun run(1500);
    Game& game = run.game;
    game.AddPolice();
    run.world.Driver().RunSeconds(9.9);
    EXPECT_TRUE(game.IsPoliceActive());
    EXPECT_TRUE(BarShown(game));
    EXPECT_NEAR(game.bustedMeter, 9.9f, 0.02f);
    EXPECT_NEAR(game.sprPoliceBar->FillAmount(), 0.99f, 0.002f);
    EXPECT_FALSE(game.busted);
    EXPECT_FALSE(game.IsGameOver());

    run.world.Driver().RunSeconds(0.2);
    EXPECT_TRUE(game.busted);
    EXPECT_TRUE(game.IsGameOver());
    ASSERT_TRUE(game.txtBusted->ActiveSelf());
    // The text lands within a third of a second of real time: from ten times
    // its size and transparent to its size and an opaque dark red, and the
    // sound plays once as it lands.
    auto* text = game.txtBusted->GetComponent<engine::TextMesh>();
    EXPECT_EQ(PlaysOf(run.world.Audio(), "snd_busted"), 0);
    run.world.Driver().RunSeconds(0.4);
    EXPECT_EQ(PlaysOf(run.world.Audio(), "snd_busted"), 1);
    EXPECT_FLOAT_EQ(game.txtBusted->GetTransform().LocalScale().x, 1);
    EXPECT_EQ(text->GetColor(), engine::Color(0.6745f, 0, 0, 1));
    // The stamp is the language's own text (English here), in capitals.
    EXPECT_EQ(text->GetText(), "BUSTED!");
    run.world.Driver().RunSeconds(2);
    EXPECT_EQ(PlaysOf(run.world.Audio(), "snd_busted"), 1);
}

TEST(BustedText, ShrinksAndFadesInOverAThirdOfASecondOfRealTime) {
    HeldRun run(1500);
    Game& game = run.game;
    engine::SceneObject& busted = *game.txtBusted;
    auto* text = busted.GetComponent<engine::TextMesh>();
    // Stopped game time does not hold it back.
    X::SetTimeScale(run.world.GetScene(), 0);
    busted.SetActive(true);
    EXPECT_FLOAT_EQ(busted.GetTransform().LocalScale().x, 10);
    EXPECT_FLOAT_EQ(text->GetColor().a, 0);
    run.world.Frames(10);  // 10 / 60 s: half way
    EXPECT_NEAR(busted.GetTransform().LocalScale().x, 5.5f, 0.01f);
    EXPECT_NEAR(text->GetColor().a, 0.5f, 0.01f);
    EXPECT_EQ(PlaysOf(run.world.Audio(), "snd_busted"), 0);
    run.world.Frames(11);
    EXPECT_NEAR(busted.GetTransform().LocalScale().x, 1, 1e-4f);
    EXPECT_EQ(PlaysOf(run.world.Audio(), "snd_busted"), 1);
}

TEST(BustedMeter, EscapingAfterNineSecondsEmptiesTheBarAndEndsTheChase) {
    HeldRun run(1500);
    Game& game = run.game;
    game.carScript->StartRoutine(game.AddPolice(3));
    run.world.Driver().RunSeconds(3.6);
    ASSERT_TRUE(game.IsPoliceActive());
    run.world.Driver().RunSeconds(9);
    EXPECT_NEAR(game.bustedMeter, 9.1f, 0.1f);
    ASSERT_TRUE(BarShown(game));

    // The police car drops behind the camera and leaves the road.
    for (engine::SceneObject* police : ActivePolice(game)) {
        engine::Vec3 p = police->GetTransform().Position();
        police->GetTransform().SetPosition({p.x, p.y, CameraZ(game) - 5});
    }
    run.world.Frames(2);
    EXPECT_FALSE(game.IsPoliceActive());
    EXPECT_FALSE(BarShown(game));
    EXPECT_EQ(game.bustedMeter, 0);
    EXPECT_FALSE(game.chaseActive);
    EXPECT_FALSE(Shown(game.sirenLeft));
    EXPECT_FALSE(Shown(game.sirenRight));
    run.world.Driver().RunSeconds(5);
    EXPECT_FALSE(game.busted);
    EXPECT_FALSE(game.IsGameOver());
    EXPECT_EQ(game.bustedMeter, 0);
}

TEST(BustedMeter, DuringTheRunTutorialTheBarNeverFills) {
    HeldRun run(1500, 0);
    run.game.AddPolice();
    run.world.Driver().RunSeconds(11);
    EXPECT_TRUE(run.game.IsPoliceActive());
    EXPECT_EQ(run.game.bustedMeter, 0);
    EXPECT_FALSE(BarShown(run.game));
    EXPECT_FALSE(run.game.busted);
}

TEST(Sirens, BlinkInOppositePhaseOnceASecond) {
    HeldRun run(1500);
    Game& game = run.game;
    game.carScript->StartRoutine(game.AddPolice(3));
    run.world.Driver().RunSeconds(0.55);
    ASSERT_TRUE(Shown(game.sirenLeft));
    std::vector<int> leftPeaks;
    // The fades step every 0.03 s, so the alpha holds over some frames; a
    // peak is where it turns from rising to falling.
    float previous = game.sirenLeft->GetAlpha();
    bool rising = true;
    for (int frame = 0; frame < 180; ++frame) {
        run.world.Frame();
        const float left = game.sirenLeft->GetAlpha();
        const float right = game.sirenRight->GetAlpha();
        EXPECT_NEAR(left + right, 1, 0.02f) << "frame " << frame;
        if (left == previous) continue;
        if (rising && left < previous) leftPeaks.push_back(frame);
        rising = left > previous;
        previous = left;
    }
    // Two half-second fades a period; the fader's 0.03 s steps, each taking
    // whole frames, stretch it a little.
    ASSERT_GE(leftPeaks.size(), 2u);
    for (std::size_t i = 1; i < leftPeaks.size(); ++i) {
        EXPECT_GE((leftPeaks[i] - leftPeaks[i - 1]) * kFrame, 1.0 - 1e-9);
        EXPECT_LE((leftPeaks[i] - leftPeaks[i - 1]) * kFrame, 1.15);
    }
}

}  // namespace
