// The stat figures of each car of the garage: default level of speed,
// handling and nitro before any upgrade, and the highest level upgrades can
// reach. The player's car in the run turns default + upgrades into its
// driving values; the car templates carry the same figures.
#pragma once

#include <array>

#include "app/CarStat.h"

struct CarModelStats {
    int defaultSpeed = 1;
    int defaultHandling = 1;
    int defaultNitro = 1;
    int maxSpeed = 1;
    int maxHandling = 1;
    int maxNitro = 1;
};

// Cars are ordered by price: each step up is a little faster, handles a
// little better or carries a bigger tank. Nitro levels stop at 4, the
// highest level the nitro table knows.
inline constexpr std::array<CarModelStats, kCarCount> kCarModelStats{{
    {1, 1, 1, 4, 4, 2},
    {1, 2, 1, 5, 4, 2},
    {2, 1, 1, 5, 5, 3},
    {2, 2, 1, 6, 5, 3},
    {3, 2, 2, 6, 6, 3},
    {3, 3, 2, 7, 6, 3},
    {4, 3, 2, 7, 7, 4},
    {4, 4, 2, 8, 7, 4},
    {5, 4, 3, 8, 8, 4},
    {5, 5, 3, 9, 8, 4},
    {6, 5, 3, 9, 9, 4},
    {6, 6, 4, 10, 10, 4},
}};

// The figures of car number `car`; the first car's for a number outside 0 to 11.
constexpr const CarModelStats& CarModelStatsFor(int car) {
    return kCarModelStats[car >= 0 && car < kCarCount ? car : 0];
}
