// The saved record of one car of the player's garage, and the sizes of the
// profile's tables: 12 cars, 10 rims sets per car, 8 colours per palette.
#pragma once

#include <array>

#include "platform/math.h"

inline constexpr int kCarCount = 12;
inline constexpr int kRimsSetsPerCar = 10;
inline constexpr int kColorsPerPalette = 8;
inline constexpr int kPaletteCount = 4;

// Which rims sets each car owns: row car, column rims set - 1.
using RimsOwnedGrid = std::array<std::array<bool, kRimsSetsPerCar>, kCarCount>;
// Which colours of one palette each car owns: row car, column colour index.
using PaletteOwnedGrid = std::array<std::array<bool, kColorsPerPalette>, kCarCount>;

struct CarStat {
    // Every field starts at zero, colours included (transparent black), so a
    // car read from a store that lacks its keys comes back all zero.
    engine::Color colorBody{0, 0, 0, 0};
    engine::Color colorBody2{0, 0, 0, 0};
    engine::Color colorGlass{0, 0, 0, 0};  // alpha is the windows' transparency
    engine::Color colorRims{0, 0, 0, 0};
    int rimsSelected = 0;  // fitted rims set, numbered from 1
    int palette1Selected = 0;
    int palette2Selected = 0;
    int palette3Selected = 0;
    int palette4Selected = 0;
    bool owned = false;
    int upgradeSpeed = 0;  // upgrades bought, added to the car's default level
    int upgradeHandling = 0;
    int upgradeNitro = 0;

    bool operator==(const CarStat&) const = default;
};
