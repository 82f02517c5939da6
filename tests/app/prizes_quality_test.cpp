// Race prizes by league and place, lowered once a league has been won, and
// the graphics quality chosen from the device.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/GraphicsQuality.h"
#include "app/ProfileKeys.h"
#include "app/X.h"
#include "app_fixture.h"
#include "platform/memory_prefs.h"

using apptest::App;

namespace {

using Row = std::array<int, 5>;
// A row holds the prizes for places one to five, first place at index 0. The last two places pay
// nothing, before and after the league is won.
constexpr Row kLeague1Fresh = {2500, 1500, 1000, 0, 0};
constexpr Row kLeague2Fresh = {3500, 1500, 1000, 0, 0};
constexpr Row kLeague3Fresh = {4000, 2500, 1500, 0, 0};
constexpr Row kLeague4Fresh = {6000, 2500, 1500, 0, 0};
// Once league 1 is won, first place falls from 2500 to 600, and second and third place both pay
// 500.
constexpr Row kLeague1Won = {600, 500, 500, 0, 0};
constexpr Row kLeague2Won = {1560, 1300, 1300, 0, 0};
constexpr Row kLeague3Won = {1920, 1600, 1600, 0, 0};
constexpr Row kLeague4Won = {2400, 2000, 2000, 0, 0};

}  // namespace

TEST(PrizesTest, FreshProfilePaysTheFullPrizes) {
    App app;
    X& x = app.Boot();
    // Both indexes start at 0, so this is first place in league 3.
    EXPECT_EQ(x.racePrize[2][0], 4000);
    EXPECT_EQ(x.entryFee[2], 1600);
    EXPECT_EQ(x.entryFee, (std::array<int, 4>{500, 1300, 1600, 2000}));
    EXPECT_EQ(x.racePrize, (RacePrizeTable{kLeague1Fresh, kLeague2Fresh, kLeague3Fresh, kLeague4Fresh}));
}

TEST(PrizesTest, LeaguesWonInEarlierSessionsPayLessFromTheStart) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        RacePrizeTable expected;
    };
    // Only a stored 1 counts as a win: 2 and 0 leave the full prizes. A win lowers its own league
    // and no other, as the case with leagues 2 and 4 shows.
    const Case cases[] = {
        {"league 1 won", {{"LEAGUE_1_WIN", 1}}, {kLeague1Won, kLeague2Fresh, kLeague3Fresh, kLeague4Fresh}},
        {"league 4 key holding 2 is no win", {{"LEAGUE_4_WIN", 2}}, {kLeague1Fresh, kLeague2Fresh, kLeague3Fresh, kLeague4Fresh}},
        {"league 3 key holding 0", {{"LEAGUE_3_WIN", 0}}, {kLeague1Fresh, kLeague2Fresh, kLeague3Fresh, kLeague4Fresh}},
        {"leagues 2 and 4 won",
         {{"LEAGUE_2_WIN", 1}, {"LEAGUE_4_WIN", 1}},
         {kLeague1Fresh, kLeague2Won, kLeague3Fresh, kLeague4Won}},
        {"every league won",
         {{"LEAGUE_1_WIN", 1}, {"LEAGUE_2_WIN", 1}, {"LEAGUE_3_WIN", 1}, {"LEAGUE_4_WIN", 1}},
         {kLeague1Won, kLeague2Won, kLeague3Won, kLeague4Won}},
    };
    for (const Case& c : cases) {
        // The wins go into the store before App takes it over, because Boot already has to find
        // them.
        auto store = apptest::ReturningPlayerStore();
        for (const auto& [key, value] : c.stored) store->SetInt(key, value);
        App app(std::move(store));
        X& x = app.Boot();
        EXPECT_EQ(x.racePrize, c.expected) << c.name;
        // Running the update again changes nothing.
        x.UpdateRacePrize();
        // The update must set the won prizes, not reduce the current ones. Applied twice, a
        // reduction would take league 1 below 600.
        EXPECT_EQ(x.racePrize, c.expected) << c.name << ", second update";
        // Entry fees do not depend on wins.
        EXPECT_EQ(x.entryFee[0], 500) << c.name;
    }
}

TEST(PrizesTest, FirstWinLowersThatLeagueForEveryLaterRace) {
    App app;
    X& x = app.Boot();
    EXPECT_EQ(x.racePrize[0][0], 2500);
    // The results screen after a first place in league 1.
    X::SaveSetBool(app.Prefs(), "LEAGUE_1_WIN", true);
    // Picks up the key stored just before, with no new boot.
    x.UpdateRacePrize();
    EXPECT_EQ(x.racePrize[0], kLeague1Won);
    EXPECT_EQ(x.racePrize[1], kLeague2Fresh);
    x.UpdateRacePrize();
    EXPECT_EQ(x.racePrize[0], kLeague1Won);
}

