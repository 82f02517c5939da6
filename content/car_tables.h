// The tuning table of the twelve cars of the garage: each car's stat levels
// (default and highest reachable by upgrades) and its price in coins. The
// garage models carry the levels on their PlayerCar component, the start
// scene hands the prices to the manager; this is the one place they are set.
#pragma once

#include <array>
#include <string_view>

struct CarTableEntry {
    std::string_view name;  // template name stem and what the car is
    int defaultSpeed, defaultHandling, defaultNitro;
    int maxSpeed, maxHandling, maxNitro;
    int price;
};

// From the cheapest to the dearest. A speed level L gives a top speed of
// 35 + 3 × (L - 3): the first car starts at 29 and the last reaches 77,
// above the fastest opponents of the fourth league (71). Leagues ask for
// roughly 50, 62, 68 and 71: the first car, fully upgraded, can take the
// first league with its nitro, the middle cars the second and third, and
// only the last four reach the fourth. Each car's defaults sit above the
// previous car's, so buying a car is always a step up; handling and nitro
// give the cars their characters (the muscle car is fast and clumsy, the
// roadster nimble). Nitro stops at 4, the highest level the burn table
// knows.
inline constexpr std::array<CarTableEntry, 12> kPlayerCarTable{{
    {"hatch", 1, 1, 1, 8, 6, 2, 0},
    {"sedan", 2, 2, 1, 9, 7, 2, 2500},
    {"hot_hatch", 2, 3, 2, 10, 8, 3, 5000},
    {"pony_coupe", 4, 2, 2, 11, 7, 3, 8000},
    {"rally_sedan", 5, 4, 2, 11, 9, 3, 12000},
    {"roadster", 5, 6, 2, 12, 10, 3, 16500},
    {"muscle", 7, 4, 3, 13, 8, 4, 22000},
    {"gt_coupe", 7, 6, 3, 13, 11, 4, 28000},
    {"super_suv", 8, 6, 3, 14, 10, 4, 35000},
    {"fastback", 9, 7, 3, 15, 11, 4, 43000},
    {"wedge", 10, 8, 4, 16, 12, 4, 52000},
    {"hypercar", 12, 9, 4, 17, 12, 4, 65000},
}};

// ---- Paint of the computer-driven cars ----

struct CarPaint {
    std::string_view name;
    unsigned char r, g, b;
};

// Traffic models each come in several of these, so the road is colourful;
// a model with more paints turns up more often (the spawner draws templates
// uniformly).
inline constexpr std::array<CarPaint, 14> kTrafficPaints{{
    {"red", 200, 40, 38},     {"blue", 38, 92, 190},    {"yellow", 240, 196, 48}, {"white", 236, 236, 232},
    {"silver", 176, 182, 190}, {"black", 34, 36, 42},    {"green", 52, 140, 82},   {"teal", 30, 160, 160},
    {"orange", 240, 120, 30}, {"navy", 28, 42, 96},     {"maroon", 120, 28, 40},  {"sky", 120, 180, 230},
    {"grey", 110, 114, 120},  {"cream", 230, 215, 170},
}};

// Police: a white saloon and a dark SUV.
inline constexpr CarPaint kPoliceSedanPaint{"white", 240, 240, 245};
inline constexpr CarPaint kPoliceSuvPaint{"black", 30, 32, 40};
