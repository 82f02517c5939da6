// Sprite names of the mode and league badges: the medal of each league
// (the results screen's medal, the pause window's icon in a race) and the
// badge of the endless mode. The interface content draws them into the
// sprite atlas under these names.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::string_view kEndlessIconSprite = "endless";
inline constexpr std::array<std::string_view, 4> kLeagueMedalSprites = {"race_bronze", "race_silver", "race_gold",
                                                                        "race_platinum"};

// The medal of league 1 to 4; empty for any other league.
constexpr std::string_view LeagueMedalSprite(int league) {
    return league >= 1 && league <= static_cast<int>(kLeagueMedalSprites.size()) ? kLeagueMedalSprites[league - 1]
                                                                                 : std::string_view{};
}
