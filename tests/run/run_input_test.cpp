// Driver input: the distance label, the speed needle, the tilt value and its
// calibration, the swipe setting and gesture, and the keys that press the
// visible buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/Texts.h"
#include "platform/headless/recording_audio.h"
#include "platform/ui/press_target.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_camera.h"
#include "ui/TouchControlsFade.h"
#include "run_fixture.h"

using runtest::RunOptions;
using runtest::RunWorld;
using runtest::Text;

TEST(RunInput, DistanceLabelRoundsHalvesToEven) {
    struct Case {
        RaceMode mode;
        float z;
        const char* text;
    };
    // An endless run shows the distance driven, a race what is left of 3000. At 2000.5 that is
    // 999.5, which rounds to the even 1000; at 2999.5 it is 0.5, which rounds to 0. Past the line,
    // at 3000.5, the label shows dashes instead of a negative number.
    const Case cases[] = {
        {RaceMode::ENDLESS, 12.5f, "12"},  {RaceMode::ENDLESS, 13.5f, "14"},  {RaceMode::ENDLESS, 13.4f, "13"},
        {RaceMode::RACE, 2999.5f, "0"},    {RaceMode::RACE, 2000.5f, "1000"}, {RaceMode::RACE, 3000.0f, "0"},
        {RaceMode::RACE, 3000.5f, "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.z));
        RunWorld world;
        Game& game = world.Start({.mode = c.mode});
        // The car stands still, so the frame reads exactly the half written in the row; any speed
        // would carry it off the tie.
        world.StandInCar(0, c.z);
        world.Frame();
        EXPECT_EQ(Text(game.distanceTxt), c.text);
    }
}

TEST(RunInput, DistanceLabelStaysAtTheEndOfAnEndlessRun) {
    RunWorld world;
    Game& game = world.Start();
    engine::RigidBody& car = world.StandInCar(0, 40);
    world.Frame();
    game.GameOver();
    // The jump from 40 to 90 comes after GameOver, so a label still following the car would read
    // 90.
    car.GetTransform().SetPosition({0, 0, 90});
    world.Frames(2);
    EXPECT_EQ(Text(game.distanceTxt), "40");
}

TEST(RunInput, NeedleTurnsTowardTheSpeedTheShortWay) {
    struct Case {
        float speed;
        float angle;
    };
    // The dial falls two degrees for each unit of speed from 135 at rest: 135 - 2 x 50 = 35.
    const Case cases[] = {{0, 135}, {50, 35}, {80, 335}};  // 135 - 160 = -25, that is 335
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        RunWorld world;
        Game& game = world.Start();
        world.StandInCar(c.speed);
        // A frame closes a sixth of the gap, so 120 frames leave (5/6)^120 of it, far below the
        // tolerance.
        world.Driver().RunSeconds(2);
        const float z = game.rpmIndicator->LocalEulerAngles().z;
        // Brings the difference into -180..180 before comparing, so a needle read as -25 still
        // matches 335: -360 + 540 = 180, and 180 - 180 = 0. The 540 also keeps the dividend
        // positive, because fmod takes its sign from it.
        EXPECT_NEAR(std::fmod(z - c.angle + 540.0f, 360.0f) - 180.0f, 0, 0.05f) << z;
    }
}

TEST(RunInput, NeedleMovesATenthOfTheWayPerTenthOfASecond) {
    RunWorld world;
    Game& game = world.Start();
    world.StandInCar(50);
    // A single frame, since the gap shrinks with each one: the first leaves the needle near
    // 118.33, a second would take it to about 104.44.
    world.Frame();
    // From 135 toward 35 by 1/60 x 10 of the way.
    EXPECT_NEAR(game.rpmIndicator->LocalEulerAngles().z, 135 - 100.0f / 6.0f, 0.01f);
}

