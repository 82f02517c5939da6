// The settings windows: the run's pause window (its mode badge, Escape and
// blocked input, the music and sound switches heard and stored at once,
// the settings stored on closing), the garage's settings panel, the
// browser's focus entry points, and a run paused when the desktop window
// loses focus.
#include <gtest/gtest.h>

#include <string>

#include "app/AudioEventsRoot.h"
#include "content/common_template.h"
#include "content/pause_window_template.h"
#include "platform/registry.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle_button.h"
#include "platform/ui/ui_manager.h"
#include "tests/app/app_fixture.h"
#include "tests/run/run_fixture.h"
#include "ui/SettingsGarage.h"
#include "ui/SettingsScript.h"
#include "ui/WebGL_Control.h"

using runtest::RunOptions;
using runtest::RunWorld;

namespace {

// Drives the settings windows through real frames and checks what a switch changes: the flag in
// memory, what is heard, and the stored preference. The run tests start a world, pause the game
// and press the window's buttons by name; the garage test builds its panel alone in a booted app.
// The browser tests call blur and focus on the scene's control component. Pausing, blur and focus
// act on the same time scale, so focus can set time running under an open pause window.
SettingsScript& Window(Game& game) { return *game.settings->GetComponent<SettingsScript>(); }

// Gives false when the scene has no UI manager, just as when the press itself reports failure.
// Callers therefore assert on it before they check the effect of the button.
bool Pressed(engine::Scene& scene, std::string_view button) {
    auto* ui = scene.FindComponent<engine::UIManager>();
    return ui && ui->PressObject(button);
}

// The root must exist by the time this is called, since the pointer is dereferenced without a
// test.
engine::SceneObject& AudioRoot(X& x) { return *x.audioMiddlewareRoot.Get(); }

// The music clip the manager plays (set by the run's start).
bool MusicPlaying(X& x) { return x.audioSource.IsPlaying(); }

WebGL_Control& Browser(engine::Scene& scene) { return *scene.FindComponent<WebGL_Control>(); }

}  // namespace

TEST(PauseWindow, ShowsTheBadgeOfTheModeAndLeague) {
    struct Case {
        RaceMode mode;
        int league;
        const char* sprite;
    };
    const Case cases[] = {
        {RaceMode::ENDLESS, 3, "endless"},     {RaceMode::RACE, 1, "race_bronze"},
        {RaceMode::RACE, 2, "race_silver"},    {RaceMode::RACE, 3, "race_gold"},
        {RaceMode::RACE, 4, "race_platinum"},  {RaceMode::CHASE, 2, "endless"},  // the authored badge
        {RaceMode::BARRIER_2, 4, "endless"},
    };
    // A new world for each case, so a badge set for one mode cannot carry over to the next. The
    // league counts only in RACE: league 2 gives "race_silver" there, but CHASE with league 2
    // keeps "endless".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite + std::string(" ") + std::to_string(static_cast<int>(c.mode)));
        RunWorld world;
        Game& game = world.Start({.mode = c.mode, .league = c.league});
        world.Frame();
        game.PauseGame();
        world.Frame();
        EXPECT_EQ(Window(game).modeIcon->SpriteName(), c.sprite);
    }
}

TEST(PauseWindow, EscapeClosesItUnlessInputIsBlocked) {
    RunWorld world;
    Game& game = world.Start();
    X& x = world.Manager();
    world.Frames(2);
    game.PauseGame();
    world.Frames(2);

    x.blockedInput = true;  // the tilt calibration is running
    world.Input().KeyTap(engine::Key::Escape);
    // Three frames are more than the two that closing takes further down, so a close that was
    // merely late would show here too.
    world.Frames(3);
    EXPECT_TRUE(game.settings->ActiveSelf());
    EXPECT_TRUE(x.gamePaused);
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 0.0f);

    x.blockedInput = false;
    world.Input().KeyTap(engine::Key::Escape);
    world.Frame();
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f) << "time runs again at once";
    EXPECT_TRUE(x.gamePaused) << "the window goes one frame later";
    world.Frame();
    EXPECT_FALSE(x.gamePaused);
    EXPECT_FALSE(game.settings->ActiveSelf());
}

