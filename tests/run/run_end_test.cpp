// Pausing and its refusals, the end of the run (once, with the league
// records of a race and the results), and leaving the run.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/recording_audio.h"
#include "run_fixture.h"
#include "ui/AlphaControl.h"
#include "ui/SettingsScript.h"
#include "vehicles/Wehicle.h"

using runtest::CallsOf;
using runtest::RunOptions;
using runtest::RunWorld;
using Kind = engine::RecordingAudio::Call::Kind;

namespace {

// Counts over the whole recording, which nothing here clears, so the result is a running total: a
// check after a wait must compare with the total so far, not expect only the new plays.
int ResultSounds(RunWorld& world) {
    int count = 0;
    for (const auto& call : CallsOf(world.Audio(), Kind::Play))
        if (call.name == "snd_result") ++count;
    return count;
}

}  // namespace

TEST(RunPause, OpensThePauseWindowAndStopsTime) {
    RunWorld world;
    Game& game = world.Start();
    world.Frames(3);
    game.PauseGame();
    EXPECT_TRUE(game.settings->ActiveInHierarchy());
    EXPECT_TRUE(world.Manager().gamePaused);
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 0.0f);
    // Physics takes its step from the scaled time, so a zero scale must give a zero step too, or
    // bodies would go on moving behind the pause window.
    EXPECT_EQ(world.GetScene().GetTime().PhysicsStep(), 0.0f);

    // Paused frames run no clock and no run time.
    const float timeLeft = game.timeLeft;
    // Both values are read after the pause has taken hold. A frozen clock adds nothing in 30
    // frames, so exact float equality is the right comparison.
    const float duration = game.GameDuration();
    world.Frames(30);
    EXPECT_EQ(game.timeLeft, timeLeft);
    EXPECT_EQ(game.GameDuration(), duration);
}

TEST(RunPause, ThePausedRunIsDimmedInRealTime) {
    RunWorld world;
    Game& game = world.Start();
    ASSERT_NE(game.darkBG, nullptr);
    world.Frame();
    EXPECT_FALSE(game.darkBG->Object().ActiveSelf());
    game.PauseGame();
    // The backdrop is switched on by a frame, not by PauseGame() itself. Only one frame is run, so
    // the alpha is caught near the start of the fade.
    world.Frame();
    EXPECT_TRUE(game.darkBG->Object().ActiveSelf());
    EXPECT_LT(game.darkBG->GetAlpha(), 0.1f) << "the fade starts from clear";
    // Time stands still, the fade does not: 0.3 s of real time.
    world.Driver().RunSeconds(0.4);
    // 0.4 s outlasts the 0.3 s fade, so the alpha should have arrived. The two bounds pin it
    // between 0.75 and the 0.8 ceiling, which leaves the run visible behind the window.
    EXPECT_GT(game.darkBG->GetAlpha(), 0.75f);
    EXPECT_LE(game.darkBG->GetAlpha(), 0.8f);

    game.settings->GetComponent<SettingsScript>()->Close();
    world.Frames(3);
    EXPECT_FALSE(game.darkBG->Object().ActiveSelf());
}

// Each case asks for the pause twice, once by calling PauseGame() and once with the Escape key,
// because both routes must respect the same refusals.
TEST(RunPause, IsRefusedInTheTutorialAndAfterTheEnd) {
    struct Case {
        const char* name;
        RunOptions options;
        bool endRun;
        bool crashCar;
    };
    const Case cases[] = {
        {"tutorial", {.tutorialStep = 1}, false, false},
        {"run over", {}, true, false},
        {"car in its crash ending", {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The crash case writes through game.carScript, so the world has to hold a player's car
        // that carries that script.
        RunWorld world(runtest::WithTestCars());
        Game& game = world.Start(c.options);
        world.Frames(2);
        if (c.endRun) game.GameOver();
        // Only the car's own flag is set here. The run itself has not ended through GameOver(), so
        // the refusal must look at the car as well as at the run.
        if (c.crashCar) game.carScript->gameOver = true;
        game.PauseGame();
        world.Input().KeyTap(engine::Key::Escape);
        world.Frame();
        EXPECT_FALSE(game.settings->ActiveSelf());
        EXPECT_FALSE(world.Manager().gamePaused);
        // Time was not stopped (after the end the results screen slows it
        // down, but only by a little in one frame; the crash ending has
        // its slow-motion beat).
        EXPECT_GT(world.GetScene().GetTime().TimeScale(), c.crashCar ? 0.35f : 0.9f);
    }
}

// Closing takes two steps: the first frame after the press restores the time scale, and the next
// one clears gamePaused and hides the window. Until then the run still counts as paused, which
// keeps the same press from opening the window again.
TEST(RunPause, EscapePausesAndEscapeAgainResumesOneFrameLater) {
    RunWorld world;
    Game& game = world.Start();
    world.Frames(2);
    world.Input().KeyTap(engine::Key::Escape);
    world.Frame();
    ASSERT_TRUE(world.Manager().gamePaused);
    world.Frames(3);
    ASSERT_TRUE(world.Manager().gamePaused) << "the press that opened it does not close it";

    world.Input().KeyTap(engine::Key::Escape);
    world.Frame();
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f) << "time runs again at once";
    world.Frame();
    EXPECT_FALSE(world.Manager().gamePaused);
    EXPECT_FALSE(game.settings->ActiveSelf());
    world.Frames(3);
    EXPECT_FALSE(world.Manager().gamePaused) << "the closing Escape did not pause again";

    // Opened a second time, the window already runs its frames: the press
    // that opens it still does not close it.
    world.Input().KeyTap(engine::Key::Escape);
    world.Frames(3);
    EXPECT_TRUE(world.Manager().gamePaused);
    EXPECT_TRUE(game.settings->ActiveSelf());
}

TEST(RunPause, EscapeDoesNotCloseThePauseWindowWhileInputIsBlocked) {
    RunWorld world;
    world.Start();
    world.GetGame().PauseGame();
    world.Frame();
    // The block is raised only once the window is open, so what is checked is the closing press
    // and not the opening one.
    world.Manager().blockedInput = true;
    world.Input().KeyTap(engine::Key::Escape);
    world.Frames(3);
    EXPECT_TRUE(world.Manager().gamePaused);
}

TEST(RunPause, ContinueButtonResumes) {
    RunWorld world;
    Game& game = world.Start();
    game.PauseGame();
    world.Frame();
    auto* ui = world.GetScene().FindComponent<engine::UIManager>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->PressObject(run_names::kContinueButton));
    // Resuming finishes a frame after it begins, as it does with Escape, so gamePaused is read
    // only after two frames.
    world.Frames(2);
    EXPECT_FALSE(world.Manager().gamePaused);
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f);
}