TEST(RunInput, TiltValueIsCalibratedScaledAndClamped) {
    struct Case {
        float reading;
        float calibration;
        int steering;
        float acc;
    };
    // The calibration is added to the reading first, then the sum is scaled and last clamped to
    // -0.5..0.5. Steering 0 doubles the sum and steering 1 multiplies it by four: (0.25 - 0.2) x 4
    // = 0.2, where scaling before adding would give 0.8 and end at the clamp.
    const Case cases[] = {
        {0.3f, 0, 0, 0.5f},       // 0.6, clamped
        {0.1f, 0, 0, 0.2f},
        {-0.4f, 0, 0, -0.5f},
        {0.1f, 0, 1, 0.4f},
        {0.2f, -0.2f, 3, 0.0f},   // the calibrated position reads 0
        {0.25f, -0.2f, 1, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reading " + std::to_string(c.reading) + " steering " + std::to_string(c.steering));
        RunWorld world;
        Game& game = world.Start();
        world.Manager().accCalibarationVal = c.calibration;
        world.Manager().steering = c.steering;
        world.Input().Accelerate({c.reading, 0, -1});
        world.Frame();
        EXPECT_NEAR(game.GetAcc(), c.acc, 1e-6f);
    }
}

TEST(RunInput, CalibrationTakesTheHeldPositionAsZero) {
    RunWorld world;
    Game& game = world.Start();
    X& x = world.Manager();
    // The tilt is not changed again in this test, so each reading taken during the calibration is
    // 0.2 and the expected result is exact.
    world.Input().Accelerate({0.2f, 0, -1});
    world.Frame();
    game.Calibrate();
    EXPECT_TRUE(x.blockedInput);
    EXPECT_TRUE(game.calibratingWindow->ActiveInHierarchy());
    EXPECT_EQ(Text(game.calibratingText), LookUpText(world.GetScene(), "CALIBRATING"));
    EXPECT_FALSE(Text(game.calibratingText).empty());

    // Each 0.03 s wait lasts two frames of 1/60 s: the 101st reading, with
    // which the sum of steps first reaches 3 s, comes on frame 202.
    int frames = 0;
    // The cap ends the loop if the result never appears; the frame count below then fails instead
    // of the test hanging.
    while (Text(game.calibratingText) != LookUpText(world.GetScene(), "CALIBRATED") && frames < 400) {
        world.Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 202);
    // The stored value is the held reading negated, because it is added to later readings: 0.2 +
    // -0.2 = 0.
    EXPECT_NEAR(x.accCalibarationVal, -0.2f, 1e-6f);
    EXPECT_NEAR(game.GetAcc(), 0, 1e-6f);
    EXPECT_TRUE(x.blockedInput) << "the result shows for two seconds";
    // Two seconds of showing the result, and three frames to spare.
    world.Driver().RunSeconds(2.05);
    EXPECT_FALSE(game.calibratingWindow->ActiveSelf());
    EXPECT_FALSE(x.blockedInput);
}

TEST(RunInput, CalibrationStandsStillWhileTimeIsStopped) {
    RunWorld world;
    Game& game = world.Start();
    world.Input().Accelerate({0.2f, 0, -1});
    world.Frame();
    // Time stops before Calibrate is called, so not even the first wait runs on moving time.
    X::SetTimeScale(world.GetScene(), 0);
    game.Calibrate();
    // Far more than the 202 frames a calibration takes while time runs, so one still unfinished
    // here is held up and not merely slow.
    world.Driver().RunSeconds(10);
    // The message may be wrapped onto two lines to fit its panel.
    std::string shown = Text(game.calibratingText);
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, LookUpText(world.GetScene(), "CALIBRATING"));
    // A finished calibration would have stored -0.2.
    EXPECT_EQ(world.Manager().accCalibarationVal, 0.0f);
    EXPECT_TRUE(world.Manager().blockedInput);
}

TEST(RunInput, SetSwipeHidesAndShowsTheTurnButtons) {
    RunWorld world;
    Game& game = world.Start();
    // No frame is run after either call: the setting and the buttons have to change within
    // SetSwipe itself.
    game.SetSwipe(true);
    EXPECT_TRUE(world.Manager().swipe);
    EXPECT_FALSE(game.btnTurnLeft->ActiveSelf());
    EXPECT_FALSE(game.btnTurnRight->ActiveSelf());
    game.SetSwipe(false);
    EXPECT_FALSE(world.Manager().swipe);
    EXPECT_TRUE(game.btnTurnLeft->ActiveSelf());
    EXPECT_TRUE(game.btnTurnRight->ActiveSelf());
}

