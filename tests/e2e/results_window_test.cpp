// The end of a run in the real window: in an endless run the clock runs
// out, the results screen pays the coins and records the best distance in
// the profile on disk, and the retry button starts a fresh run at normal
// speed; a race ends on the race layout, pays its prize and stores the
// league's best place.
#include <cmath>
#include <fstream>
#include <string>

#include "tests/e2e/e2e_fixture.h"

namespace e2e {
namespace {

std::optional<double> AsNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    try {
        std::size_t used = 0;
        const double value = std::stod(*text, &used);
        if (used == text->size()) return value;
    } catch (...) {
    }
    return std::nullopt;
}

using ResultsInWindow = RealWindow;

TEST_F(ResultsInWindow, TheClockRunsOutAndRetryStartsAFreshRun) {
    ASSERT_TRUE(Start());
    // Three overtakes pay 15 coins; the distance pays none.
    ASSERT_TRUE(game->Run("call Game.Overtake\ncall Game.Overtake\ncall Game.Overtake"));
    // Four times the speed, so the 35 seconds of the clock pass in about nine.
    ASSERT_TRUE(game->Run("call X.SetTimeScale 4"));
    ASSERT_TRUE(game->WaitFor("Game.gameOver", "true", 60)) << game->Transcript();
    EXPECT_EQ(game->Print("Game.timeLeft"), "0");
    ASSERT_TRUE(game->WaitFor("ResultScreen.rewardPaid", "true", 10)) << game->Transcript();

    const auto coins = AsNumber(game->Print("ResultScreen.totalCoins"));
    const auto distance = AsNumber(game->Print("ResultScreen.distance"));
    ASSERT_TRUE(coins && distance) << game->Transcript();
    EXPECT_GE(*coins, 15);
    EXPECT_GT(*distance, 100) << "the car drove for 35 seconds";
    EXPECT_EQ(AsNumber(game->Pref("coins")), coins) << game->Transcript();
    EXPECT_EQ(AsNumber(game->Pref("bestScoreEndless")), distance) << game->Transcript();

    // Escape opens no pause window over the results.
    ASSERT_TRUE(game->Key("Escape"));
    ASSERT_TRUE(game->Run("frames 10"));
    EXPECT_EQ(game->Print("X.gamePaused"), "false");
    EXPECT_FALSE(game->Locate("ContinueButton"));

    // The presentation takes about three seconds of real time; then retry.
    ASSERT_TRUE(game->Run("seconds 4"));
    ASSERT_TRUE(game->ClickObject("RetryButton")) << game->Transcript();
    ASSERT_TRUE(game->WaitFor("Game.gameOver", "false", 10)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 10"));
    EXPECT_EQ(game->Print("PlayerCarLow.lane"), "2") << "the new run starts in the middle lane";
    EXPECT_EQ(game->Print("X.gamePaused"), "false");
    // The new run's clock runs at the normal pace again: one second a second.
    const auto before = AsNumber(game->Print("Game.timeLeft"));
    ASSERT_TRUE(game->Run("seconds 2"));
    const auto after = AsNumber(game->Print("Game.timeLeft"));
    ASSERT_TRUE(before && after) << game->Transcript();
    EXPECT_GE(*before, 30) << "a fresh clock";
    EXPECT_GE(*before - *after, 1);
    EXPECT_LE(*before - *after, 3);

    // The profile file holds the coins once the game has gone.
    game->Send("quit");
    EXPECT_EQ(game->WaitForExit(), 0) << game->Transcript();
    const fs::path script = folder.Path() / "read_profile.txt";
    std::ofstream(script) << "pref int coins\npref int bestScoreEndless\n";
    const ToolResult stored = RunTool(display.Name(), {GameProgram().string(), "--headless", "--frames", "1", "--data-dir",
                                                       game->DataDir().string(), "--script", script.string()});
    EXPECT_NE(stored.out.find("coins = " + std::to_string(std::lround(*coins)) + "\n"), std::string::npos) << stored.out;
    EXPECT_NE(stored.out.find("bestScoreEndless = " + std::to_string(std::lround(*distance)) + "\n"), std::string::npos)
        << stored.out;
}

TEST_F(ResultsInWindow, ARaceEndsOnTheRaceLayoutAndStoresItsPlace) {
    GameWindow::Options options;
    options.extraArgs = {"--mode", "race", "--league", "2", "--seed", "1"};
    ASSERT_TRUE(Start(options));
    ASSERT_EQ(game->Pref("league_2"), "6") << "no place yet in a new profile";
    // The run ends where the player is, as when the finish is crossed.
    ASSERT_TRUE(game->Run("seconds 1\ncall Game.GameOver"));
    ASSERT_TRUE(game->WaitFor("ResultScreen.rewardPaid", "true", 10)) << game->Transcript();
    const auto place = game->Print("ResultScreen.racePlace");
    const auto prize = game->Print("ResultScreen.racePrize");
    ASSERT_TRUE(place && prize) << game->Transcript();
    EXPECT_GE(std::stoi(*place), 1);
    EXPECT_LE(std::stoi(*place), 5);
    EXPECT_EQ(game->Pref("league_2"), place) << "the best place of the league";
    EXPECT_EQ(game->Pref("coins"), prize) << "a new profile holds just the prize";

    // A race offers the garage and no retry.
    ASSERT_TRUE(game->Run("seconds 1"));
    EXPECT_TRUE(game->Locate("ResultGarageButton")) << game->Transcript();
    EXPECT_FALSE(game->Locate("RetryButton"));
}

}  // namespace
}  // namespace e2e
