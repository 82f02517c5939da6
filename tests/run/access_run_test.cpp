// The settings that let more players play, in a run: the player's keys and
// buttons drive the car, the calm switch takes the shake and the flashing
// out without changing the run, colour-safe cues add their words, captions
// write the sounds that matter, and the display scale grows the display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/AccessSettings.h"
#include "content/car_light_bar.h"
#include "platform/ui/press_target.h"
#include "platform/ui/screen_anchor.h"
#include "platform/ui/text_mesh.h"
#include "run/Game.h"
#include "run/RunEffects.h"
#include "ui/AlphaControl.h"
#include "ui/ColourSafeCue.h"
#include "ui/LString.h"
#include "ui/SoundCaptions.h"
#include "ui/WindowFit.h"
#include "vehicles/PlayerCarLow.h"
#include "content_run.h"

using engine::Key;
using runtest::RunWorld;

namespace {

struct Binding {
    ControlAction action;
    Key key;
};

}  // namespace

TEST(AccessRun, ThePlayersKeysAndButtonsDriveTheCar) {
    struct Case {
        const char* name;
        std::vector<Binding> bindings;
        Key tapped;
        int lane;  // from lane 2
    };
    const Case cases[] = {
        {"a chosen key turns", {{ControlAction::TurnRight, Key::J}}, Key::J, 3},
        {"the key it replaced no longer does", {{ControlAction::TurnRight, Key::J}}, Key::Right, 2},
        {"swapped keys turn the other way", {{ControlAction::TurnLeft, Key::Right}}, Key::Left, 3},
        {"a chosen button turns", {{ControlAction::TurnLeft, Key::PadWest}}, Key::PadWest, 1},
        {"the d-pad turns out of the box", {}, Key::PadRight, 3},
        {"the d-pad's other direction given away", {{ControlAction::TurnLeft, Key::PadNorth}}, Key::PadLeft, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world(runtest::WithTestCars());
        for (const Binding& b : c.bindings) ASSERT_TRUE(world.Manager().access.controls.Bind(b.action, b.key));
        Game& game = world.Start();
        world.Frame();
        ASSERT_EQ(game.carScript->GetLane(), 2);
        world.Input().KeyTap(c.tapped);
        world.Frame();
        EXPECT_EQ(game.carScript->GetLane(), c.lane);
    }
}

TEST(AccessRun, ChosenNitroAndPauseKeysPressTheirButtons) {
    RunWorld world;
    ControlBindings& controls = world.Manager().access.controls;
    ASSERT_TRUE(controls.Bind(ControlAction::Nitro, Key::N));
    ASSERT_TRUE(controls.Bind(ControlAction::Nitro, Key::PadRightShoulder));
    ASSERT_TRUE(controls.Bind(ControlAction::Pause, Key::P));
    Game& game = world.Start();
    game.btnNitro->SetActive(true);
    int nitro = 0;
    game.btnNitro->GetComponent<engine::PressTarget>()->onPress = [&] { ++nitro; };
    world.Frame();
    for (Key k : {Key::N, Key::PadRightShoulder, Key::Space, Key::PadSouth}) {
        world.Input().KeyTap(k);
        world.Frame();
    }
    EXPECT_EQ(nitro, 2) << "N and the shoulder button; Space and the south button no longer";
    world.Input().KeyTap(Key::P);
    world.Frame();
    EXPECT_TRUE(world.Manager().gamePaused);
}

namespace {

// What a run that was shaken and flashed at shows, frame by frame.
struct Look {
    float cameraTravel = 0;  // summed frame-to-frame movement of the camera across the road
    float fieldOfViewJump = 0;
    int lampChanges = 0;
    int sirenAlphaChanges = 0;
    bool lampsBothLit = true;
    bool drawsKnockedCars = false;
    int hotGlows = 0;  // the knock's hot glows (sparks drawn several times their size) seen at most
    engine::Vec3 car;
    std::uint64_t random = 0;
};

Look ShakenRun(bool calm) {
    RunWorld world(runtest::WithContent());
    world.Manager().access.calm = calm;
    Game& game = world.Start({.mode = RaceMode::ENDLESS});
    runtest::HoldPlayerAt(game, 1500);
    world.Frames(2);
    Look look;
    look.drawsKnockedCars = game.gameCamera->drawsNoRender;
    // A knock, a nitro burst and a police call, as a run has them.
    game.screenShake = 0.5f;
    game.shakeAmount = 0.3f;
    game.carScript->nitroLevel = game.carScript->nitroCapacity;
    game.NitroClicked();
    game.carScript->StartRoutine(game.AddPolice(0));
    engine::Vec3 last = game.cameraTransform->Position();
    float lastFov = game.gameCamera->fieldOfViewOffset;
    float lastSiren = -1;
    std::vector<int> lastLamps;
    for (int frame = 0; frame < 240; ++frame) {
        world.Frame();
        const engine::Vec3 p = game.cameraTransform->Position();
        look.cameraTravel += std::fabs(p.x - last.x);
        last = p;
        look.fieldOfViewJump += std::fabs(game.gameCamera->fieldOfViewOffset - lastFov);
        lastFov = game.gameCamera->fieldOfViewOffset;
        if (game.sirenLeft->Object().ActiveSelf()) {
            const float a = game.sirenLeft->GetAlpha();
            if (lastSiren >= 0 && a != lastSiren) ++look.sirenAlphaChanges;
            lastSiren = a;
        }
        std::vector<int> lamps;
        for (CarLightBar* bar : game.Object().GetComponentsInChildren<CarLightBar>()) {
            if (!bar->Object().ActiveInHierarchy()) continue;
            lamps.push_back(bar->red->ActiveSelf() * 2 + bar->blue->ActiveSelf());
            look.lampsBothLit = look.lampsBothLit && bar->red->ActiveSelf() && bar->blue->ActiveSelf();
        }
        if (lamps.size() == lastLamps.size())
            for (std::size_t i = 0; i < lamps.size(); ++i) look.lampChanges += lamps[i] != lastLamps[i];
        lastLamps = lamps;
        const engine::ParticleSystem& sparks = *game.Object().GetComponentInChildren<RunEffects>()->sparks;
        const auto glows = std::count_if(sparks.Particles().begin(), sparks.Particles().end(),
                                         [&](const auto& p) { return p.size > 3 * sparks.startSize; });
        look.hotGlows = std::max(look.hotGlows, static_cast<int>(glows));
    }
    look.car = game.carScript->GetTransform().Position();
    look.random = world.GetScene().GetRandom().GetState()[0];
    return look;
}

}  // namespace

TEST(AccessRun, CalmTakesTheShakeAndTheFlashingOutAndTheRunStaysTheSame) {
    const Look lively = ShakenRun(false);
    const Look calm = ShakenRun(true);
    // Without it the run shakes and flashes ...
    EXPECT_GT(lively.cameraTravel, 0.05f);
    EXPECT_GT(lively.fieldOfViewJump, 1.0f);
    EXPECT_GT(lively.lampChanges, 4);
    EXPECT_GT(lively.sirenAlphaChanges, 4);
    EXPECT_FALSE(lively.drawsKnockedCars);
    EXPECT_GT(lively.hotGlows, 0);
    // ... with it the camera stands, the lamps and sirens burn steadily, a
    // knocked car stays in view ...
    EXPECT_EQ(calm.cameraTravel, 0);
    EXPECT_EQ(calm.fieldOfViewJump, 0);
    EXPECT_EQ(calm.lampChanges, 0);
    EXPECT_TRUE(calm.lampsBothLit);
    EXPECT_EQ(calm.sirenAlphaChanges, 0);
    EXPECT_TRUE(calm.drawsKnockedCars);
    EXPECT_EQ(calm.hotGlows, 0) << "the knock's hot glow flashes in the calm setting";
    // ... and the run is the same one: the shake drew its random numbers.
    EXPECT_EQ(calm.random, lively.random);
    EXPECT_EQ(calm.car, lively.car);
}

TEST(AccessRun, ColourSafeCuesAddTheirWordsAndCaptionsWriteTheSoundsThatMatter) {
    struct Case {
        bool colourSafe, captions;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.colourSafe ? "on" : "off");
        RunWorld world(runtest::WithContent());
        world.Manager().access.colourSafe = c.colourSafe;
        world.Manager().access.captions = c.captions;
        world.Manager().sounds = false;  // captions are for a player who cannot hear them
        Game& game = world.Start({.mode = RaceMode::ENDLESS, .sounds = false});
        runtest::HoldPlayerAt(game, 1500);
        world.Frames(2);
        auto* captions = game.Object().GetComponentInChildren<SoundCaptions>();
        ASSERT_NE(captions, nullptr);
        game.carScript->StartRoutine(game.AddPolice(0));
        world.Frame();
        EXPECT_EQ(captions->Shown(), c.captions ? LString::CAPTION_SIREN : std::string_view());
        world.Driver().RunSeconds(0.6);
        EXPECT_EQ(captions->Shown(), c.captions ? LString::CAPTION_PULL_OVER : std::string_view());
        ASSERT_TRUE(game.sirenLeft->Object().ActiveSelf());
        for (AlphaControl* siren : {game.sirenLeft, game.sirenRight}) {
            engine::SceneObject* word = siren->Object().GetComponent<ColourSafeCue>()->target;
            EXPECT_EQ(word->ActiveSelf(), c.colourSafe);
        }
        // The flame on the nitro gauge's tip, and the police car's white beacon.
        engine::SceneObject* flame = nullptr;
        for (ColourSafeCue* cue : game.Object().GetComponentsInChildren<ColourSafeCue>(true))
            if (cue->target && cue->target->Name() == "FlameMarker") flame = cue->target;
        ASSERT_NE(flame, nullptr);
        EXPECT_EQ(flame->ActiveInHierarchy(), c.colourSafe);
        bool beaconLit = false;
        for (int frame = 0; frame < 60; ++frame) {
            world.Frame();
            for (CarLightBar* bar : game.Object().GetComponentsInChildren<CarLightBar>())
                beaconLit = beaconLit || (bar->strobe && bar->strobe->ActiveSelf());
        }
        EXPECT_EQ(beaconLit, c.colourSafe);
        if (c.captions) EXPECT_TRUE(captions->box->ActiveSelf());
        // A caption stays a few seconds, then goes (the held car may hear
        // a checkpoint's chime meanwhile).
        world.Driver().RunSeconds(captions->showSeconds + 0.1);
        EXPECT_NE(captions->Shown(), LString::CAPTION_PULL_OVER);
        EXPECT_EQ(captions->box->ActiveSelf(), !captions->Shown().empty());
    }
    // Only the sounds that carry meaning have captions.
    EXPECT_EQ(SoundCaptions::CaptionFor("snd_start"), LString::CAPTION_START);
    EXPECT_EQ(SoundCaptions::CaptionFor("snd_checkpoint"), LString::CAPTION_CHECKPOINT);
    EXPECT_EQ(SoundCaptions::CaptionFor("snd_busted"), LString::CAPTION_BUSTED);
    EXPECT_EQ(SoundCaptions::CaptionFor("snd_lane"), std::string_view());
}