namespace {
std::size_t BurstPlays(const engine::RecordingAudio& audio) {
    std::size_t count = 0;
    // Counts by clip name, so other sounds the run plays do not enter the count.
    for (const auto& call : runtest::CallsOf(audio, engine::RecordingAudio::Call::Kind::Play))
        if (call.name == "burst") ++count;
    return count;
}
}  // namespace

TEST(RunInput, NitroButtonFiresOnlyOutsideTheTutorialOrWhenItAsks) {
    struct Case {
        const char* name;
        int tutorialStep;
        bool tutorialNitro;
        bool fires;
    };
    const Case cases[] = {
        {"regular run", -1, false, true},
        {"tutorial", 3, false, false},
        {"tutorial asking for nitro", 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world(runtest::WithTestCars());
        Game& game = world.Start({.tutorialStep = c.tutorialStep});
        ASSERT_NE(game.carScript, nullptr);
        // With the tank full in each row, the tutorial fields alone decide whether the nitro
        // fires.
        game.carScript->nitroLevel = game.carScript->nitroCapacity;
        game.tutorialNitro = c.tutorialNitro;
        // A clip under a name of its own takes the place of the run's nitro sound, so BurstPlays
        // can pick it out of the recording.
        auto burst = std::make_shared<engine::AudioClip>();
        burst->name = "burst";
        game.sndNitro = burst;
        const std::size_t playsBefore = BurstPlays(world.Audio());
        game.NitroClicked();
        EXPECT_EQ(game.carScript->nitroActive, c.fires);
        // The burst sounds once as the tank is fired, not again for a press while it burns.
        game.NitroClicked();
        EXPECT_EQ(BurstPlays(world.Audio()) - playsBefore, c.fires ? 1u : 0u);
    }
}

namespace {

// Where a gesture starts: the middle of the screen, where no button is.
constexpr engine::Vec2 kGestureStart{640, 400};

// Drag plays the same path with either device, so a swipe is checked through mouse and touch input
// alike.
enum class Pointer { Mouse, Finger };

// A drag by (dx, dy) over three frames, released at its end.
void Drag(RunWorld& world, Pointer pointer, engine::Vec2 from, engine::Vec2 by) {
    engine::ScriptedInput& in = world.Input();
    const engine::Vec2 half{from.x + by.x / 2, from.y + by.y / 2};
    const engine::Vec2 to{from.x + by.x, from.y + by.y};
    if (pointer == Pointer::Mouse) {
        in.MouseMove(from);
        in.MouseDown(engine::MouseButton::Left);
        // The frame after each event lets the run see the press, the halfway point and the end as
        // separate states; without it they would all land in the same frame.
        world.Frame();
        in.MouseMove(half);
        world.Frame();
        in.MouseMove(to);
        world.Frame();
        // The release carries no position, so the pointer stays where the last move left it; the
        // touch branch passes the end point again.
        in.MouseUp(engine::MouseButton::Left);
        world.Frame();
    } else {
        in.TouchBegin(0, from);
        world.Frame();
        in.TouchMove(0, half);
        world.Frame();
        in.TouchMove(0, to);
        world.Frame();
        in.TouchEnd(0, to);
        world.Frame();
    }
    // One more frame with nothing held down, so the release has been dealt with before the caller
    // reads the lane, and two drags in a row stay two gestures.
    world.Frame();
}

}  // namespace

TEST(RunInput, SwipeThresholdIsAShareOfTheScreenWidth) {
    RunWorld world;
    Game& game = world.Start();
    EXPECT_FLOAT_EQ(game.SwipeThresholdPixels(), 1280 * 0.06f);
    // Changed after the run has started: the threshold has to follow the present width, not one
    // kept from setup.
    world.GetScene().GetDevice().screenWidth = 200;
    // The share alone would be 200 x 0.06 = 12 pixels; the lower bound of 24 takes over on narrow
    // screens.
    EXPECT_FLOAT_EQ(game.SwipeThresholdPixels(), 24);
}

TEST(RunInput, ASwipeChangesOneLane) {
    struct Case {
        const char* name;
        Pointer pointer;
        engine::Vec2 by;
        int lane;
    };
    // The threshold is 76.8 pixels on the 1280-pixel screen.
    const Case cases[] = {
        {"mouse to the right", Pointer::Mouse, {90, 0}, 3},
        {"mouse to the left", Pointer::Mouse, {-90, 10}, 1},
        {"finger to the right", Pointer::Finger, {90, -5}, 3},
        {"finger to the left", Pointer::Finger, {-120, 0}, 1},
        {"a long swipe is still one lane", Pointer::Mouse, {600, 0}, 3},
        {"too short", Pointer::Mouse, {70, 0}, 2},
        {"more up than sideways", Pointer::Finger, {90, 120}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world(runtest::WithTestCars());
        Game& game = world.Start({.swipe = true});
        // Start returns before the run has had a frame, so it gets two before the gesture begins.
        world.Frames(2);
        Drag(world, c.pointer, kGestureStart, c.by);
        // The car starts in lane 2 and lane numbers grow to the right. The 600-pixel drag is
        // almost eight thresholds long and still ends in lane 3, while 70 pixels falls short of
        // 76.8 and leaves the car in lane 2.
        EXPECT_EQ(game.carScript->GetLane(), c.lane);
    }
}

TEST(RunInput, SwipesAreReadOnlyInSwipeModeAndNotFromButtons) {
    {
        SCOPED_TRACE("buttons mode");
        RunWorld world(runtest::WithTestCars());
        Game& game = world.Start();
        world.Frames(2);
        // At 200 pixels the drag is well over the threshold, so only the setting, which is off by
        // default, can keep the car in its lane.
        Drag(world, Pointer::Mouse, kGestureStart, {200, 0});
        EXPECT_EQ(game.carScript->GetLane(), 2);
    }
    {
        SCOPED_TRACE("a drag that starts on the pause button");
        RunWorld world(runtest::WithTestCars());
        Game& game = world.Start({.swipe = true});
        world.Frames(2);
        // The pause button: 80 pixels wide, its centre 68 pixels in from
        // the upper right corner.
        Drag(world, Pointer::Mouse, {1280 - 68, 720 - 64}, {-200, 0});
        // Read as a swipe, these 200 pixels to the left would have put the car in lane 1.
        EXPECT_EQ(game.carScript->GetLane(), 2);
        EXPECT_FALSE(world.Manager().gamePaused) << "released away from the button";
    }
    {
        SCOPED_TRACE("two swipes");
        RunWorld world(runtest::WithTestCars());
        Game& game = world.Start({.swipe = true});
        world.Frames(2);
        Drag(world, Pointer::Finger, kGestureStart, {100, 0});
        // Drag uses touch id 0 both times, so the run must forget the first swipe when its finger
        // lifts and measure this one from its own start: lane 2 to 3, then 3 to 4.
        Drag(world, Pointer::Finger, kGestureStart, {100, 0});
        EXPECT_EQ(game.carScript->GetLane(), 4);
    }
}

TEST(RunInput, KeysPressTheVisibleButtons) {
    struct Case {
        const char* name;
        engine::Key key;
        int left, right, nitro;
    };
    const Case cases[] = {
        {"Left", engine::Key::Left, 1, 0, 0},   {"A", engine::Key::A, 1, 0, 0},
        {"Right", engine::Key::Right, 0, 1, 0}, {"D", engine::Key::D, 0, 1, 0},
        {"Space", engine::Key::Space, 0, 0, 1}, {"Up", engine::Key::Up, 0, 0, 1},
        {"Down", engine::Key::Down, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world;
        Game& game = world.Start();
        // The nitro button starts hidden, and a hidden button ignores its keys.
        game.btnNitro->SetActive(true);
        int left = 0, right = 0, nitro = 0;
        // The counters replace the buttons' own actions. They show that a key goes through the
        // button's press handler, and they let the test do without a player car.
        game.btnTurnLeft->GetComponent<engine::PressTarget>()->onPress = [&] { ++left; };
        game.btnTurnRight->GetComponent<engine::PressTarget>()->onPress = [&] { ++right; };
        game.btnNitro->GetComponent<engine::PressTarget>()->onPress = [&] { ++nitro; };
        world.Frame();
        world.Input().KeyTap(c.key);
        // Several frames for one tap: a key that repeated its press would count more than once.
        // Down is the row that must press nothing.
        world.Frames(3);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
        EXPECT_EQ(nitro, c.nitro);
    }
}

TEST(RunInput, KeysLeaveHiddenOrSwitchedOffButtonsAlone) {
    struct Case {
        const char* name;
        // Runs after the start and the counters are in place, and brings the run into the state
        // that should block the keys.
        std::function<void(RunWorld&, Game&)> arrange;
    };
    // The first row relies on hidden buttons. The others show the nitro button on purpose, so that
    // Space is stopped by the blocked state and not because its button is hidden.
    const Case cases[] = {
        {"hidden buttons (the nitro tank not full, swipe steering)",
         [](RunWorld&, Game& game) { game.SetSwipe(true); }},
        {"the interface's input switched off",
         [](RunWorld& world, Game& game) {
             game.btnNitro->SetActive(true);
             world.Manager().EnableUIInput(false);
         }},
        {"a tutorial window open",
         [](RunWorld& world, Game& game) {
             game.btnNitro->SetActive(true);
             world.Manager().tutorialActive = true;
         }},
        {"paused",
         [](RunWorld&, Game& game) {
             game.btnNitro->SetActive(true);
             game.PauseGame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world;
        Game& game = world.Start();
        int presses = 0;
        // All three buttons share one counter, as no press from any of them is allowed.
        for (engine::SceneObject* button : {game.btnTurnLeft, game.btnTurnRight, game.btnNitro})
            button->GetComponent<engine::PressTarget>()->onPress = [&] { ++presses; };
        c.arrange(world, game);
        world.Frame();
        for (engine::Key key : {engine::Key::Left, engine::Key::Right, engine::Key::Space}) {
            world.Input().KeyTap(key);
            world.Frame();
        }
        EXPECT_EQ(presses, 0);
    }
}

TEST(RunInput, KeyPressesMoveTheCar) {
    RunWorld world(runtest::WithTestCars());
    Game& game = world.Start();
    world.Frame();
    world.Input().KeyTap(engine::Key::Right);
    world.Frame();
    // The lane number changes in the frame that sees the key, before the car can have driven
    // across.
    EXPECT_EQ(game.carScript->GetLane(), 3);
    world.Input().KeyTap(engine::Key::A);
    world.Frame();
    world.Input().KeyTap(engine::Key::Left);
    world.Frame();
    // A and Left each move one lane, from 3 to 2 to 1, so neither tap is lost though they come in
    // consecutive frames.
    EXPECT_EQ(game.carScript->GetLane(), 1);
}

// Firing the nitro rumbles the controller, unless the player switched rumble
// off; the setting is on when the profile has never said.
TEST(RunInput, NitroRumblesTheControllerUnlessSwitchedOff) {
    struct Case {
        const char* name;
        int setting;  // -1: never stored
        bool rumbles;
    };
    for (const Case& c : {Case{"never set", -1, true}, Case{"on", 1, true}, Case{"off", 0, false}}) {
        SCOPED_TRACE(c.name);
        RunWorld world(runtest::WithTestCars());
        // Stored before the run starts; the first row writes nothing, so the missing entry itself
        // is tested.
        if (c.setting >= 0) world.Prefs().SetInt("rumble", c.setting);
        Game& game = world.Start();
        ASSERT_NE(game.carScript, nullptr);
        game.carScript->nitroLevel = game.carScript->nitroCapacity;
        engine::Input::RumbleRequest r;
        world.GetScene().GetInput().TakeRumble(r);  // nothing left over from the start
        game.NitroClicked();
        // TakeRumble tells whether a request is waiting. No frame runs after the click, so
        // NitroClicked has to make the request itself.
        EXPECT_EQ(world.GetScene().GetInput().TakeRumble(r), c.rumbles);
    }
}

// The turn and nitro buttons step back while keys drive and come back on a
// touch or a click; faded, they still take presses.
TEST(RunInput, OnScreenButtonsFadeWhileKeysDriveAndReturnOnATouch) {
    RunWorld world;
    Game& game = world.Start();
    game.btnNitro->SetActive(true);
    world.Frame();
    // Reads the first sprite found under the button as a measure of the whole; the mesh check
    // further down covers all of them.
    auto alphaOf = [](engine::SceneObject* button) {
        return button->GetComponentInChildren<engine::Sprite>()->GetColor().a;
    };
    engine::SceneObject* buttons[] = {game.btnTurnLeft, game.btnTurnRight, game.btnNitro};
    float shown[3];
    for (int i = 0; i < 3; ++i) {
        shown[i] = alphaOf(buttons[i]);
        // The starting alpha must lie well above the 0.02 that counts as faded, or the steps below
        // could not tell the two states apart.
        ASSERT_GT(shown[i], 0.1f);
    }

    struct Step {
        const char* what;
        std::function<void()> act;
        int frames;
        bool faded;
    };
    // The steps share one run and each starts from the state the last one left, so their order
    // matters. Fading is given 60 frames, coming back only two.
    const Step steps[] = {
        {"a key press fades them", [&] { world.Input().KeyTap(engine::Key::Right); }, 60, true},
        {"more keys keep them faded", [&] { world.Input().KeyTap(engine::Key::Space); }, 60, true},
        {"a touch brings them back",
         [&] {
             // The touch begins and ends before a frame runs, away from the middle of the screen:
             // even so short a tap has to bring the buttons back.
             world.Input().TouchBegin(1, {10, 700});
             world.Input().TouchEnd(1, {10, 700});
         },
         2, false},
        {"a key again", [&] { world.Input().KeyTap(engine::Key::A); }, 60, true},
        {"a mouse click brings them back",
         [&] {
             world.Input().MouseMove({10, 700});
             world.Input().MouseDown(engine::MouseButton::Left);
             world.Input().MouseUp(engine::MouseButton::Left);
         },
         2, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        world.Frames(step.frames);
        for (int i = 0; i < 3; ++i) {
            if (step.faded)
                EXPECT_LT(alphaOf(buttons[i]), 0.02f) << buttons[i]->Name();
            else
                EXPECT_NEAR(alphaOf(buttons[i]), shown[i], 1e-4f) << buttons[i]->Name();
            // Faded all the way, a button draws nothing at all.
            bool drawsSomething = false;
            for (engine::Sprite* sprite : buttons[i]->GetComponentsInChildren<engine::Sprite>())
                drawsSomething |= !sprite->GetMesh()->indices.empty();
            EXPECT_EQ(drawsSomething, !step.faded) << buttons[i]->Name();
        }
    }
    // Faded buttons still answer their keys and presses.
    world.Input().KeyTap(engine::Key::Left);
    // The last step left the buttons shown, so the Left key has to fade them again; half a second
    // must be enough to reach an alpha of exactly 0.
    world.Frames(30);
    int left = 0;
    // Set after the key tap above, so the count takes in only the direct press here and the tap
    // that follows.
    game.btnTurnLeft->GetComponent<engine::PressTarget>()->onPress = [&] { ++left; };
    game.btnTurnLeft->GetComponent<engine::PressTarget>()->Press();
    EXPECT_EQ(left, 1);
    // A tap where the faded button is reaches it as before.
    ASSERT_EQ(alphaOf(game.btnTurnLeft), 0.0f);
    // The button's place is worked out through the run's own 2D camera, so the tap lands on it
    // wherever the layout puts it.
    const engine::Camera& ui = *game.UICameraT->Owner().GetComponent<engine::Camera>();
    const engine::Vec2 at = engine::OrthographicWorldToScreen(ui, world.GetScene().GetDevice(),
                                                              game.btnTurnLeft->GetTransform().Position());
    world.Input().TouchBegin(2, at);
    world.Input().TouchEnd(2, at);
    world.Frames(2);
    EXPECT_EQ(left, 2) << "the tap at " << at.x << ", " << at.y << " missed the faded button";
}