// Both notifications leave the run paused: coming back to the application also opens the window
// instead of dropping the player into moving traffic. No frame is run in between, so the pause
// must take effect inside the call.
TEST(RunPause, TheSystemPausingTheApplicationPausesTheRun) {
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused by the system" : "resumed by the system");
        RunWorld world;
        Game& game = world.Start();
        world.GetScene().SetApplicationPaused(paused);
        EXPECT_TRUE(game.settings->ActiveSelf());
        EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 0.0f);
    }
}

TEST(RunEnd, GameOverHappensOnceAndShowsTheResults) {
    RunWorld world;
    Game& game = world.Start();
    // The car's z is the distance travelled, so standing at 250 gives a result of exactly 250.
    world.StandInCar(0, 250);
    game.checkpointCounter = 3;
    game.iOvertakes = 17;
    game.GameOver();
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_FALSE(game.btnPause->ActiveSelf());
    EXPECT_TRUE(game.resultScreen->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(game.resultDistanceTraveled, 250);
    EXPECT_EQ(game.resultCheckpoints, 3);
    // Despite its name, this result carries the overtake count, hence the 17 set in iOvertakes
    // above.
    EXPECT_EQ(game.resultNitroCollected, 17);

    // A second end changes nothing: no second results sound.
    game.checkpointCounter = 4;
    game.GameOver();
    EXPECT_EQ(game.resultCheckpoints, 3);
    // The results sound half a second of real time later, slowed game or not.
    X::SetTimeScale(world.GetScene(), 0);
    // The two waits bracket the half second: silent at 0.45 s, played once by 0.55 s. The longer
    // wait after them shows that the sound does not repeat.
    world.Driver().RunSeconds(0.45);
    EXPECT_EQ(ResultSounds(world), 0);
    world.Driver().RunSeconds(0.1);
    EXPECT_EQ(ResultSounds(world), 1);
    world.Driver().RunSeconds(2);
    EXPECT_EQ(ResultSounds(world), 1);
}

TEST(RunEnd, ABustShowsTheBustedTextForASecondFirst) {
    RunWorld world;
    Game& game = world.Start();
    engine::SceneObject* busted = world.GetScene().CreateObject("Busted", game.UICameraT ? &game.UICameraT->Owner() : nullptr);
    busted->SetActive(false);
    game.txtBusted = busted;
    // The flag must be set before GameOver(), which picks the delayed ending from it.
    game.busted = true;
    game.GameOver();
    EXPECT_TRUE(busted->ActiveSelf());
    X::SetTimeScale(world.GetScene(), 0);
    // With the scale at zero, only a real-time delay can run out. The results are still hidden at
    // 0.9 s and shown by 1.1 s.
    world.Driver().RunSeconds(0.9);
    EXPECT_FALSE(game.resultScreen->ActiveInHierarchy());
    world.Driver().RunSeconds(0.2);
    EXPECT_TRUE(game.resultScreen->ActiveInHierarchy());
    EXPECT_FALSE(busted->ActiveSelf()) << "the stamp stays beside the results";
}

// Place and time are each kept at their own minimum, so a stored pair may come from two races.
// With 2 and 80 stored, finishing 4th in 70 keeps place 2 but takes time 70.
TEST(RunEnd, LeagueRecordsKeepTheBestPlaceAndTime) {
    struct Case {
        const char* name;
        int storedPlace;
        float storedTime;
        int place;
        float duration;
        int expectedPlace;
        float expectedTime;
    };
    const Case cases[] = {
        {"first race of the league", 6, 99, 2, 80, 2, 80},
        {"a worse place later", 2, 80, 4, 70, 2, 70},
        {"the same place", 2, 80, 2, 85, 2, 80},
        {"exactly the stored time", 6, 99, 5, 99, 5, 99},
        {"slower than the stored time", 6, 99, 3, 120, 3, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryPreferenceStore prefs;
        prefs.SetInt("league_3", c.storedPlace);
        prefs.SetFloat("league_time_3", c.storedTime);
        Game::RecordRaceResult(prefs, 3, c.place, c.duration);
        EXPECT_EQ(prefs.GetInt("league_3", 0), c.expectedPlace);
        EXPECT_FLOAT_EQ(prefs.GetFloat("league_time_3", 0), c.expectedTime);
        EXPECT_FALSE(prefs.HasKey("league_2"));
    }
}

// Even a win in 50 writes nothing when the league has no entry yet; a record is only ever
// improved, not created. HasKey is used because a default from GetInt would hide the difference.
TEST(RunEnd, WithoutStoredLeagueResultsNothingIsRecorded) {
    engine::MemoryPreferenceStore prefs;
    Game::RecordRaceResult(prefs, 1, 1, 50);
    EXPECT_FALSE(prefs.HasKey("league_1"));
    EXPECT_FALSE(prefs.HasKey("league_time_1"));
}

TEST(RunEnd, ARaceRecordsThePlaceAmongTheOpponentsAndItsDuration) {
    RunWorld world;
    // The boot stored the first-start results: place 6 and time 99 everywhere.
    ASSERT_EQ(world.Prefs().GetInt("league_3", 0), 6);
    Game& game = world.Start({.mode = RaceMode::RACE, .league = 3});
    world.StandInCar(0, 500);
    // One opponent ahead, one level (not ahead), one behind, one ahead but
    // not on the road.
    const float opponentZ[] = {520, 500, 480, 900};
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* o = world.GetScene().CreateObject("Opponent", &world.Root());
        o->GetTransform().SetPosition({0, 0, opponentZ[i]});
        game.opponentPool.push_back(o->AddComponent<Wehicle>());
        if (i == 3) o->SetActive(false);
    }
    // The place is one plus the active opponents strictly ahead. From z 500 only the car at 520
    // counts: the one at 500 is level, 480 is behind and 900 is inactive, giving 2.
    EXPECT_EQ(game.GetPlayerRacePosition(), 2);
    EXPECT_EQ(game.GetPosText(), "2nd");
    // Lets the run clock advance, so the recorded duration is a real time well under the stored 99
    // and must replace it.
    world.Driver().RunSeconds(1);
    game.GameOver();
    EXPECT_FLOAT_EQ(game.raceDuration, game.GameDuration());
    // Written with the prize when the results screen settles the race.
    world.Driver().RunFrames(2);
    EXPECT_EQ(world.Prefs().GetInt("league_3", 0), 2);
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat("league_time_3", 0), game.raceDuration);
    EXPECT_EQ(world.Prefs().GetInt("league_2", 0), 6);
}