// The display scale grows the windows as far as they fit (the pause window
// on a large screen, where it has the room), and the display along the
// screen's edges where it has the room (the distance panel in the top left
// corner of a wide screen; hud_layout_test.cpp has the whole layout).
TEST(AccessRun, TheDisplayScaleGrowsTheWindowsAsFarAsTheyFit) {
    struct Seen {
        float window = 0, edge = 0, fits = 0;
    };
    std::vector<Seen> seen;
    for (int percent : AccessSettings::kScales) {
        RunWorld world(runtest::WithContent());
        world.GetScene().GetDevice().screenWidth = 2560;
        world.GetScene().GetDevice().screenHeight = 1440;
        world.Manager().access.interfaceScale = percent;
        world.Manager().access.ApplyScale(world.GetScene());
        Game& game = world.Start({.mode = RaceMode::ENDLESS});
        world.Frames(2);
        game.PauseGame();
        world.Frames(2);
        Seen s;
        for (WindowFit* fit : game.Object().GetComponentsInChildren<WindowFit>(true))
            if (fit->Object().Name() == "PauseWindowFit") {
                s.window = fit->CurrentScale();
                s.fits = fit->ScaleFor(2560, 1440, 100);  // the most that fits this screen
            }
        for (engine::ScreenAnchor* a : game.Object().GetComponentsInChildren<engine::ScreenAnchor>())
            if (a->scaleWithScreen && a->Object().Name() == "Anchor (UpperLeft)") s.edge = a->CurrentScale();
        seen.push_back(s);
    }
    ASSERT_GT(seen[0].window, 0);
    EXPECT_LT(seen[0].window, seen[0].fits);
    EXPECT_FLOAT_EQ(seen[1].window, std::min(seen[0].window * 1.25f, seen[0].fits));
    EXPECT_FLOAT_EQ(seen[2].window, std::min(seen[0].window * 1.5f, seen[0].fits));
    EXPECT_GT(seen[2].window, seen[0].window * 1.2f);
    EXPECT_NEAR(seen[1].edge, seen[0].edge * 1.25f, 1e-4f);
    EXPECT_NEAR(seen[2].edge, seen[0].edge * 1.5f, 1e-4f);
}
