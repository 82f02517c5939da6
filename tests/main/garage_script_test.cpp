// The garage driven by a console script through the real program, headless:
// from a fresh profile with coins, buy the third car, a body colour and a
// rims set for it and a speed upgrade, enter the first league and start the
// race. Afterwards the stored profile holds exactly what those purchases
// write, and nothing else changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sqlite/sqlite_prefs.h"
#include "tests/main/game_process.h"
#include "tests/temp_files.h"

namespace {

namespace fs = std::filesystem;

gametest::Result Play(const testfiles::TempDir& dir, const std::string& script) {
    const fs::path file = dir.Path() / "script.txt";
    std::ofstream(file) << script;
    return gametest::RunCommand("'" + gametest::GameProgram().string() + "' --headless --frames 3000 --script '" +
                                    file.string() + "' --data-dir '" + (dir.Path() / "data").string() + "'",
                                dir.Path() / "stderr.txt");
}

// The purchases, in coins: car 2, body colour 3, rims set 3, the speed step
// from level 2 to 3, and league 1's fee.
constexpr int kStartCoins = 20000;
constexpr int kSpent = 5000 + 400 + 800 + 200 + 500;

}  // namespace

TEST(GarageScript, BuyingPaintingUpgradingAndEnteringALeagueStoresWhatEachPurchaseWrites) {
    if (!fs::exists(gametest::GameProgram())) GTEST_FAIL() << "the game program is not built";
    testfiles::TempDir dir;
    // A fresh profile past the guided first run and garage visit, then the coins.
    gametest::Result first =
        Play(dir, "frames 2\npref set int T_1 1\npref set int T_2 1\npref set int coins " + std::to_string(kStartCoins) + "\nquit\n");
    ASSERT_EQ(first.status, 0) << first.out << first.err;

    gametest::Result r = Play(dir,
                              "wait Garage.loadingCar false\n"
                              "call Garage.NextCar\nframes 2\ncall Garage.NextCar\nframes 2\n"
                              "expect Garage.carSelected 2\n"
                              "press BuyCarButton\nframes 2\npress ConfirmButton\nseconds 0.7\n"
                              "press PaintButton\nseconds 1\npress color_3\nframes 2\npress ConfirmButton\nseconds 0.7\n"
                              "press WheelsButton\nseconds 1\npress rims_3\nframes 2\npress ConfirmButton\nseconds 0.7\n"
                              "press UpgradeButton\nseconds 1\ncall UpgradeController.UpgradeSpeed\nframes 2\n"
                              "press PlayButton\nseconds 1\npress race\nseconds 1\npress league_1\n"
                              "wait Game.gameOver false 8\n"
                              "print X.league\n"
                              "quit\n");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("X.league = 1\n"), std::string::npos) << r.out;

    engine::SqlitePreferenceStore store(dir.Path() / "data" / engine::kProfileFileName);
    EXPECT_EQ(store.GetInt("coins", -1), kStartCoins - kSpent);
    struct Key {
        const char* key;
        int value;
    };
    const Key written[] = {
        {"playerCars[2].owned", 1},           {"palette1Owned[2,3]", 1},
        {"playerCars[2].palette1Selected", 3}, {"rimsOwned[2,2]", 1},
        {"playerCars[2].rimsSelected", 3},    {"playerCars[2].upgradeSpeed", 1},
    };
    for (const Key& k : written) EXPECT_EQ(store.GetInt(k.key, -1), k.value) << k.key;
    // Only those: the colour on another car or palette, the other cars and
    // the other steps are as the new profile had them.
    const Key untouched[] = {
        {"palette1Owned[1,3]", 0},  {"palette2Owned[2,3]", 0},        {"rimsOwned[2,1]", 0},
        {"playerCars[1].owned", 0}, {"playerCars[0].owned", 0},        {"playerCars[2].upgradeHandling", 0},
        {"playerCars[2].upgradeNitro", 0}, {"playerCars[2].palette2Selected", 0}, {"league_1", 6},
    };
    for (const Key& k : untouched) EXPECT_EQ(store.GetInt(k.key, -1), k.value) << k.key;
    // The body colour is the swatch's paint (colour 3 of the body palette).
    EXPECT_NEAR(store.GetFloat("playerCars[2].colorBody.r", -1), 250.0f / 255, 1e-4f);
    EXPECT_NEAR(store.GetFloat("playerCars[2].colorBody.g", -1), 206.0f / 255, 1e-4f);
}
