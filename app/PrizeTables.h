// The economy tables that the game fixes in code: race entry fees and the
// prize of each finishing place, before and after a league has been won.
// The shop prices (cars, upgrades, rims, colours) are authored with the
// start scene instead.
#pragma once

#include <array>

inline constexpr int kLeagueCount = 4;
// A race has four opponents, so places run from 1 to 5.
inline constexpr int kRacePlaces = 5;
// Places whose prize drops once the league has been won.
inline constexpr int kPlacesLoweredAfterWin = 3;

// Row league - 1, column place - 1.
using RacePrizeTable = std::array<std::array<int, kRacePlaces>, kLeagueCount>;

// Coins to enter a race, by league - 1.
inline constexpr std::array<int, kLeagueCount> kEntryFees = {500, 1300, 1600, 2000};

inline constexpr RacePrizeTable kRacePrizesBeforeWin = {{
    {2500, 1500, 1000, 0, 0},
    {3500, 1500, 1000, 0, 0},
    {4000, 2500, 1500, 0, 0},
    {6000, 2500, 1500, 0, 0},
}};

// Places 1 to 3 of a league that the player has won once: a repeated win
// pays little more than the entry fee.
inline constexpr std::array<std::array<int, kPlacesLoweredAfterWin>, kLeagueCount> kRacePrizesAfterWin = {{
    {600, 500, 500},
    {1560, 1300, 1300},
    {1920, 1600, 1600},
    {2400, 2000, 2000},
}};
