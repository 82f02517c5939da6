// The results screen at the end of a run: the endless numbers and the coins
// they pay, the best-distance rule, the race prizes (and the lower prizes
// after a win), the timed presentation on real time while the world slows
// down, the pulse of the total in single precision, the buttons, and the
// layout on small, large and upright screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/RaceTime.h"
#include "app/SceneNames.h"
#include "app/Texts.h"
#include "content/result_screen_template.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_manager.h"
#include "tests/run/run_fixture.h"
#include "ui/AlphaControl.h"
#include "run/ResultScreen.h"
#include "ui/TextWidthLimit.h"
#include "ui/WindowFit.h"
#include "vehicles/Wehicle.h"

using runtest::RunOptions;
using runtest::RunWorld;
using runtest::Text;

namespace {

// The whole presentation takes a little over three seconds of real time.
constexpr double kPresentationSeconds = 4.0;

// Dereferences without a check, so the game must already have its results object with a
// ResultScreen on it.
ResultScreen& Screen(Game& game) { return *game.resultScreen->GetComponent<ResultScreen>(); }

// Ends the run with the player's car at `distance` after that many
// checkpoints and overtakes; the results screen shows from this frame.
ResultScreen& EndRun(RunWorld& world, float distance, int checkpoints = 0, int overtakes = 0) {
    Game& game = world.GetGame();
    // The position and both counters go in before GameOver, because the screen takes its numbers
    // from the run as it ended. The car's z is the distance, so EndRun(world, 122.5f, 3, 7) ends a
    // run of 122.5 with three checkpoints and seven overtakes.
    world.StandInCar(0, distance);
    game.checkpointCounter = checkpoints;
    game.iOvertakes = overtakes;
    game.GameOver();
    return Screen(game);
}

// Race opponents standing in for the pool: `ahead` of them in front of
// the player's car (at z 500), the rest behind.
void PlaceOpponents(RunWorld& world, int ahead) {
    Game& game = world.GetGame();
    world.StandInCar(0, 500);
    // There are four opponents, at z 600 or z 400 around the player's 500. With `ahead` at 0 the
    // player is first, with 1 second, and with 4 fifth and last. Values above 4 add nobody.
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* o = world.GetScene().CreateObject("Opponent", &world.Root());
        o->GetTransform().SetPosition({0, 0, i < ahead ? 600.0f : 400.0f});
        // The Wehicle goes into the game's own pool, so the place is worked out from these cars as
        // it would be from real opponents.
        game.opponentPool.push_back(o->AddComponent<Wehicle>());
    }
}

// A path that finds no child passes a null mesh to Text instead of being dereferenced here, so a
// wrong path shows up as a failed comparison and not as a crash.
std::string RaceText(const ResultScreen& screen, std::string_view path) {
    engine::SceneObject* o = screen.raceValues->FindChild(path);
    return Text(o ? o->GetComponent<engine::TextMesh>() : nullptr);
}

// Keeps the order of txtAnimatedValues, which the tests rely on: index 0 is the distance and index
// 3 the total.
std::vector<std::string> Numbers(const ResultScreen& screen) {
    std::vector<std::string> out;
    for (const engine::TextMesh* t : screen.txtAnimatedValues) out.push_back(Text(t));
    return out;
}

// Goes through the UI manager by object name, as opposed to a key press. It returns false when the
// scene has no manager or the press is not taken, so callers assert on it before they wait for the
// effect.
bool Pressed(RunWorld& world, std::string_view button) {
    auto* ui = world.GetScene().FindComponent<engine::UIManager>();
    return ui && ui->PressObject(button);
}

}  // namespace