TEST(PauseWindow, MusicAndSoundSwitchesAreHeardAndStoredAtOnce) {
    RunWorld world;
    Game& game = world.Start();
    X& x = world.Manager();
    engine::Scene& scene = world.GetScene();
    world.Frame();
    game.PauseGame();
    world.Frame();
    SettingsScript& window = Window(game);
    // The presses below flip the settings, so both must start on for the first press to mean off.
    ASSERT_TRUE(x.music);
    ASSERT_TRUE(x.sounds);
    EXPECT_TRUE(window.btnMusic->IsOn());
    EXPECT_TRUE(window.btnSound->IsOn());
    EXPECT_TRUE(MusicPlaying(x));

    // Music off: silent and stored while the window is still open.
    ASSERT_TRUE(Pressed(scene, settings_names::kMusicToggle));
    EXPECT_FALSE(x.music);
    EXPECT_FALSE(window.btnMusic->IsOn());
    EXPECT_FALSE(MusicPlaying(x));
    // The default of -1 tells a key that was never written from a stored 0. No frame has run since
    // the press, so the value is written by the press itself.
    EXPECT_EQ(world.Prefs().GetInt("music", -1), 0);

    // Sound effects off: the event root goes off with them.
    ASSERT_TRUE(Pressed(scene, settings_names::kSoundToggle));
    EXPECT_FALSE(x.sounds);
    EXPECT_FALSE(window.btnSound->IsOn());
    EXPECT_FALSE(AudioRoot(x).ActiveSelf());
    // The audio side has to follow the root object: deactivating the root turns its events off,
    // and activating it further down turns them on again.
    EXPECT_FALSE(world.Audio().EventsEnabled());
    EXPECT_EQ(world.Prefs().GetInt("sounds", -1), 0);

    // And back on.
    ASSERT_TRUE(Pressed(scene, settings_names::kMusicToggle));
    ASSERT_TRUE(Pressed(scene, settings_names::kSoundToggle));
    EXPECT_TRUE(MusicPlaying(x));
    EXPECT_TRUE(AudioRoot(x).ActiveSelf());
    EXPECT_TRUE(world.Audio().EventsEnabled());
    EXPECT_EQ(world.Prefs().GetInt("music", -1), 1);
    EXPECT_EQ(world.Prefs().GetInt("sounds", -1), 1);
    EXPECT_TRUE(game.settings->ActiveSelf()) << "the switches do not close the window";
}

TEST(PauseWindow, ClosingStoresTheSettings) {
    RunWorld world;
    Game& game = world.Start();
    X& x = world.Manager();
    game.PauseGame();
    world.Frame();
    // Set directly in memory, without a switch that would store it, so the 1 found below can only
    // come from closing the window.
    x.swipe = true;  // changed while the window was open
    ASSERT_TRUE(Pressed(world.GetScene(), run_names::kContinueButton));
    EXPECT_EQ(world.Prefs().GetInt("swipe", -1), 1);
    world.Frames(2);
    EXPECT_FALSE(x.gamePaused);
}

TEST(PauseWindow, TheGarageButtonLeavesThePausedRunWithNoPauseLeft) {
    RunWorld world;
    Game& game = world.Start();
    X& x = world.Manager();
    game.PauseGame();
    world.Frame();
    ASSERT_TRUE(Pressed(world.GetScene(), run_names::kPauseGarageButton));
    // Read before any frame runs: the button itself has to give time back, or the run would be
    // left with its clock stopped.
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f);
    // The pause is checked this early so that it is seen to end with the button press, and not as
    // a side effect of the garage arriving later.
    world.Frames(2);
    EXPECT_FALSE(x.gamePaused);
    world.Driver().RunSeconds(5.2);
    EXPECT_NE(x.GarageRoot(), nullptr);
}

TEST(PauseWindow, LosingWindowFocusPausesTheRun) {
    struct Case {
        const char* name;
        RunOptions options;
        bool endRun;
        // Expected right after the focus is lost and again once it has returned.
        bool paused;
    };
    // A race pauses like an endless run. A tutorial step or a finished run must not get the pause
    // window put over it.
    const Case cases[] = {
        {"running", {}, false, true},
        {"race", {.mode = RaceMode::RACE, .league = 2}, false, true},
        {"tutorial", {.tutorialStep = 1}, false, false},
        {"run over", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world(runtest::WithTestCars());
        Game& game = world.Start(c.options);
        world.Frames(3);
        if (c.endRun) game.GameOver();
        world.GetScene().SetApplicationFocused(false);
        world.Frame();
        EXPECT_EQ(game.settings->ActiveSelf(), c.paused);
        EXPECT_EQ(world.Manager().gamePaused, c.paused);
        if (c.paused) {
            EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 0.0f);
        }
        // Coming back leaves the choice to the player.
        world.GetScene().SetApplicationFocused(true);
        // Several frames, so a resume that came a frame or two after the focus would be noticed.
        world.Frames(3);
        EXPECT_EQ(world.Manager().gamePaused, c.paused);
    }
}

