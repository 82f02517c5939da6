// Tutorial windows: one at a time, the eased stop and the instant return of
// the time scale, chains, the keys of each step (and a second key in the same
// frame), windows without text, the flags the last windows store, the lifted
// control going back where it was, and hints that fit the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ProfileKeys.h"
#include "platform/ui/press_target.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_manager.h"
#include "app/Texts.h"
#include "tests/run/run_fixture.h"
#include "ui/AlphaControl.h"
#include "ui/TutorialScreen.h"

namespace {

using runtest::RunWorld;

// A run (with a car, without its tutorial routine) whose tutorial step is
// then set by the test.
struct WindowWorld {
    // Must stay the first member: game and x are references taken from it, and members are
    // initialised in the order they are declared. Start therefore runs before Manager is asked
    // for.
    RunWorld world{runtest::WithTestCars()};
    Game& game;
    X& x;

    explicit WindowWorld(int step) : game(world.Start()), x(world.Manager()) {
        x.tutorialStep = step;
        world.Frame();
    }

    // Returns whichever window is open after the request. With one already open the request
    // creates nothing, so the result is then the earlier window; it is null when none is open.
    TutorialScreen* Open(const TutorialProperties& props) {
        x.AddTutorialScreen(props);
        return Current();
    }
    // Searches the whole scene instead of keeping pointers, because a window vanishes at the end
    // of the frame it is closed in. Windows being destroyed are left out, but IsClosed is not
    // looked at here: Current adds that test to find the one still open.
    std::vector<TutorialScreen*> Windows() {
        std::vector<TutorialScreen*> out;
        for (const auto& o : world.GetScene().Objects())
            if (auto* s = o->GetComponent<TutorialScreen>(); s && !o->IsBeingDestroyed()) out.push_back(s);
        return out;
    }
    TutorialScreen* Current() {
        for (TutorialScreen* s : Windows())
            if (!s->IsClosed()) return s;
        return nullptr;
    }
    int OpenWindows() { return static_cast<int>(Windows().size()); }
    float TimeScale() { return world.GetScene().GetTime().TimeScale(); }
};

// Makes a window that points at no control. A timeScale of 0 asks for a full stop and 1 leaves the
// game at full speed; increments says whether closing it moves tutorialStep on by one.
TutorialProperties Plain(std::string text = "TUTORIAL_1", float timeScale = 0, bool increments = true) {
    return TutorialProperties(std::move(text), nullptr, false, timeScale, increments);
}

}  // namespace

