// A purchase interrupted by the death of the application: the store holds
// the profile from before the purchase or from after it, never a mix (the
// coins without the car, an upgrade without its price).
#include <gtest/gtest.h>

#include <string>

#include "garage_fixture.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "tests/kill_child.h"

using garagetest::GarageScene;

namespace {

struct Stored {
    int coins, carOneOwned, nitroSteps;
    bool operator==(const Stored&) const = default;
};

// A garage with `coins` whose first car is owned and whose second is shown,
// killed at the `killAt`-th store write after `buy`; what the store holds then.
Stored BuyAndKill(int coins, void (*buy)(GarageScene&), std::size_t killAt) {
    testfiles::TempDir keep;
    const std::filesystem::path file = keep.Path() / "profile.db";
    testkill::RunChildAndKillIt([&](const std::function<void()>& reached) {
        GarageScene s(
            [&](engine::PreferenceStore& p) {
                p.SetInt("coins", coins);
                p.SetInt("playerCars[0].owned", 1);
            },
            true, file);
        s.Show(0);
        s.probe->onWrite = [&](std::size_t writes) {
            if (writes == killAt) reached();
        };
        s.probe->ClearRecord();
        buy(s);
        s.Seconds(1);
    });
    engine::SqlitePreferenceStore store(file);
    return {store.GetInt("coins", -1), store.GetInt("playerCars[1].owned", -1),
            store.GetInt("playerCars[0].upgradeNitro", -1)};
}

void BuyCarOne(GarageScene& s) {
    s.Show(1);
    s.probe->ClearRecord();
    s.G().BuyCar();
}

void BuyNitro(GarageScene& s) { s.Upgrades().UpgradeBraking(); }

}  // namespace

TEST(GarageKilled, ACarPurchaseCutShortLeavesTheProfileFromBefore) {
    // The delayed full save writes 809 keys in one transaction.
    for (std::size_t killAt : {std::size_t{1}, std::size_t{405}, std::size_t{809}}) {
        SCOPED_TRACE(killAt);
        EXPECT_EQ(BuyAndKill(2500, BuyCarOne, killAt), (Stored{2500, 0, 0}));
    }
}

TEST(GarageKilled, AnUpgradeCutShortIsNeitherFreeNorPaidForNothing) {
    // The step count and its price are one transaction of two writes.
    for (std::size_t killAt : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(killAt);
        EXPECT_EQ(BuyAndKill(300, BuyNitro, killAt), (Stored{300, 0, 0}));
    }
}
