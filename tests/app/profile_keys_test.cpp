// The spelling of every preference key: stored profiles depend on it, so a
// changed letter would lose a player's progress.
#include <gtest/gtest.h>

#include <string>

#include "app/ProfileKeys.h"

namespace keys = profile_keys;

TEST(ProfileKeysTest, KeysAreSpelledAsStoredProfilesHaveThem) {
    // A string and not a pointer, because the helpers build most keys at run time.
    struct Case {
        std::string key;
        const char* expected;
    };
    // Cars, colours and rims are counted from 0, while palettes, selected colours and leagues are
    // counted from 1. A palette number past 4 gives an empty name. The profile marker is the same
    // key as the first cell of the rims grid, so the two spellings must stay equal: that cell is
    // both data and the sign that a profile exists.
    const Case cases[] = {
        {keys::CarKey(3, keys::kUpgradeNitro), "playerCars[3].upgradeNitro"},
        {keys::CarKey(11, keys::kPalette4Selected), "playerCars[11].palette4Selected"},
        {keys::CarKey(0, keys::kOwned), "playerCars[0].owned"},
        {keys::ColorComponentKey(keys::CarKey(0, keys::kColorGlass), 'a'), "playerCars[0].colorGlass.a"},
        {keys::ColorComponentKey(keys::CarKey(10, keys::kColorBody2), 'r'), "playerCars[10].colorBody2.r"},
        {keys::GridKey(keys::kPalette2Owned, 11, 7), "palette2Owned[11,7]"},
        {keys::GridKey(keys::kRimsOwned, 0, 9), "rimsOwned[0,9]"},
        {keys::GridKey(keys::kRimsOwned, 0, 0), "rimsOwned[0,0]"},
        {std::string(keys::kProfileMarker), "rimsOwned[0,0]"},
        {std::string(keys::PaletteOwnedGrid(1)), "palette1Owned"},
        {std::string(keys::PaletteOwnedGrid(4)), "palette4Owned"},
        {std::string(keys::PaletteOwnedGrid(5)), ""},
        {keys::ColorSelectedKey(3), "color3Selected"},
        {keys::LeaguePlaceKey(2), "league_2"},
        {keys::LeagueTimeKey(4), "league_time_4"},
        {keys::LeagueWinKey(1), "LEAGUE_1_WIN"},
        {std::string(keys::kBestScoreEndless), "bestScoreEndless"},
        {std::string(keys::kRunTutorialDone), "T_1"},
        {std::string(keys::kGarageTutorialDone), "T_2"},
    };
    // Compares by content, since one side is a std::string.
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}