TEST(TutorialWindow, ASecondRequestWhileOneIsOpenCreatesNothing) {
    WindowWorld w(1);
    TutorialScreen* first = w.Open(Plain("TUTORIAL_1"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(w.x.tutorialActive);
    w.x.AddTutorialScreen(Plain("TUTORIAL_2"));
    w.world.Frame();
    EXPECT_EQ(w.OpenWindows(), 1);
    // The refused request must not write its text into the window that is already open either.
    EXPECT_EQ(first->Props().TEXT, "TUTORIAL_1");
    // Once it is closed, the next request opens a window again.
    first->Confirm();
    // No frame has run since Confirm, so the call itself has to clear the flag. The frame that
    // follows removes the old window before the next request.
    EXPECT_FALSE(w.x.tutorialActive);
    w.world.Frame();
    ASSERT_NE(w.Open(Plain("TUTORIAL_2")), nullptr);
}

TEST(TutorialWindow, StopsTheGameInHalfASecondAndGivesTimeBackAtOnce) {
    WindowWorld w(1);
    TutorialScreen* window = w.Open(Plain("TUTORIAL_1", 0));
    ASSERT_NE(window, nullptr);
    // Three of the 30 frames that make up the half second: after 0.05 s the scale has dropped but
    // must still be above 0.4.
    w.world.Frames(3);
    EXPECT_GT(w.TimeScale(), 0.4f) << "eased, not cut";
    w.world.Frames(27);  // half a second of real time in all
    EXPECT_LT(w.TimeScale(), 0.01f);
    // The full step is 0.02, so a scale under 0.01 gives a step under 0.02 * 0.01 = 0.0002.
    EXPECT_LT(w.world.GetScene().GetTime().PhysicsStep(), 0.0002f) << "the physics step follows the scale";
    window->Confirm();
    // No frame runs between Confirm and these checks: scale and step come back inside the call,
    // with no easing on the way up.
    EXPECT_FLOAT_EQ(w.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(w.world.GetScene().GetTime().PhysicsStep(), 0.02f);
}

TEST(TutorialWindow, AChainOfThreeOpensOneAfterAnotherAndCountsTheStepsThatCount) {
    WindowWorld w(20);
    // Each link has a time scale of 1, so only the order and the counting of steps are at work.
    // The middle window is the one that does not count.
    w.x.AddTutorialScreen(Plain("TUTORIAL_7", 1, true), {Plain("TUTORIAL_8", 1, false), Plain("TUTORIAL_9", 1, true)});
    std::vector<std::string> shown;
    std::vector<int> steps;
    // One pass more than the chain has windows, so an unwanted fourth window would land in shown
    // and fail the comparison. Otherwise the fourth pass finds no window and breaks off.
    for (int i = 0; i < 4; ++i) {
        TutorialScreen* window = w.Current();
        if (!window) break;
        shown.push_back(window->Props().TEXT);
        window->Confirm();
        // Read straight after Confirm: 20 + 1 = 21 for the first window, 21 again for the second,
        // which does not count, and 22 for the third.
        steps.push_back(w.x.tutorialStep);
        w.world.Frame();
        EXPECT_LE(w.OpenWindows(), 1) << "the old window is gone at the end of the frame";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"TUTORIAL_7", "TUTORIAL_8", "TUTORIAL_9"}));
    EXPECT_EQ(steps, (std::vector<int>{21, 21, 22}));
    EXPECT_FALSE(w.x.tutorialActive);
}

TEST(TutorialWindow, KeysDoOnlyWhatTheStepAsks) {
    using engine::Key;
    struct Case {
        const char* name;
        int step;
        std::vector<Key> keys;  // pressed in one frame
        bool closes;
        int laneChange;  // -1 left, +1 right
        bool nitro;
    };
    // Steps 2 and 3 wait for a right turn, 4 for a left one, 5 for nitro, and 6 takes either turn.
    // A key the step does not ask for must leave the lane, nitro, the window and the step as they
    // were. Of two keys in one frame only one has an effect at most: at step 6 Left moves the car
    // and Space is dropped.
    const Case cases[] = {
        {"right at the first right turn", 2, {Key::Right}, true, +1, false},
        {"D is the right key too", 3, {Key::D}, true, +1, false},
        {"left at the left turn", 4, {Key::Left}, true, -1, false},
        {"left when the police come", 6, {Key::Left}, true, -1, false},
        {"right when the police come", 6, {Key::Right}, true, +1, false},
        {"space asks for nitro", 5, {Key::Space}, true, 0, true},
        {"up asks for nitro", 5, {Key::Up}, true, 0, true},
        // The first window comes before the tutorial allows nitro.
        {"space closes the first window", 1, {Key::Space}, true, 0, false},
        {"left at a right turn does nothing", 2, {Key::Left}, false, 0, false},
        {"left at a right turn also ignores a right key in that frame", 2, {Key::Left, Key::Right}, false, 0, false},
        {"right at the left turn does nothing", 4, {Key::Right}, false, 0, false},
        {"space at a turn does nothing", 3, {Key::Space}, false, 0, false},
        {"left and space at the police: the car moves left, space is not handled", 6, {Key::Left, Key::Space}, true,
         -1, false},
        // The garage's windows take Return, and Space (a controller's face button).
        {"space answers a garage window", 21, {Key::Space}, true, 0, false},
        {"return answers a garage window", 24, {Key::Enter}, true, 0, false},
        {"an arrow at a garage window does nothing", 22, {Key::Right}, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld w(c.step);
        PlayerCarLow& car = *w.game.carScript;
        // A full tank, so that an empty one can never be the reason why nitro stays off.
        car.nitroLevel = car.nitroCapacity;
        // Nitro is allowed from step 5 on. At step 1 Space therefore closes the window without
        // starting nitro, although the tank is full.
        w.game.tutorialNitro = c.step >= 5;
        // The cases are compared by difference, so the lane the car starts in does not matter as
        // long as it has a neighbour on both sides.
        const int lane = car.GetLane();
        TutorialScreen* window = w.Open(Plain("TUTORIAL_2"));
        ASSERT_NE(window, nullptr);
        // A closed window is destroyed at the end of the frame, which leaves the raw pointer
        // dangling; the handle tests false instead.
        const engine::Handle<TutorialScreen> open(window);
        // All taps go in before the single frame, so the window sees the keys together and not one
        // after another.
        for (Key k : c.keys) w.world.Input().KeyTap(k);
        w.world.Frame();
        EXPECT_EQ(!open || open->IsClosed(), c.closes) << "closed windows are gone at the end of the frame";
        EXPECT_EQ(car.GetLane() - lane, c.laneChange);
        EXPECT_EQ(car.nitroActive, c.nitro);
        // A closed window counts once, even with two keys down: Left and Space at step 6 end at 7,
        // not 8.
        EXPECT_EQ(w.x.tutorialStep, c.step + (c.closes ? 1 : 0));
    }
}

TEST(TutorialWindow, AWindowWithoutTextShowsNoSpeechBox) {
    WindowWorld w(4);
    // The literal text "NULL" is what asks for a window without a speech box. The third argument
    // lifts the button, which then takes the place of the confirm button.
    TutorialScreen* window = w.Open(TutorialProperties("NULL", w.game.btnTurnLeft, true, 0, true));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->sprCaja->Object().ActiveSelf());
    EXPECT_FALSE(window->objText->ActiveSelf());
    EXPECT_FALSE(window->btnConfirm->ActiveSelf()) << "the lifted button is what the player presses";
    EXPECT_TRUE(window->selector->ActiveSelf());
}

TEST(TutorialWindow, TheLastWindowsStoreThatTheirTutorialIsDone) {
    struct Case {
        const char* name;
        int step;
        bool increments;
        int stepAfter;
        const char* flag;
        bool garageLoads;
    };
    // At step 29 closing puts the step at -1, and a window that counts ends one higher, at 0. Step
    // 7 just moves on to 8, and it is the only row that leaves the run for the garage.
    const Case cases[] = {
        {"end of the run tutorial", 7, true, 8, "T_1", true},
        {"end of the garage tutorial", 29, false, -1, "T_2", false},
        {"end of the garage tutorial, counting", 29, true, 0, "T_2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld w(c.step);
        TutorialScreen* window = w.Open(Plain("TUTORIAL_6", 0, c.increments));
        ASSERT_NE(window, nullptr);
        window->Confirm();
        // Read before any frame runs, so the flag is stored by Confirm itself and is already there
        // when the garage starts loading.
        EXPECT_EQ(w.world.Prefs().GetInt(c.flag, 0), 1);
        EXPECT_EQ(w.x.tutorialStep, c.stepAfter);
        w.world.Frames(2);
        // Compared in both directions: for the rows of step 29 the run root must still be there.
        EXPECT_EQ(w.world.RunRoots() == 0, c.garageLoads) << "the garage loads: the run root is gone";
    }
}

TEST(TutorialWindow, TheLiftedButtonIsPressedAboveTheDimmingAndGoesBack) {
    WindowWorld w(2);
    engine::SceneObject* button = w.game.btnTurnRight;
    engine::SceneObject* parent = button->Parent();
    auto* face = button->GetComponent<engine::Sprite>();
    // Parent, depth and lane are noted before the window opens, because lifting the button changes
    // its depth and pressing it changes the lane.
    const int depth = face->Depth();
    const int lane = w.game.carScript->GetLane();
    TutorialScreen* window = w.Open(TutorialProperties("TUTORIAL_2", button, true, 0, true));
    ASSERT_NE(window, nullptr);
    EXPECT_GT(face->Depth(), window->bg->GetComponent<engine::Sprite>()->Depth());
    w.world.Frame();
    // A press where the button shows reaches it, not the dimming.
    auto* ui = w.world.GetScene().FindComponent<engine::UIManager>();
    ASSERT_NE(ui, nullptr);
    engine::PressTarget* target = button->GetComponent<engine::PressTarget>();
    // The point works out to x = 1280 - 36 - 78 = 1166 and y = 36 + 78 = 114, which lies on the
    // button.
    EXPECT_EQ(ui->TargetAt(engine::Vec2{1280 - 36 - 78, 36 + 78}), target);
    // One press does two things: the button's own action turns the car, and the window is closed
    // along with it.
    target->Press();
    // The raw pointer can still be read here: a closed window is destroyed at the end of a frame,
    // and none has run since the press.
    EXPECT_TRUE(window->IsClosed());
    EXPECT_EQ(w.game.carScript->GetLane(), lane + 1);
    EXPECT_EQ(button->Parent(), parent);
    EXPECT_EQ(face->Depth(), depth);
    EXPECT_FALSE(button->ActiveSelf()) << "the first right turn hides its button again";
    // The hook has to be empty once the window is closed, or the next ordinary press of this
    // button would still run it.
    EXPECT_FALSE(static_cast<bool>(target->afterPress));
}

TEST(TutorialWindow, ATouchButtonFadedForTheKeysShowsWhileAWindowPointsAtIt) {
    WindowWorld w(2);
    engine::SceneObject* button = w.game.btnTurnRight;
    auto* fader = button->GetComponent<AlphaControl>();
    ASSERT_NE(fader, nullptr);
    // Driving with the keys fades the touch buttons out.
    w.world.Input().KeyTap(engine::Key::D);
    // A second's worth of frames, enough for the fade to finish.
    for (int i = 0; i < 60; ++i) w.world.Frame();
    // Asserted first, because an alpha of 1 under the window means nothing unless the button had
    // really faded before.
    ASSERT_LT(fader->GetAlpha(), 0.01f);
    TutorialScreen* window = w.Open(TutorialProperties("TUTORIAL_2", button, true, 0, true));
    ASSERT_NE(window, nullptr);
    w.world.Frame();
    EXPECT_FLOAT_EQ(fader->GetAlpha(), 1) << "the window points at something the player can see";
    window->Confirm();
    w.world.Frame();
    // A single frame is enough both ways: the button is at full alpha at once under the window,
    // and afterwards it is back under 0.01 without going through the long fade again.
    EXPECT_LT(fader->GetAlpha(), 0.01f) << "and it steps back again afterwards";
}

TEST(TutorialWindow, AWindowTakenAwayWithItsRootGivesBackTheButtonAndLetsWindowsOpenAgain) {
    WindowWorld w(6);
    engine::SceneObject* button = w.game.btnTurnRight;
    engine::SceneObject* parent = button->Parent();
    TutorialScreen* window = w.Open(TutorialProperties("TUTORIAL_5", button, true, 0, true));
    ASSERT_NE(window, nullptr);
    // Destroyed without Confirm, so only the window's own removal can put the button back and
    // clear tutorialActive. The button is read after the frame and therefore has to outlive the
    // window that had lifted it.
    w.world.GetScene().Destroy(&window->Object());
    w.world.Frame();
    EXPECT_EQ(button->Parent(), parent);
    EXPECT_FALSE(w.x.tutorialActive);
}

TEST(TutorialHints, FitTheDeviceAndItsLastInput) {
    using engine::InputDevice;
    struct Case {
        bool mobile;
        InputDevice last;
        TutorialHintKind hint;
    };
    // The last input decides before the kind of device does: a keyboard gives keys even on a
    // phone, touch gives the finger even on a desktop, and a controller gives its own hint on
    // both. With no input yet, or only the mouse, the mobile flag settles it.
    const Case cases[] = {
        {false, InputDevice::None, TutorialHintKind::Keys},
        {true, InputDevice::None, TutorialHintKind::Finger},
        {false, InputDevice::Keyboard, TutorialHintKind::Keys},
        {true, InputDevice::Keyboard, TutorialHintKind::Keys},
        {false, InputDevice::Touch, TutorialHintKind::Finger},
        {false, InputDevice::Mouse, TutorialHintKind::Keys},
        {true, InputDevice::Mouse, TutorialHintKind::Finger},
        {false, InputDevice::Controller, TutorialHintKind::Controller},
        {true, InputDevice::Controller, TutorialHintKind::Controller},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseTutorialHint(c.mobile, c.last), c.hint)
            << "mobile " << c.mobile << " last " << static_cast<int>(c.last);
}

TEST(TutorialHints, TheWindowShowsTheKeyOrTheFingerOfItsStep) {
    struct Case {
        const char* name;
        bool mobile;
        int step;
        bool keys, right, left, up, finger;
        // This field and the next are filled by position, so a row that sets control has to spell
        // out enter first. The desktop row for step 22 sets enter to true and leaves control at
        // its default.
        bool enter = false;
        bool control = true;  // the window points at a control
    };
    const Case cases[] = {
        {"keyboard, right turn", false, 2, true, true, false, false, false},
        {"keyboard, left turn", false, 4, true, false, true, false, false},
        {"keyboard, nitro", false, 5, true, false, false, true, false},
        {"keyboard, first window", false, 1, false, false, false, false, false, false, false},
        {"phone, right turn", true, 3, false, false, false, false, true},
        {"keyboard, a garage window at a control", false, 22, true, false, false, false, false, true},
        {"keyboard, a garage window to confirm", false, 21, false, false, false, false, false, false, false},
        {"phone, a garage window at a control", true, 24, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld w(c.step);
        // Set before the window opens: the hints are read right after Open, with no frame in
        // between.
        w.x.isDeviceMobile = c.mobile;
        // Without a control there is nothing to point at, so those rows expect neither keys nor a
        // finger, whatever the step.
        engine::SceneObject* object = c.control ? w.game.btnTurnRight : nullptr;
        TutorialScreen* window = w.Open(TutorialProperties("TUTORIAL_2", object, object != nullptr, 0, true));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->keyUI->ActiveSelf(), c.keys);
        EXPECT_EQ(window->rightKey->ActiveSelf(), c.right);
        EXPECT_EQ(window->leftKey->ActiveSelf(), c.left);
        EXPECT_EQ(window->upKey->ActiveSelf(), c.up);
        EXPECT_EQ(window->enterKey->ActiveSelf(), c.enter);
        EXPECT_EQ(window->fingerUI->ActiveSelf(), c.finger);
        // No row uses a controller, so its pictures must stay hidden throughout.
        EXPECT_FALSE(window->padUI->ActiveSelf());
    }
}

// A key or button the player chose is shown by its name instead of the
// pictures of the ones the game came with, and it is the one that answers.
TEST(TutorialHints, TheKeyOrButtonThePlayerChoseIsShownByNameAndAnswers) {
    struct Case {
        const char* name;
        engine::Key bound;
        bool controller;
        const char* shown;
    };
    const Case cases[] = {
        {"a key", engine::Key::J, false, "J"},
        {"a controller button", engine::Key::PadWest, true, "(X)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld w(2);  // a right turn
        // Bound before the window opens, since the window's hint is read without running a frame.
        // The assert makes sure the binding was accepted.
        ASSERT_TRUE(w.x.access.controls.Bind(ControlAction::TurnRight, c.bound));
        // Makes the controller the last device used without pressing any of its buttons, which
        // could already turn the car.
        if (c.controller) w.world.GetScene().GetInput().NoteDevice(engine::InputDevice::Controller);
        TutorialScreen* window = w.Open(TutorialProperties("TUTORIAL_2", w.game.btnTurnRight, true, 0, true));
        ASSERT_NE(window, nullptr);
        engine::SceneObject* bound = c.controller ? window->boundPad : window->boundKey;
        engine::TextMesh* text = c.controller ? window->boundPadText : window->boundKeyText;
        EXPECT_TRUE(bound->ActiveSelf());
        EXPECT_EQ(text->GetText(), c.shown);
        // The stock pictures must be gone for both devices, not just for the one in use, so the
        // player is never shown two answers.
        EXPECT_FALSE(window->rightKey->ActiveSelf());
        EXPECT_FALSE(window->padRight->ActiveSelf());
        // The old key does nothing; the chosen one turns and closes the window.
        const int lane = w.game.carScript->GetLane();
        if (!c.controller) {
            w.world.Input().KeyTap(engine::Key::Right);
            w.world.Frame();
            EXPECT_FALSE(window->IsClosed());
        }
        // A closed window is gone at the end of its frame: look through a handle.
        const engine::Handle<TutorialScreen> open(window);
        w.world.Input().KeyTap(c.bound);
        w.world.Frames(2);
        EXPECT_TRUE(!open || open->IsClosed());
        // One lane in all: the old key, tapped above in the keyboard row, must not have added
        // another.
        EXPECT_EQ(w.game.carScript->GetLane(), lane + 1);
    }
}

namespace {

// A sprite's or a text's drawn rectangle in screen pixels from the middle
// of the screen.
template <class Graphic>
engine::UIRect OnScreen(Graphic& g, const engine::Vec3& cameraAt) {
    // Takes two opposite corners of the local bounds into the world and measures them from the
    // camera. One world unit counts as 100 pixels, so a corner 0.5 to the right of the camera lies
    // at x = 50.
    const engine::UIRect local = g.LocalBounds();
    const engine::Transform& t = g.GetTransform();
    const engine::Vec3 a = t.TransformPoint({local.min.x, local.min.y, 0}) - cameraAt;
    const engine::Vec3 b = t.TransformPoint({local.max.x, local.max.y, 0}) - cameraAt;
    // Sorted again because a mirrored or half-turned graphic swaps its corners. Two corners
    // describe the rectangle only while the graphic is not tilted at some angle in between.
    return {{std::min(a.x, b.x) * 100, std::min(a.y, b.y) * 100}, {std::max(a.x, b.x) * 100, std::max(a.y, b.y) * 100}};
}

}  // namespace

TEST(TutorialTexts, EveryTextFitsItsBoxOnEveryScreenInEveryLanguage) {
    struct Screen {
        int width, height;
    };
    const Screen screens[] = {{1280, 720}, {720, 1280}, {800, 600}, {3840, 2160}, {1080, 2400}, {2400, 1080}};
    const char* languages[] = {"English", "German", "French", "Spanish", "Portuguese", "Italian"};
    // One world serves all 6 * 6 * 13 = 468 windows, so each pass has to leave it as it found it.
    WindowWorld w(1);
    engine::Device& device = w.world.GetScene().GetDevice();
    for (const char* language : languages) {
        // Changed between windows, not under one: each window is opened and closed again within a
        // single language and screen size.
        InitTexts(w.world.GetScene(), language);
        for (const Screen& screen : screens) {
            device.screenWidth = screen.width;
            device.screenHeight = screen.height;
            // Lets the interface follow the new screen size before a window is opened and measured
            // on it.
            w.world.Frames(2);
            for (int n = 1; n <= 13; ++n) {
                const std::string id = "TUTORIAL_" + std::to_string(n);
                SCOPED_TRACE(std::string(language) + " " + id + " at " + std::to_string(screen.width) + "x" +
                             std::to_string(screen.height));
                // A time scale of 1, so that the windows do not stop the world again and again
                // while their layout is measured.
                TutorialScreen* window = w.Open(Plain(id, 1));
                ASSERT_NE(window, nullptr);
                w.world.Frames(2);
                ASSERT_FALSE(window->tutorialText->GetText().empty()) << "every tutorial text is written";
                // Fetched again for each window, because the rectangles are measured from wherever
                // the camera stands now.
                const engine::Vec3 camera = w.x.obj2DCam->GetTransform().Position();
                const engine::UIRect box = OnScreen(*window->sprCaja, camera);
                const engine::UIRect text = OnScreen(*window->tutorialText, camera);
                const engine::UIRect confirm = OnScreen(*window->btnConfirm->GetComponent<engine::Sprite>(), camera);
                // The middle of the screen is 0, so a screen 1280 wide reaches from -640 to 640.
                EXPECT_GE(box.min.x, -screen.width / 2.0f);
                EXPECT_LE(box.max.x, screen.width / 2.0f);
                EXPECT_LE(box.max.y, screen.height / 2.0f);
                EXPECT_GE(confirm.min.y, -screen.height / 2.0f) << "the confirm button is on the screen too";
                EXPECT_GE(text.min.x, box.min.x);
                EXPECT_LE(text.max.x, box.max.x);
                EXPECT_GE(text.min.y, box.min.y);
                EXPECT_LE(text.max.y, box.max.y);
                EXPECT_LE(window->tutorialText->Layout().lineWidths.size(), 6u) << "a short read";
                window->Confirm();
                // Each Confirm moves the step on by one. Left alone, it would reach 7 after six
                // texts, and closing a window at step 7 loads the garage and takes the run root
                // away.
                w.x.tutorialStep = 1;
                // Lets the closed window go before the next one is requested.
                w.world.Frame();
            }
        }
    }
}

TEST(TutorialHints, TheKeysBesideTheRingStayOnTheScreen) {
    struct Case {
        int width, height;
        int step;
        bool nitro;  // the window points at the nitro button, else at the right turn
    };
    // Both buttons are tried on a wide and on an upright screen. The upright one is the tight
    // case: 720 pixels leave only 360 on either side of the middle.
    const Case cases[] = {{1280, 720, 5, true}, {720, 1280, 5, true}, {720, 1280, 2, false}, {1280, 720, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " step " + std::to_string(c.step));
        WindowWorld w(c.step);
        engine::Device& device = w.world.GetScene().GetDevice();
        device.screenWidth = c.width;
        device.screenHeight = c.height;
        engine::SceneObject* object = c.nitro ? w.game.btnNitro : w.game.btnTurnRight;
        // The step is set directly, without playing up to it, so the button is switched on by hand
        // for the window to point at.
        object->SetActive(true);
        w.world.Frames(2);
        TutorialScreen* window = w.Open(TutorialProperties("TUTORIAL_4", object, true, 0, true));
        ASSERT_NE(window, nullptr);
        w.world.Frames(2);
        const engine::Vec3 camera = w.x.obj2DCam->GetTransform().Position();
        // Counts the sprites looked at. With none under keyUI the loop would check nothing and the
        // test would pass without this count.
        int shown = 0;
        for (engine::Sprite* s : window->keyUI->GetComponentsInChildren<engine::Sprite>()) {
            const engine::UIRect r = OnScreen(*s, camera);
            EXPECT_GE(r.min.x, -c.width / 2.0f);
            EXPECT_LE(r.max.x, c.width / 2.0f);
            EXPECT_GE(r.min.y, -c.height / 2.0f);
            ++shown;
        }
        EXPECT_GT(shown, 0);
    }
}
