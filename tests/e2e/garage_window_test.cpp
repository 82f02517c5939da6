// The garage in the real window, played the way a player plays it: with
// the mouse alone (buy the free car, paint it, upgrade it, enter the first
// league, race, and come back to the garage from the pause window), with the
// keyboard alone through the focus ring, and the back key from the mode
// panel. What the purchases store is read from the preference store.
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/e2e/garage_window_fixture.h"

namespace e2e {
namespace {

using MouseOnlyGarage = GarageWindow;
using KeyboardGarage = GarageWindow;

TEST_F(MouseOnlyGarage, BuyPaintUpgradeRaceAndComeBack) {
    SeedProfile(3000, false);
    ASSERT_TRUE(StartGarage());
    // The first car is free: buy it from the locked-car overlay.
    ASSERT_TRUE(game->ClickObject("BuyCarButton")) << game->Transcript();
    Settle();
    ASSERT_TRUE(game->ClickObject("ConfirmButton")) << game->Transcript();
    Settle();
    EXPECT_EQ(game->Pref("playerCars[0].owned"), "1") << game->Transcript();
    // A body colour (colour 3 costs 400).
    ASSERT_TRUE(game->ClickObject("PaintButton"));
    Settle();
    ASSERT_TRUE(game->ClickObject("color_3")) << game->Transcript();
    Settle();
    ASSERT_TRUE(game->ClickObject("ConfirmButton")) << game->Transcript();
    Settle();
    EXPECT_EQ(game->Pref("palette1Owned[0,3]"), "1");
    EXPECT_EQ(game->Pref("playerCars[0].palette1Selected"), "3");
    // A speed step (level 1 to 2 costs 150).
    ASSERT_TRUE(game->ClickObject("UpgradeButton"));
    Settle();
    ASSERT_TRUE(game->ClickObject("speed")) << game->Transcript();
    Settle();
    EXPECT_EQ(game->Pref("playerCars[0].upgradeSpeed"), "1");
    // The first league (500 to enter).
    ASSERT_TRUE(game->ClickObject("PlayButton"));
    Settle();
    ASSERT_TRUE(game->ClickObject("race")) << game->Transcript();
    Settle();
    ASSERT_TRUE(game->ClickObject("league_1")) << game->Transcript();
    ASSERT_TRUE(game->WaitFor("Game.gameOver", "false", 30)) << game->Transcript();
    EXPECT_EQ(game->Print("X.league"), "1");
    EXPECT_EQ(game->Pref("coins"), std::to_string(3000 - 400 - 150 - 500));
    // Back to the garage from the pause window.
    ASSERT_TRUE(game->Run("frames 30"));
    ASSERT_TRUE(game->ClickObject("PauseButton")) << game->Transcript();
    ASSERT_TRUE(game->WaitFor("X.gamePaused", "true", 10)) << game->Transcript();
    ASSERT_TRUE(game->Run("frames 30"));
    ASSERT_TRUE(game->ClickObject("PauseGarageButton")) << game->Transcript();
    EXPECT_TRUE(game->WaitFor("Garage.loadingCar", "false", 30)) << game->Transcript();
    EXPECT_EQ(game->Print("Garage.carSelected"), "0");
}

TEST_F(KeyboardGarage, TheFocusRingBuysPaintsUpgradesAndEntersALeague) {
    SeedProfile(3000, false);
    ASSERT_TRUE(StartGarage());
    // Left and Right step through the cars while nothing is open.
    ASSERT_TRUE(game->Key("Right") && game->Run("frames 5"));
    EXPECT_EQ(game->Print("Garage.carSelected"), "1");
    ASSERT_TRUE(game->Key("Left") && game->Run("frames 5"));
    EXPECT_EQ(game->Print("Garage.carSelected"), "0");

    ASSERT_TRUE(TabTo("BuyCarButton")) << game->Transcript();
    EXPECT_EQ(game->Print("GarageFocus.visible"), "true");
    ASSERT_TRUE(Enter());
    EXPECT_EQ(game->Print("GarageFocus.layer"), "dialog");
    ASSERT_TRUE(TabTo("ConfirmButton"));
    ASSERT_TRUE(Enter());
    Settle();
    EXPECT_EQ(game->Pref("playerCars[0].owned"), "1") << game->Transcript();

    ASSERT_TRUE(TabTo("PaintButton"));
    ASSERT_TRUE(Enter());
    Settle();
    ASSERT_TRUE(TabTo("color_3")) << game->Transcript();
    ASSERT_TRUE(Enter());
    ASSERT_TRUE(TabTo("ConfirmButton"));
    ASSERT_TRUE(Enter());
    Settle();
    EXPECT_EQ(game->Pref("palette1Owned[0,3]"), "1") << game->Transcript();

    ASSERT_TRUE(TabTo("UpgradeButton"));
    ASSERT_TRUE(Enter());
    Settle();
    ASSERT_TRUE(TabTo("button")) << game->Transcript();  // the speed row's button comes first
    ASSERT_TRUE(Enter());
    EXPECT_EQ(game->Pref("playerCars[0].upgradeSpeed"), "1") << game->Transcript();

    ASSERT_TRUE(TabTo("PlayButton"));
    ASSERT_TRUE(Enter());
    Settle();
    EXPECT_EQ(game->Print("GarageFocus.layer"), "modes");
    ASSERT_TRUE(TabTo("race"));
    ASSERT_TRUE(Enter());
    Settle();
    EXPECT_EQ(game->Print("GarageFocus.layer"), "leagues");
    ASSERT_TRUE(TabTo("league_1"));
    ASSERT_TRUE(Enter());
    EXPECT_TRUE(game->WaitFor("Game.gameOver", "false", 30)) << game->Transcript();
    EXPECT_EQ(game->Pref("coins"), std::to_string(3000 - 400 - 150 - 500));
}

TEST_F(KeyboardGarage, EscapeFromTheModePanelGoesBackToTheShowroom) {
    SeedProfile(0, true);
    ASSERT_TRUE(StartGarage());
    ASSERT_TRUE(TabTo("PlayButton")) << game->Transcript();
    ASSERT_TRUE(Enter());
    Settle();
    ASSERT_EQ(game->Print("GarageFocus.layer"), "modes");
    ASSERT_TRUE(game->Key("Escape"));
    Settle();
    EXPECT_EQ(game->Print("GarageFocus.layer"), "showroom");
    EXPECT_FALSE(game->WaitForExit(Seconds(1))) << "the garage stays open";
}

}  // namespace
}  // namespace e2e