TEST(QualityTest, DeviceNameAndScreenHeightChooseTheLevel) {
    struct Case {
        const char* device;
        int height;
        QualityMode expected;
    };
    // The name is compared without regard to case, but one more character can matter: "Mali-400
    // MP" gives LOW_NO_CUBE, while "Mali-400 MP4" gives HIGH. A height of 480 still counts as
    // small and 481 does not. The small screen decides first, so Mali-T624 gets LOW at 480 instead
    // of its usual LOW_NO_CUBE.
    const Case cases[] = {
        {"Adreno (TM) 308", 1080, QualityMode::LOW},
        {"Adreno (TM) 320", 1080, QualityMode::LOW},
        {"Adreno (TM) 200", 1080, QualityMode::LOW},
        {"Adreno (TM) 330", 1080, QualityMode::HIGH},
        {"Adreno (TM) 530", 1080, QualityMode::HIGH},
        {"ADRENO (TM) 305", 1080, QualityMode::LOW},  // mixed case matches as lower case
        {"Mali-400 MP", 1080, QualityMode::LOW_NO_CUBE},
        {"Mali-400 MP4", 1080, QualityMode::HIGH},
        {"Mali-400 MP2", 1080, QualityMode::HIGH},
        {"Mali-T624", 1080, QualityMode::LOW_NO_CUBE},
        {"mali-t604", 1080, QualityMode::LOW_NO_CUBE},
        {"MALI-T604", 1080, QualityMode::LOW_NO_CUBE},
        {"Mali-300", 1080, QualityMode::LOW_NO_CUBE},
        {"Mali-450 MP", 1080, QualityMode::HIGH},
        {"Mali-G76", 1080, QualityMode::HIGH},
        {"PowerVR SGX 544MP", 1080, QualityMode::HIGH},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1080, QualityMode::HIGH},
        {"", 1080, QualityMode::HIGH},
        // Small screens get LOW whatever the processor.
        {"PowerVR SGX 544MP", 480, QualityMode::LOW},
        {"Mali-T624", 480, QualityMode::LOW},
        {"Adreno (TM) 530", 320, QualityMode::LOW},
        {"PowerVR SGX 544MP", 481, QualityMode::HIGH},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseQuality(c.device, c.height), c.expected) << '"' << c.device << "\" at " << c.height;
}

TEST(QualityTest, BootChoosesFromTheDevice) {
    struct Case {
        const char* device;
        int height;
        QualityMode expected;
    };
    // The first two cases differ only in height, which shows that Boot passes on the screen as
    // well as the name.
    const Case cases[] = {
        {"Mali-400 MP", 720, QualityMode::LOW_NO_CUBE},
        {"Mali-400 MP", 480, QualityMode::LOW},
        {"Headless", 720, QualityMode::HIGH},
    };
    for (const Case& c : cases) {
        engine::Device device;
        device.graphicsDeviceName = c.device;
        device.screenHeight = c.height;
        App app(nullptr, device);
        X& x = app.Boot();
        EXPECT_EQ(x.quality, c.expected) << c.device << " at " << c.height;
        // The name rules alone ignore the screen.
        x.SetGraphicsFilter();
        // For the Mali-400 MP at 480 this moves the level from LOW to LOW_NO_CUBE, so calling
        // SetGraphicsFilter after boot discards the rule for small screens.
        EXPECT_EQ(x.quality, QualityFromDeviceName(c.device));
    }
}

// A level stored by the player replaces the automatic choice at boot; no
// value, 0 or a value that is no level leaves the automatic one.
TEST(QualityTest, AStoredPlayerChoiceReplacesTheAutomaticLevel) {
    struct Case {
        const char* what;
        const char* device;
        int height;
        int stored;  // -1: nothing stored
        QualityMode expected;
    };
    // The stored numbers are 1 for HIGH, 2 for LOW and 3 for LOW_NO_CUBE. A valid choice also
    // overrules the small screen, as "Headless" at 480 shows. With -7 the same screen gets LOW,
    // which is the automatic level and not one read from the number.
    const Case cases[] = {
        {"nothing stored", "Mali-400 MP", 720, -1, QualityMode::LOW_NO_CUBE},
        {"0 is automatic", "Mali-400 MP", 720, 0, QualityMode::LOW_NO_CUBE},
        {"high on a weak device", "Mali-400 MP", 720, 1, QualityMode::HIGH},
        {"high on a small screen", "Headless", 480, 1, QualityMode::HIGH},
        {"low on a strong device", "Headless", 720, 2, QualityMode::LOW},
        {"low without reflections", "Headless", 720, 3, QualityMode::LOW_NO_CUBE},
        {"no such level", "Headless", 720, 4, QualityMode::HIGH},
        {"negative", "Headless", 480, -7, QualityMode::LOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Device device;
        device.graphicsDeviceName = c.device;
        device.screenHeight = c.height;
        auto prefs = std::make_unique<engine::MemoryPreferenceStore>();
        // Since -1 means "nothing stored" in this table, -7 is used to test a negative value.
        if (c.stored != -1) prefs->SetInt(profile_keys::kGraphicsQuality, c.stored);
        // The store holds at most the quality key and no profile, so the choice has to count on a
        // first start too.
        App app(std::move(prefs), device);
        EXPECT_EQ(app.Boot().quality, c.expected);
    }
}
