// The garage's accessibility page in the real window, worked the way a
// player works it: with the keyboard alone through the focus ring, and with
// the mouse alone. What each change stores is read from the preference store.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/input.h"
#include "tests/e2e/garage_window_fixture.h"

namespace e2e {
namespace {

std::string KeyNumber(engine::Key k) { return std::to_string(static_cast<int>(k)); }

using KeyboardAccessPage = GarageWindow;
using MouseAccessPage = GarageWindow;

TEST_F(KeyboardAccessPage, TheFocusRingReachesEveryRowAndAKeyIsChosenByPressingIt) {
    SeedProfile();
    ASSERT_TRUE(StartGarage());
    ASSERT_TRUE(TabTo("SettingsButton")) << game->Transcript();
    ASSERT_TRUE(Press("Return"));
    Settle();
    ASSERT_TRUE(TabTo("AccessibilityButton")) << game->Transcript();
    ASSERT_TRUE(Press("Return"));
    Settle();
    EXPECT_EQ(game->Print("GarageFocus.layer"), "dialog") << "the page is in front";

    ASSERT_TRUE(TabTo("CalmToggle")) << game->Transcript();
    ASSERT_TRUE(Press("space"));
    EXPECT_EQ(game->Pref("calm"), "1");
    ASSERT_TRUE(TabTo("ScaleRow"));
    ASSERT_TRUE(Press("Return"));
    EXPECT_EQ(game->Pref("ui_scale"), "125");

    // Turn right on J: Enter on the row, then J. Enter and Tab never bind,
    // and the ring does not move while the page waits for the key.
    ASSERT_TRUE(TabTo("TurnRightRow"));
    ASSERT_TRUE(Press("Return"));
    EXPECT_EQ(game->Print("AccessibilityPage.choosing"), "1");
    ASSERT_TRUE(Press("Tab"));
    EXPECT_EQ(game->Print("GarageFocus.focusedName"), "TurnRightRow");
    ASSERT_TRUE(Press("j"));
    EXPECT_EQ(game->Print("AccessibilityPage.choosing"), "-1");
    EXPECT_EQ(game->Pref("key_turn_right"), KeyNumber(engine::Key::J));

    // Escape while waiting leaves the key as it was and keeps the page open;
    // the next Escape closes it.
    ASSERT_TRUE(TabTo("NitroRow"));
    ASSERT_TRUE(Press("Return"));
    ASSERT_TRUE(Press("Escape"));
    EXPECT_EQ(game->Print("AccessibilityPage.choosing"), "-1");
    EXPECT_EQ(game->Pref("key_nitro"), "0");
    EXPECT_EQ(game->Print("GarageFocus.layer"), "dialog");
    ASSERT_TRUE(Press("Escape"));
    Settle();
    EXPECT_NE(game->Print("GarageFocus.layer"), "dialog");
}

TEST_F(MouseAccessPage, EveryRowAnswersAClick) {
    SeedProfile();
    ASSERT_TRUE(StartGarage());
    Settle();  // the locked car's stat panel slides in first
    ASSERT_TRUE(game->ClickObject("SettingsButton")) << game->Transcript();
    Settle();
    ASSERT_TRUE(game->ClickObject("AccessibilityButton")) << game->Transcript();
    Settle();
    const struct {
        const char* row;
        const char* pref;
        const char* value;
    } rows[] = {
        {"ColourSafeToggle", "colour_safe", "1"}, {"CaptionsToggle", "captions", "1"},
        {"RumbleToggle", "rumble", "0"},          {"GraphicsRow", "graphicsQuality", "1"},
        {"ScaleRow", "ui_scale", "125"},          {"ScaleRow", "ui_scale", "150"},
    };
    for (const auto& r : rows) {
        ASSERT_TRUE(game->ClickObject(r.row)) << r.row << "\n" << game->Transcript();
        ASSERT_TRUE(game->Run("frames 5"));
        EXPECT_EQ(game->Pref(r.pref), r.value) << r.row;
    }
    // A chosen key, then a click elsewhere while waiting changes nothing, and
    // the reset gives the defaults back.
    ASSERT_TRUE(game->ClickObject("NitroRow"));
    ASSERT_TRUE(Press("n"));
    EXPECT_EQ(game->Pref("key_nitro"), KeyNumber(engine::Key::N));
    ASSERT_TRUE(game->ClickObject("PauseRow"));
    ASSERT_TRUE(game->Click(3, 3));  // the dim beside the window
    ASSERT_TRUE(game->Run("frames 5"));
    EXPECT_EQ(game->Print("AccessibilityPage.choosing"), "-1");
    ASSERT_TRUE(game->ClickObject("ResetControls"));
    ASSERT_TRUE(game->Run("frames 5"));
    EXPECT_EQ(game->Pref("key_nitro"), "0");
    ASSERT_TRUE(game->ClickObject("Close"));
    Settle();
    EXPECT_NE(game->Print("GarageFocus.layer"), "dialog");
}

}  // namespace
}  // namespace e2e