TEST(RunEnd, AnEndlessRunRecordsNoLeague) {
    RunWorld world;
    Game& game = world.Start({.league = 2});
    game.GameOver();
    EXPECT_EQ(world.Prefs().GetInt("league_2", 0), 6);
    EXPECT_FLOAT_EQ(world.Prefs().GetFloat("league_time_2", 0), 99);
}

TEST(RunLeave, RestartBuildsAFreshRunAndTheGarageEndsIt) {
    RunWorld world;
    Game& first = world.Start();
    X& x = world.Manager();
    first.GameOver();
    // The handle is taken before the restart and turns empty when its object is destroyed, so the
    // old root can be checked without touching a dead pointer.
    engine::Handle<engine::SceneObject> firstRoot(&world.Root());
    first.RestartGame();
    world.Driver().RunSeconds(5.1);
    EXPECT_FALSE(firstRoot);
    EXPECT_EQ(world.RunRoots(), 1);
    // The first Game goes away with its run, so the new one is fetched from the manager and the
    // old reference is not used again.
    Game& second = *x.GameScript();
    EXPECT_NE(&second.Object(), firstRoot.Get());
    EXPECT_FALSE(second.IsGameOver());

    // Stands in for the slowed time at the end of a run. ModeGarage() must restore full speed at
    // once, before any frame, or the garage would inherit the slow motion.
    X::SetTimeScale(world.GetScene(), 0.3f);
    second.ModeGarage();
    EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f);
    world.Driver().RunSeconds(5.1);
    EXPECT_EQ(world.RunRoots(), 0);
    EXPECT_NE(x.GarageRoot(), nullptr);
}
