// Every key the game reads or writes in the preference store, in one place.
// Numbers inside keys are plain decimal (no sign, no leading zeros), and the
// spelling of each key is what existing profiles hold, so none may change.
//
//   CarKey(3, kUpgradeNitro)           -> "playerCars[3].upgradeNitro"
//   ColorComponentKey(CarKey(0, kColorGlass), 'a') -> "playerCars[0].colorGlass.a"
//   GridKey(kPalette2Owned, 11, 7)     -> "palette2Owned[11,7]"
#pragma once

#include <string>
#include <string_view>

namespace profile_keys {

// Fields of one car's record, as they appear after "playerCars[i].".
inline constexpr std::string_view kColorBody = "colorBody";
inline constexpr std::string_view kColorBody2 = "colorBody2";
inline constexpr std::string_view kColorGlass = "colorGlass";
inline constexpr std::string_view kColorRims = "colorRims";
inline constexpr std::string_view kRimsSelected = "rimsSelected";
inline constexpr std::string_view kPalette1Selected = "palette1Selected";
inline constexpr std::string_view kPalette2Selected = "palette2Selected";
inline constexpr std::string_view kPalette3Selected = "palette3Selected";
inline constexpr std::string_view kPalette4Selected = "palette4Selected";
inline constexpr std::string_view kOwned = "owned";
inline constexpr std::string_view kUpgradeSpeed = "upgradeSpeed";
inline constexpr std::string_view kUpgradeHandling = "upgradeHandling";
inline constexpr std::string_view kUpgradeNitro = "upgradeNitro";

// Ownership grids.
inline constexpr std::string_view kRimsOwned = "rimsOwned";
inline constexpr std::string_view kPalette1Owned = "palette1Owned";
inline constexpr std::string_view kPalette2Owned = "palette2Owned";
inline constexpr std::string_view kPalette3Owned = "palette3Owned";
inline constexpr std::string_view kPalette4Owned = "palette4Owned";

// Single values of the profile.
inline constexpr std::string_view kCoins = "coins";
inline constexpr std::string_view kBestScoreEndless = "bestScoreEndless";
// Present exactly when a profile has been saved; read with default -1.
inline constexpr std::string_view kProfileMarker = "rimsOwned[0,0]";

// Settings.
inline constexpr std::string_view kMusic = "music";
inline constexpr std::string_view kSounds = "sounds";
inline constexpr std::string_view kSwipe = "swipe";
inline constexpr std::string_view kSteering = "steering";
inline constexpr std::string_view kAcc = "acc";
// Controller rumble on contacts and nitro: 1 on (also when absent), 0 off.
inline constexpr std::string_view kRumble = "rumble";
// The player's choice of graphics quality, read once at start-up: a
// QualityMode value (1 high, 2 low, 3 low without reflections) replaces
// the automatic choice; absent, 0 or anything else keeps it.
inline constexpr std::string_view kGraphicsQuality = "graphicsQuality";
// The settings that let more players play (AccessSettings): calm, colour-safe
// cues and captions 1 on, 0 or absent off; the display scale in percent
// (100, 125 or 150; anything else reads as 100). The run's keys and buttons
// are "key_<action>" and "pad_<action>" (ControlBindings), each a key's
// number, 0 or absent for the default.
inline constexpr std::string_view kCalm = "calm";
inline constexpr std::string_view kColourSafe = "colour_safe";
inline constexpr std::string_view kCaptions = "captions";
inline constexpr std::string_view kInterfaceScale = "ui_scale";

// Tutorial flags: the run tutorial and the garage tutorial are done.
inline constexpr std::string_view kRunTutorialDone = "T_1";
inline constexpr std::string_view kGarageTutorialDone = "T_2";

// "playerCars[<car>].<field>"
std::string CarKey(int car, std::string_view field);
// A colour key followed by ".r", ".g", ".b" or ".a".
std::string ColorComponentKey(std::string_view colorKey, char component);
// "<grid>[<row>,<column>]"
std::string GridKey(std::string_view grid, int row, int column);
// "palette<n>Owned" for the palettes 1 to 4 (empty for any other number).
std::string_view PaletteOwnedGrid(int palette);
// "color<n>Selected", n = 1 to 4.
std::string ColorSelectedKey(int n);
// Best place reached in a race of the league: "league_<n>" (6: no race yet).
std::string LeaguePlaceKey(int league);
// Best race time of the league in seconds: "league_time_<n>" (99: none yet).
std::string LeagueTimeKey(int league);
// 1 once the league has been won: "LEAGUE_<n>_WIN".
std::string LeagueWinKey(int league);

}  // namespace profile_keys