TEST(GarageSettings, ThePanelShowsTheStoredSettingsAndStoresEachSwitchAtOnce) {
    apptest::App app(apptest::ReturningPlayerStore());
    // Stored before the boot, with the two settings different from each other, so a panel that
    // mixed up its switches would show it.
    app.Prefs().SetInt("music", 1);
    app.Prefs().SetInt("sounds", 0);
    X& x = app.Boot();
    // Gives the music switch something to stop; the later check for silence would prove little
    // otherwise.
    x.PlayMusic(0);
    x.music = false;  // in memory only: the panel reads the stored settings
    engine::SceneObject* panel =
        app.GetScene().Instantiate(engine::Template{"Panel", [](engine::SceneObject& root) {
                                       BuildGarageSettingsPanel(root, 0);
                                   }});
    app.Driver().RunFrames(2);
    auto* settings = panel->GetComponentInChildren<SettingsGarage>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(app.CountLogLines("Init Debug"), 1);
    // The stored 1 has replaced the false put in memory above.
    EXPECT_TRUE(x.music);
    EXPECT_FALSE(x.sounds);
    EXPECT_TRUE(settings->btnMusic->IsOn());
    EXPECT_FALSE(settings->btnSound->IsOn());

    // Music off: stopped and stored at once; the next load keeps it off.
    settings->btnMusic->Press();
    EXPECT_FALSE(x.music);
    EXPECT_FALSE(x.audioSource.IsPlaying());
    EXPECT_EQ(app.Prefs().GetInt("music", -1), 0);
    // Reads the store again. Had the switch changed only the flag in memory, the stored 1 would
    // turn the music back on here.
    x.LoadSettings();
    EXPECT_FALSE(x.music);

    // Sound effects on: the event root comes back and "sounds" is 1.
    ASSERT_FALSE(x.audioMiddlewareRoot->ActiveSelf());
    settings->btnSound->Press();
    EXPECT_TRUE(x.sounds);
    EXPECT_TRUE(settings->btnSound->IsOn());
    EXPECT_TRUE(x.audioMiddlewareRoot->ActiveSelf());
    EXPECT_EQ(app.Prefs().GetInt("sounds", -1), 1);
    // Called directly instead of through the button. It flips the setting, so sounds go from on to
    // off again.
    settings->SoundsClick();
    EXPECT_FALSE(x.audioMiddlewareRoot->ActiveSelf());
    EXPECT_EQ(app.Prefs().GetInt("sounds", -1), 0);
}

TEST(BrowserFocus, BlurStopsTimeMusicAndSoundAndFocusBringsBackWhatWasOn) {
    struct Case {
        bool music;
        bool sounds;
    };
    // All four combinations, because focus has to bring back only what was on: a setting that was
    // off before the blur must still be off after it.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(std::string("music ") + (c.music ? "on" : "off") + ", sounds " + (c.sounds ? "on" : "off"));
        RunWorld world;
        world.Start({.sounds = c.sounds});
        X& x = world.Manager();
        x.music = c.music;
        x.PlayMusic(1);
        AudioRoot(x).SetActive(c.sounds);
        engine::Time& time = world.GetScene().GetTime();
        // Taken before the blur. The tutorial windows scale the physics step along with time, but
        // a blur has to leave it alone.
        const float physicsStep = time.PhysicsStep();
        WebGL_Control& browser = Browser(world.GetScene());

        browser.BrowserBlur();
        EXPECT_EQ(time.TimeScale(), 0.0f);
        EXPECT_EQ(time.PhysicsStep(), physicsStep) << "only the time scale stops";
        EXPECT_FALSE(MusicPlaying(x));
        EXPECT_FALSE(AudioRoot(x).ActiveSelf());
        world.Frames(3);

        browser.BrowserFocus();
        EXPECT_EQ(time.TimeScale(), 1.0f);
        EXPECT_EQ(MusicPlaying(x), c.music);
        EXPECT_EQ(AudioRoot(x).ActiveSelf(), c.sounds);
        EXPECT_EQ(world.Audio().EventsEnabled(), c.sounds);
        // The flag must be down after focus in all four cases, including the one where there was
        // no music to bring back.
        EXPECT_FALSE(browser.canChangeMusic);
    }
}

TEST(BrowserFocus, FocusWithoutABlurOnlyStartsTime) {
    RunWorld world;
    Game& game = world.Start();
    X& x = world.Manager();
    // Pausing puts the time scale at 0 first, so the 1 read after the focus call is clearly that
    // call's doing.
    game.PauseGame();
    world.Frame();
    x.StopMusic();  // stopped by something else than a blur
    Browser(world.GetScene()).BrowserFocus();
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f) << "even under the open pause window";
    EXPECT_FALSE(MusicPlaying(x));
    EXPECT_TRUE(game.settings->ActiveSelf());
}

TEST(BrowserFocus, TheEntryPointsAreCalledByName) {
    RunWorld world;
    world.Start();
    WebGL_Control& browser = Browser(world.GetScene());
    // The lookup goes by string, so renaming the method or leaving it out of the class's
    // operations would still compile but give null here.
    const auto* blur = browser.Class().FindOperation("BrowserBlur");
    const auto* focus = browser.Class().FindOperation("BrowserFocus");
    ASSERT_NE(blur, nullptr);
    ASSERT_NE(focus, nullptr);
    // The call has to report success and also act, so the time scale is read after each one: 0
    // after the blur, 1 after the focus.
    EXPECT_TRUE((*blur)(browser, {}));
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE((*focus)(browser, {}));
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f);
}