// The distance itself pays nothing: the total is the checkpoint bonus plus the overtake bonus, 330
// + 35 = 365 in the first case.
TEST(ResultScreen, EndlessRunShowsItsNumbersAndPaysTheBonuses) {
    struct Case {
        float distance;
        int checkpoints;
        int overtakes;
        std::vector<std::string> shown;  // distance, checkpoint bonus, overtake bonus, total
    };
    // An overtake pays 5, so 83 of them give 415. The checkpoint figures fit 100 for the first and
    // 10 more for each one after: three give 100 + 110 + 120 = 330, and ten give 1000 + 450 =
    // 1450.
    const Case cases[] = {
        {122.5f, 3, 7, {"122", "330", "35", "365"}},
        {123.5f, 0, 0, {"124", "0", "0", "0"}},  // halves go to the even neighbour
        {0.5f, 1, 1, {"0", "100", "5", "105"}},
        {2047.3f, 10, 83, {"2047", "1450", "415", "1865"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown[0]);
        // A new world for each case, so that neither coins nor stored values carry over from the
        // one before.
        RunWorld world;
        world.Start();
        X& x = world.Manager();
        x.coins = 1000;
        // Something else in the store, to see that the reward writes "coins".
        world.Prefs().SetInt("coins", -1);
        ResultScreen& screen = EndRun(world, c.distance, c.checkpoints, c.overtakes);
        // The numbers count up during the presentation, so they can be compared with the final
        // texts only after it has finished.
        world.Driver().RunSeconds(kPresentationSeconds);
        EXPECT_EQ(Numbers(screen), c.shown);
        const int total = std::stoi(c.shown[3]);
        EXPECT_EQ(x.coins, 1000 + total);
        // The store must receive the balance held in memory plus the reward. With a total of 365
        // that is 1365, whereas adding to the stored -1 would leave 364.
        EXPECT_EQ(world.Prefs().GetInt("coins", 0), 1000 + total);
    }
}

// Leaving through the garage button cuts the presentation short. The reward must neither depend on
// its end nor be paid a second time on the way out: 50 + 365 = 415 before and after.
TEST(ResultScreen, TheRewardIsPaidOnceEvenWhenTheRunIsLeftEarly) {
    RunWorld world;
    world.Start();
    X& x = world.Manager();
    x.coins = 50;
    EndRun(world, 300, 3, 7);
    world.Frames(2);
    // Paid when the screen starts, before anything has faded in.
    EXPECT_EQ(x.coins, 50 + 365);
    EXPECT_EQ(world.Prefs().GetInt("coins", 0), 50 + 365);
    // The press comes only two frames into the screen, long before the button would have faded in.
    ASSERT_TRUE(Pressed(world, run_names::kResultGarageButton));
    // Long enough for the garage to be up, which the next check confirms, so that a late second
    // payment would show in the coins.
    world.Driver().RunSeconds(6);
    EXPECT_NE(x.GarageRoot(), nullptr);
    EXPECT_EQ(x.coins, 50 + 365);
    EXPECT_EQ(world.Prefs().GetInt("coins", 0), 50 + 365);
}

// The rounded distance is what counts against the best. 122.4 is more than 122 as a float but
// rounds to 122, so it is no record, while 123.5 rounds to 124 and is one.
TEST(ResultScreen, OnlyALongerEndlessDistanceIsANewRecord) {
    struct Case {
        const char* name;
        int best;
        float distance;
        bool written;
        int bestAfter;
    };
    const Case cases[] = {
        {"first run", 0, 122.5f, true, 122},
        {"longer", 122, 123.5f, true, 124},
        {"equal after rounding", 122, 122.4f, false, 122},
        {"shorter", 500, 480, false, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world;
        world.Start();
        X& x = world.Manager();
        x.bestScoreMode0 = c.best;  // in memory only: the store has no record yet
        EndRun(world, c.distance);
        world.Frames(2);
        // Checks for the key and not only its value, so that rewriting an unchanged best would be
        // noticed too.
        EXPECT_EQ(world.Prefs().HasKey("bestScoreEndless"), c.written);
        if (c.written) EXPECT_EQ(world.Prefs().GetInt("bestScoreEndless", 0), c.bestAfter);
        EXPECT_EQ(x.bestScoreMode0, c.bestAfter);
    }
}

// These modes share the endless numbers and bonuses, so the figures are those of the first endless
// case. Only the record is left out, although the same 122.5 does write one in an endless run
// whose best is 0.
TEST(ResultScreen, ChaseAndBarrierRunsEndOnTheEndlessLayoutWithoutARecord) {
    for (RaceMode mode : {RaceMode::CHASE, RaceMode::BARRIER_1, RaceMode::BARRIER_2}) {
        SCOPED_TRACE(static_cast<int>(mode));
        RunWorld world;
        world.Start({.mode = mode});
        X& x = world.Manager();
        ResultScreen& screen = EndRun(world, 122.5f, 3, 7);
        world.Driver().RunSeconds(kPresentationSeconds);
        EXPECT_EQ(Numbers(screen), (std::vector<std::string>{"122", "330", "35", "365"}));
        // No coins are set beforehand, so the balance is exactly the reward: a new world starts
        // with none.
        EXPECT_EQ(x.coins, 365);
        EXPECT_FALSE(world.Prefs().HasKey("bestScoreEndless"));
        EXPECT_TRUE(screen.endlessValues->ActiveSelf());
        EXPECT_FALSE(screen.raceValues->ActiveSelf());
        EXPECT_TRUE(screen.btnRetryAlpha->Object().ActiveSelf());
    }
}

// Prizes depend on league and place: second in league 1 pays 1500, as does third in league 3, and
// from fourth place on there is nothing.
TEST(ResultScreen, RacePaysThePrizeOfThePlaceAndAWinLowersTheLeaguesPrizes) {
    struct Case {
        const char* name;
        int league;
        int opponentsAhead;
        bool alreadyWon;
        int prize;
        const char* suffix;
        const char* medal;
    };
    const Case cases[] = {
        {"league 2 won", 2, 0, false, 3500, "st", "race_silver"},
        {"league 2 won again", 2, 0, true, 1560, "st", "race_silver"},
        {"second in league 1", 1, 1, false, 1500, "nd", "race_bronze"},
        {"third in league 3", 3, 2, false, 1500, "rd", "race_gold"},
        {"fourth in league 4", 4, 3, false, 0, "th", "race_platinum"},
        {"last in league 2", 2, 4, false, 0, "th", "race_silver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world;
        X& x = world.Manager();
        if (c.alreadyWon) {
            // The key is fixed to league 2, so a case with alreadyWon set has to be a league 2
            // case. The prize table does not follow the stored win by itself here, which is why
            // UpdateRacePrize is called before the race starts.
            world.Prefs().SetInt("LEAGUE_2_WIN", 1);
            x.UpdateRacePrize();
        }
        // Read after the earlier win has been stored, so it is 1 in the "won again" case and 0 in
        // the others.
        const int winsBefore = world.Prefs().GetInt("LEAGUE_" + std::to_string(c.league) + "_WIN", 0);
        Game& game = world.Start({.mode = RaceMode::RACE, .league = c.league});
        PlaceOpponents(world, c.opponentsAhead);
        world.Driver().RunSeconds(1.5);
        // Set right before the race ends, so that any change from 100 comes from the prize alone.
        x.coins = 100;
        game.GameOver();
        ResultScreen& screen = Screen(game);
        world.Driver().RunSeconds(kPresentationSeconds);

        // Each opponent in front costs one place: none ahead is first, and all four ahead is
        // fifth, which shows the suffix "th".
        const int place = c.opponentsAhead + 1;
        EXPECT_EQ(x.coins, 100 + c.prize);
        EXPECT_EQ(world.Prefs().GetInt("coins", 0), 100 + c.prize);
        EXPECT_EQ(RaceText(screen, "position/value"), std::to_string(place));
        EXPECT_EQ(RaceText(screen, "position/value2"), c.suffix);
        EXPECT_EQ(RaceText(screen, "total/value"), std::to_string(c.prize));
        EXPECT_EQ(RaceText(screen, "time/value"), FormatRaceTime(game.raceDuration));
        // The title's text id follows from the medal sprite, so the table needs only one column
        // for both: leagues 1 to 4 go with bronze, silver, gold and platinum.
        const std::string titleId = std::string(c.medal) == "race_bronze"   ? "BRONZE_RACE"
                                    : std::string(c.medal) == "race_silver" ? "SILVER_RACE"
                                    : std::string(c.medal) == "race_gold"   ? "GOLD_RACE"
                                                                            : "PLATINUM_RACE";
        EXPECT_EQ(RaceText(screen, "league/title"), LookUpText(world.GetScene(), titleId));
        // The comparison above would also hold if the lookup and the label were both empty, so an
        // empty title is ruled out separately.
        EXPECT_FALSE(RaceText(screen, "league/title").empty());
        EXPECT_EQ(screen.resultIcon->SpriteName(), c.medal);

        const std::string winKey = "LEAGUE_" + std::to_string(c.league) + "_WIN";
        // Only a first place sets the flag. Any other place must leave the earlier value as it was
        // and not clear it.
        EXPECT_EQ(world.Prefs().GetInt(winKey, 0), place == 1 ? 1 : winsBefore);
        // A first place lowers the league's prizes for the next races.
        const int nextFirstPrize = x.racePrize[c.league - 1][0];
        if (place == 1) EXPECT_EQ(nextFirstPrize, kRacePrizesAfterWin[c.league - 1][0]);
        else EXPECT_EQ(nextFirstPrize, kRacePrizesBeforeWin[c.league - 1][0]);

        // The race layout: no retry, no endless numbers, the place and prize shown.
        EXPECT_FALSE(screen.btnRetryAlpha->Object().ActiveSelf());
        EXPECT_FALSE(screen.endlessValues->ActiveSelf());
        EXPECT_TRUE(screen.raceValues->ActiveSelf());
    }
}

// Plays two races in one world, so the lowered prize has to reach the second race through the
// game's own state, with no help from the test.
TEST(ResultScreen, TheNextRaceAfterAWinPaysTheLowerPrize) {
    RunWorld world;
    X& x = world.Manager();
    Game& first = world.Start({.mode = RaceMode::RACE, .league = 2});
    // Copied now because `first` refers to an object that the restart replaces; nothing may be
    // read through it afterwards.
    const int firstRun = first.Object().InstanceId();
    // No opponents are placed, so the player wins wherever the car stands.
    world.StandInCar(0, 100);
    first.GameOver();
    world.Driver().RunSeconds(1);
    EXPECT_EQ(x.coins, 3500);

    // The same race again (the garage would enter it the same way). The new
    // run may well sit where the old one was in memory: its id tells them apart.
    first.RestartGame();
    world.Driver().RunSeconds(5.2);
    // Fetched again after the wait, since the old reference belongs to the finished run.
    Game& second = world.GetGame();
    ASSERT_NE(second.Object().InstanceId(), firstRun);
    world.StandInCar(0, 100);
    second.GameOver();
    world.Driver().RunSeconds(1);
    // Both rewards add up in the same balance: 3500 for the first win and 1560 for the second make
    // 5060.
    EXPECT_EQ(x.coins, 3500 + 1560);
    EXPECT_EQ(world.Prefs().GetInt("coins", 0), 3500 + 1560);
}

// Fades and counting have to be driven by real time. On the world's scaled time they would slow
// down with it and the buttons would hardly ever arrive.
TEST(ResultScreen, TheEndlessPresentationRunsOnRealTimeWhileTheWorldSlowsDown) {
    RunWorld world;
    world.Start();
    ResultScreen& screen = EndRun(world, 700, 2, 4);
    engine::Time& time = world.GetScene().GetTime();
    world.Frame();
    // The background starts clear and everything but it waits its turn.
    EXPECT_LT(screen.bgAlpha->GetAlpha(), 0.05f);
    EXPECT_EQ(screen.resultTableAlpha[0]->GetAlpha(), 0.0f);
    EXPECT_EQ(screen.btnRetryAlpha->GetAlpha(), 0.0f);

    // One second of real time: at 60 frames a second the world has slowed
    // to about 5 %, the physics step with it, while the table has faded in.
    world.Frames(60);
    EXPECT_GT(time.TimeScale(), 0.03f);
    EXPECT_LT(time.TimeScale(), 0.07f);
    // The step shrinks with the time scale, so at a scale of 0.05 it is 0.001 instead of 0.02.
    EXPECT_FLOAT_EQ(time.PhysicsStep(), 0.02f * time.TimeScale());
    EXPECT_GT(screen.bgAlpha->GetAlpha(), 0.99f);
    EXPECT_GT(screen.resultTableAlpha[0]->GetAlpha(), 0.99f);
    // Read in the middle of the count, where the text must already be a plain whole number
    // strictly between 0 and the final 700.
    const int counting = std::stoi(Text(screen.txtAnimatedValues[0]));
    EXPECT_GT(counting, 0) << "the distance is counting up";
    EXPECT_LT(counting, 700);
    EXPECT_EQ(screen.btnRetryAlpha->GetAlpha(), 0.0f);

    // The buttons come last, after every number, retry a fifth of a second
    // before garage, with time nearly stopped.
    auto secondsUntil = [&](AlphaControl* fader) {
        // Measured on the real clock, because scaled time has almost stopped by now. The loop
        // gives up after 600 frames, about ten seconds, so a button that never fades in fails the
        // bounds below instead of hanging the run.
        const double start = time.RealTimeSinceStart();
        for (int frame = 0; frame < 600 && fader->GetAlpha() < 0.99f; ++frame) world.Frame();
        return time.RealTimeSinceStart() - start;
    };
    // Counted from about one second into the screen, so retry is fully visible somewhere between
    // 2.5 and 4 seconds after the start. That is the span kPresentationSeconds has to cover.
    const double retryAfter = secondsUntil(screen.btnRetryAlpha);
    EXPECT_GT(retryAfter, 1.5);
    EXPECT_LT(retryAfter, 3.0);
    EXPECT_EQ(Text(screen.txtAnimatedValues[0]), "700");
    // Two checkpoints give 210 and four overtakes give 20, hence 230.
    EXPECT_EQ(Text(screen.txtAnimatedValues[3]), "230");
    EXPECT_LT(screen.btnGarageAlpha->GetAlpha(), 0.99f);
    // This second wait begins when retry is done, so it measures just the gap between the two
    // buttons. The tolerance of 0.04 is a little over two frames at 60 a second.
    EXPECT_NEAR(secondsUntil(screen.btnGarageAlpha), 0.2, 0.04);
    EXPECT_LT(time.TimeScale(), 1e-4f);
}

// Unlike the endless layout, the background is opaque from the first frame. The waits add up to a
// timeline: the values are still hidden at about 0.47 seconds, shown by 0.57, and the garage
// button is fully visible by 1.17.
TEST(ResultScreen, TheRaceLayoutShowsItsBackgroundAtOnceAndItsValuesAfterTheTable) {
    RunWorld world;
    Game& game = world.Start({.mode = RaceMode::RACE, .league = 3});
    world.StandInCar(0, 100);
    game.GameOver();
    ResultScreen& screen = Screen(game);
    world.Frame();
    EXPECT_FLOAT_EQ(screen.bgAlpha->GetAlpha(), 1.0f);
    // The values are switched off as an object and not faded, so the check is on ActiveSelf and
    // not on an alpha.
    EXPECT_FALSE(screen.raceValues->ActiveSelf());
    world.Driver().RunSeconds(0.45);
    EXPECT_FALSE(screen.raceValues->ActiveSelf());
    world.Driver().RunSeconds(0.1);
    EXPECT_TRUE(screen.raceValues->ActiveSelf());
    EXPECT_EQ(screen.btnGarageAlpha->GetAlpha(), 0.0f);
    world.Driver().RunSeconds(0.6);
    EXPECT_GT(screen.btnGarageAlpha->GetAlpha(), 0.99f);
}

// The sequence of scales is compared bit for bit, so the pulse must add and subtract 0.05 in
// floats. Doubles, or an interpolation between two end values, would give other numbers.
TEST(ResultScreen, TheTotalPulsesInFiveStepsUpAndFiveDownInSinglePrecision) {
    RunWorld world;
    world.Start();
    ResultScreen& screen = EndRun(world, 10, 3, 7);
    ASSERT_NE(screen.tTotal, nullptr);
    ASSERT_EQ(screen.tTotal->LocalScale().x, 1.0f);
    // Taken before any frame has run, while the screen has not yet been shaken.
    const engine::Vec3 rest = screen.GetTransform().LocalPosition();

    std::vector<float> steps;
    float farthestShake = 0;
    for (int frame = 0; frame < 400; ++frame) {
        world.Frame();
        const float x = screen.tTotal->LocalScale().x;
        // Records a scale only when it differs from the last one, starting from 1, so the list
        // holds the steps themselves however many frames each of them lasts.
        if (x != (steps.empty() ? 1.0f : steps.back())) steps.push_back(x);
        const engine::Vec3 p = screen.GetTransform().LocalPosition();
        // Keeps the largest offset on either axis, not the length of the offset, so the amplitude
        // is a limit for x and y separately.
        farthestShake = std::max({farthestShake, std::fabs(p.x - rest.x), std::fabs(p.y - rest.y)});
    }

    // What single precision gives for 1 + 0.05 + ... and back.
    std::vector<float> expected;
    // With exact numbers four steps would reach 1.2 and stop, making eight in all. In floats the
    // fourth gives 1.1999998, still below 1.2, so a fifth follows to about 1.25, and five steps
    // lead back down.
    float x = 1.0f;
    while (x < 1.2f) expected.push_back(x += 0.05f);
    while (x > 1.0f) expected.push_back(x -= 0.05f);
    EXPECT_EQ(steps, expected);
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[3], 1.1999998f) << "the fourth step is still below 1.2";
    // The way down ends at the first value that is not above 1, and the scale stays there: it is
    // not set back to exactly 1.
    EXPECT_EQ(steps.back(), 0.99999994f);

    // The total turned orange as it grew and stays so; the screen shook and
    // came back to rest.
    const engine::Color orange = screen.txtAnimatedValues[3]->GetColor();
    EXPECT_FLOAT_EQ(orange.r, 1.0f);
    EXPECT_FLOAT_EQ(orange.g, 0.6666667f);
    EXPECT_FLOAT_EQ(orange.b, 0.0f);
    EXPECT_GT(farthestShake, 0.0f);
    EXPECT_LE(farthestShake, ResultScreen::kShakeAmplitude);
    // An exact comparison: the shake has to put back the stored position, since undoing offsets
    // one by one could leave a rounding error.
    EXPECT_EQ(screen.GetTransform().LocalPosition(), rest);
}

TEST(ResultScreen, RetryStartsAFreshRunAndGarageLeavesAtFullSpeed) {
    {
        RunWorld world;
        world.Start();
        // A handle turns false once its object is destroyed, which a plain reference could not
        // tell. That is how the old run is known to be gone.
        engine::Handle<engine::SceneObject> firstRoot(&world.Root());
        EndRun(world, 100);
        world.Driver().RunSeconds(kPresentationSeconds);
        ASSERT_TRUE(Pressed(world, run_names::kRetryButton));
        world.Driver().RunSeconds(5.2);
        EXPECT_FALSE(firstRoot);
        EXPECT_EQ(world.RunRoots(), 1);
        EXPECT_FALSE(world.GetGame().IsGameOver());
        // The results screen had nearly stopped time, so the new run is playable only if the scale
        // has been put back to 1.
        EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f);
    }
    {
        RunWorld world;
        world.Start();
        EndRun(world, 100);
        world.Driver().RunSeconds(kPresentationSeconds);
        ASSERT_TRUE(Pressed(world, run_names::kResultGarageButton));
        // Checked right after the press, before another frame runs: full speed must return at once
        // and not only when the garage has loaded.
        EXPECT_EQ(world.GetScene().GetTime().TimeScale(), 1.0f);
        world.Driver().RunSeconds(5.2);
        EXPECT_EQ(world.RunRoots(), 0);
        EXPECT_NE(world.Manager().GarageRoot(), nullptr);
    }
}

// The key stands for whichever button the layout offers: retry after an endless run, and garage
// after a race, where retry is switched off.
TEST(ResultScreen, EnterOrSpacePressesTheButtonThatHasFadedIn) {
    struct Case {
        const char* name;
        RaceMode mode;
        engine::Key key;
        bool leavesForTheGarage;  // else a fresh run
    };
    const Case cases[] = {
        {"endless, Enter retries", RaceMode::ENDLESS, engine::Key::Enter, false},
        {"endless, Space retries", RaceMode::ENDLESS, engine::Key::Space, false},
        {"race, Enter goes to the garage", RaceMode::RACE, engine::Key::Enter, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world;
        world.Start({.mode = c.mode, .league = 1});
        engine::Handle<engine::SceneObject> firstRoot(&world.Root());
        // EndRun moves the car from z 500 to z 100 afterwards. The opponents at 600 stay in front
        // either way, so the race is lost.
        if (c.mode == RaceMode::RACE) PlaceOpponents(world, 4);
        EndRun(world, 100);
        // Before any button shows, the key does nothing.
        world.Driver().RunSeconds(0.5);
        world.Input().KeyTap(c.key);
        // A short wait gives a wrongly accepted key time to act before the old run is checked to
        // be still there and the only one.
        world.Driver().RunSeconds(0.2);
        EXPECT_TRUE(firstRoot);
        EXPECT_EQ(world.RunRoots(), 1);

        world.Driver().RunSeconds(kPresentationSeconds);
        world.Input().KeyTap(c.key);
        world.Driver().RunSeconds(5.2);
        EXPECT_FALSE(firstRoot);
        if (c.leavesForTheGarage) {
            EXPECT_EQ(world.RunRoots(), 0);
            EXPECT_NE(world.Manager().GarageRoot(), nullptr);
        } else {
            EXPECT_EQ(world.RunRoots(), 1);
            EXPECT_FALSE(world.GetGame().IsGameOver());
        }
    }
}

// The layout is tried in both modes, as each one shows different objects.
TEST(ResultScreen, FitsAndStaysSharpOnSmallLargeAndUprightScreens) {
    struct Case {
        int width, height;
        float scale;
    };
    // The scales match the smaller of height / 720 and width / 660. At 800x600 the height decides,
    // 600 / 720 = 0.83 against 800 / 660 = 1.21; at 720x1280 the width does, 720 / 660 = 1.09
    // against 1.78.
    const Case cases[] = {
        {800, 600, 600.0f / 720},
        {1280, 720, 1.0f},
        {720, 1280, 720.0f / 660},
        {3840, 2160, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        for (RaceMode mode : {RaceMode::ENDLESS, RaceMode::RACE}) {
            RunWorld world;
            // The size is set before Start, so the run and its screen are built for it from the
            // beginning.
            world.GetScene().GetDevice().screenWidth = c.width;
            world.GetScene().GetDevice().screenHeight = c.height;
            Game& game = world.Start({.mode = mode});
            world.StandInCar(0, 100);
            game.GameOver();
            world.Driver().RunSeconds(kPresentationSeconds);

            auto* fit = game.resultScreen->Parent()->GetComponent<WindowFit>();
            ASSERT_NE(fit, nullptr);
            EXPECT_NEAR(fit->CurrentScale(), c.scale, 1e-4f);

            // Everything drawn (but the dimming) lies on the screen.
            const engine::Transform& camera = world.Root().FindChild(kCamera2DObjectName)->GetTransform();
            // The camera sits at the middle of the screen, so half the size in pixels, turned into
            // world units, is the farthest a visible point may be from it.
            const float halfW = c.width / 2.0f / engine::kUIPixelsPerUnit;
            const float halfH = c.height / 2.0f / engine::kUIPixelsPerUnit;
            // Takes two opposite corners of the local bounds into the world and from there into
            // the camera's space, so the window's scale and position are included. The slack of
            // 0.001 units absorbs rounding.
            auto onScreen = [&](const engine::Component& item, engine::UIRect local) {
                for (engine::Vec2 corner : {local.min, local.max}) {
                    const engine::Vec3 p =
                        camera.InverseTransformPoint(item.GetTransform().TransformPoint({corner.x, corner.y, 0}));
                    EXPECT_LE(std::fabs(p.x), halfW + 1e-3f) << item.Object().Name();
                    EXPECT_LE(std::fabs(p.y), halfH + 1e-3f) << item.Object().Name();
                }
            };
            for (engine::Sprite* s : game.resultScreen->GetComponentsInChildren<engine::Sprite>())
                if (s->Object().Name() != "Dim") onScreen(*s, s->LocalBounds());
            // For the texts the scale is checked too: at 3840x2160, where the window is scaled by
            // 3, a label's own scale must be a third.
            for (engine::TextMesh* t : game.resultScreen->GetComponentsInChildren<engine::TextMesh>()) {
                onScreen(*t, t->LocalBounds());
                // Texts are laid out at the size they are shown: their own
                // scale undoes the window's.
                EXPECT_NEAR(t->GetTransform().LocalScale().x * c.scale, 1.0f, 1e-4f) << t->Object().Name();
            }
            // A long translation of a button's label stays on the button.
            engine::SceneObject* retry = game.resultScreen->FindChild("Buttons/" + std::string(run_names::kRetryButton));
            ASSERT_NE(retry, nullptr);
            auto* label = retry->FindChild("Label")->GetComponent<engine::TextMesh>();
            label->SetText("TENTAR DE NOVO AGORA");
            // The label is fitted during a frame, so the new text has to pass through one before
            // its bounds mean anything.
            world.Frame();
            const engine::UIRect face = retry->GetComponent<engine::Sprite>()->LocalBounds();
            const engine::UIRect text = label->LocalBounds();
            // The two bounds are each in their own object's space. The corners of the text go
            // through the world into the button's space, where they can be compared with its face.
            const engine::Vec3 left = retry->GetTransform().InverseTransformPoint(
                label->GetTransform().TransformPoint({text.min.x, text.min.y, 0}));
            const engine::Vec3 right = retry->GetTransform().InverseTransformPoint(
                label->GetTransform().TransformPoint({text.max.x, text.max.y, 0}));
            EXPECT_GT(left.x, face.min.x);
            EXPECT_LT(right.x, face.max.x);
            // The lower bound grows with the window: 12 at scale 1 and 36 at scale 3, that is 40
            // percent of 30 times the scale.
            EXPECT_GT(label->FontSize(), 0.4f * 30 * c.scale) << "shrunk, not vanished";
            // It takes a second line before it shrinks, and both lines stay
            // on the face.
            EXPECT_EQ(label->GetText(), "TENTAR DE\nNOVO AGORA");
            EXPECT_GT(left.y, face.min.y);
            EXPECT_LT(right.y, face.max.y);
            // Back to a short label: one line again.
            label->SetText("RETRY");
            world.Frame();
            EXPECT_EQ(label->GetText(), "RETRY");
        }
    }
}

// The line break replaces a space, so no character is added and words stay whole.
TEST(TextWidthLimit, BreaksAtTheSpaceNearestTheMiddle) {
    struct Case {
        const char* text;
        const char* broken;
    };
    // "TENTAR DE NOVO" has 14 characters and spaces at 6 and 9; 6 is nearer to the middle at 7.
    // With "AGORA" added there are 20, the middle moves to 10, and the space at 9 wins over those
    // at 6 and 14.
    const Case cases[] = {
        {"TENTAR DE NOVO", "TENTAR\nDE NOVO"},
        {"TENTAR DE NOVO AGORA", "TENTAR DE\nNOVO AGORA"},
        {"Dépassements serrés", "Dépassements\nserrés"},
        {"EINBAHNSTRASSE", "EINBAHNSTRASSE"},  // no space: it shrinks instead
        {"ZWEI\nZEILEN SCHON", "ZWEI\nZEILEN SCHON"},  // already two lines
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TextWidthLimit::BreakNearMiddle(c.text), c.broken) << c.text;
}
