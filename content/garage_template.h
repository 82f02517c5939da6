// The garage root: the object "Garage" with the garage controller, the
// showroom (floor, turntable, backdrop, light), the camera on its orbit
// pivot "CameraPivotY", and the 2D interface: coins and best score, the
// car selectors, the locked-car overlay, the paint, wheels and upgrade
// menus and panels, the settings panel, the mode and league panels with
// the back banner, the dialogs, the information windows, the saving
// indicator and the keyboard focus ring.
#pragma once

#include <string_view>

#include "platform/template.h"

engine::Template GarageRootTemplate();

// Object names of the garage root that the console, the tests and the
// garage tutorial use.
namespace garage_names {
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kRecord = "Record";
inline constexpr std::string_view kSettingsButton = "SettingsButton";
inline constexpr std::string_view kSaving = "Saving";
inline constexpr std::string_view kBackBanner = "BackBanner";
inline constexpr std::string_view kBackButton = "BackButton";
inline constexpr std::string_view kPreviousCar = "PreviousCar";
inline constexpr std::string_view kNextCar = "NextCar";
inline constexpr std::string_view kCarCounter = "CarCounter";
inline constexpr std::string_view kLockedCar = "LockedCar";
inline constexpr std::string_view kBuyCarButton = "BuyCarButton";
inline constexpr std::string_view kPaintButton = "PaintButton";
inline constexpr std::string_view kWheelsButton = "WheelsButton";
inline constexpr std::string_view kUpgradeButton = "UpgradeButton";
inline constexpr std::string_view kPlayButton = "PlayButton";
inline constexpr std::string_view kPaintPanel = "PaintPanel";
inline constexpr std::string_view kBodyTab = "BodyTab";
inline constexpr std::string_view kFacilityTab = "FacilityTab";
inline constexpr std::string_view kWindowTab = "WindowTab";
inline constexpr std::string_view kRimsTab = "RimsTab";
inline constexpr std::string_view kWheelsPanel = "WheelsPanel";
inline constexpr std::string_view kUpgradePanel = "UpgradePanel";
inline constexpr std::string_view kModePanel = "game_mode";
inline constexpr std::string_view kLeaguePanel = "game_location";
inline constexpr std::string_view kRotationArea = "RotationArea";
inline constexpr std::string_view kBackgroundDim = "BackgroundDim";
inline constexpr std::string_view kEndlessInfo = "EndlessInfo";
inline constexpr std::string_view kRaceInfo = "RaceInfo";
inline constexpr std::string_view kNoMoneyDialog = "NoMoneyDialog";
inline constexpr std::string_view kBuyCarDialog = "BuyCarDialog";
inline constexpr std::string_view kBuyRimsDialog = "BuyRimsDialog";
inline constexpr std::string_view kBuyColorDialog = "BuyColorDialog";
inline constexpr std::string_view kCover = "Cover";
inline constexpr std::string_view kFocusRing = "FocusRing";
}  // namespace garage_names
