// Coin arithmetic keeps every balance within 0..kMaxCoins.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "app/Coins.h"

namespace {

TEST(Coins, BalancesSaturateInsteadOfWrapping) {
    struct Case {
        int balance;
        std::int64_t amount;
        int expected;
    };
    const Case cases[] = {
        {100, 365, 465},
        {kMaxCoins - 10, 2500, kMaxCoins},  // a prize at the top
        {INT_MAX, 2500, kMaxCoins},         // a hand-edited balance
        {kMaxCoins, INT64_MAX, kMaxCoins},
        {500, -500, 0},                     // a price paid in full
        {100, -500, 0},                     // never below zero
        {INT_MIN, 10, 10},                  // a negative balance counts as none
        {0, INT64_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.amount));
        EXPECT_EQ(AddCoins(c.balance, c.amount), c.expected);
    }
    EXPECT_EQ(ClampCoins(-7), 0);
    EXPECT_EQ(ClampCoins(static_cast<std::int64_t>(INT_MAX) + 1), kMaxCoins);
}

}  // namespace
