// Object names by which the game's code finds authored objects. The content
// builders use the same constants, so a rename happens in one place.
#pragma once

#include <string_view>

// The start scene's object that carries the application manager.
inline constexpr std::string_view kCommonObjectName = "Common";
// The 2D camera of the garage root and of the run root: a direct child of
// the root. Tutorial windows are parented to it.
inline constexpr std::string_view kCamera2DObjectName = "2DCamera";
// The object that carries the 2D interface manager (button input on or off).
inline constexpr std::string_view kInterfaceManagerObjectName = "UIManager";
