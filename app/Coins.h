// Coin arithmetic: a balance never goes below 0 nor above kMaxCoins, however
// large a reward, a prize or a price, and whatever a hand-edited profile
// holds. Every change of the player's coins (rewards, prizes, entry fees,
// purchases) goes through AddCoins.
#pragma once

#include <algorithm>
#include <cstdint>

// The most coins a player can hold (nine digits, which the interface shows).
inline constexpr int kMaxCoins = 999'999'999;

// A balance read from the store, brought into 0..kMaxCoins.
constexpr int ClampCoins(std::int64_t balance) {
    return static_cast<int>(std::clamp<std::int64_t>(balance, 0, kMaxCoins));
}

// `balance` + `amount` (a price is a negative amount), kept within 0..kMaxCoins.
// A balance outside that range is brought into it first.
constexpr int AddCoins(int balance, std::int64_t amount) {
    // No amount moves a balance further than across the whole range.
    constexpr std::int64_t kSpan = kMaxCoins;
    return ClampCoins(ClampCoins(balance) + std::clamp<std::int64_t>(amount, -kSpan, kSpan));
}
