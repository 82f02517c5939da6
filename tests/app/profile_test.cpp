// The player's profile in the preference store: what a first start writes,
// the full save and its round trip, settings, the delayed save, and a save
// cut short by the end of the process.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ProfileKeys.h"
#include "app/X.h"
#include "app_fixture.h"
#include "tests/kill_child.h"
#include "platform/sqlite/sqlite_prefs.h"

using apptest::App;
using apptest::StoreProbe;

namespace {

// Every key of a full save in the order it is written, spelled out here
// independently of the key helpers.
std::vector<std::string> ExpectedFullSaveKeys() {
    // The total is 809 keys. A car has 4 colours of 4 components and 9 integers, which makes 25,
    // or 300 for 12 cars. The rims grid adds 12 times 10, the four palette grids add 4 times 12
    // times 8, which is 384, and 5 single keys end the list.
    const char* const colorFields[] = {"colorBody", "colorBody2", "colorGlass", "colorRims"};
    const char* const intFields[] = {"rimsSelected",     "palette1Selected", "palette2Selected",
                                     "palette3Selected", "palette4Selected", "owned",
                                     "upgradeSpeed",     "upgradeHandling",  "upgradeNitro"};
    std::vector<std::string> keys;
    // The 12 is written out and not taken from kCarCount, so a changed constant makes the test
    // fail instead of changing the expected keys with it.
    for (int car = 0; car < 12; ++car) {
        const std::string prefix = "playerCars[" + std::to_string(car) + "].";
        for (const char* color : colorFields)
            for (const char* component : {"r", "g", "b", "a"}) keys.push_back(prefix + color + "." + component);
        for (const char* field : intFields) keys.push_back(prefix + field);
    }
    // One row per car, written row by row, with no blank after the comma in the key.
    auto grid = [&](const std::string& name, int columns) {
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < columns; ++column)
                keys.push_back(name + "[" + std::to_string(row) + "," + std::to_string(column) + "]");
    };
    grid("rimsOwned", 10);
    for (int palette = 1; palette <= 4; ++palette) grid("palette" + std::to_string(palette) + "Owned", 8);
    // Coins come near the end, as key 805. A save that stops earlier has not touched them.
    for (const char* single : {"coins", "color1Selected", "color2Selected", "color3Selected", "color4Selected"})
        keys.push_back(single);
    return keys;
}

// A profile in which every field differs from the default one.
void FillDistinctProfile(X& x) {
    for (int car = 0; car < kCarCount; ++car) {
        CarStat& s = x.playerCars[car];
        // Runs from 0 to 11/16, so cars differ in their colours while all components stay between
        // 0 and 1. The largest is 0.6 + 0.34375 for colorBody2.
        const float f = static_cast<float>(car) / 16.0f;
        s.colorBody = engine::Color(0.1f + f, 0.2f, 0.3f, 0.4f);
        s.colorBody2 = engine::Color(0.5f, 0.6f + f / 2, 0.7f, 0.8f);
        s.colorGlass = engine::Color(0.9f, 0.15f, 0.25f + f / 4, 0.35f);
        s.colorRims = engine::Color(0.45f, 0.55f, 0.65f, 0.75f - f / 4);
        // Gives 1 to 10: car 0 has 1, car 9 has 10, and car 10 starts again at 1.
        s.rimsSelected = car % 10 + 1;
        s.palette1Selected = car % 8;
        s.palette2Selected = (car + 1) % 8;
        s.palette3Selected = (car + 2) % 8;
        s.palette4Selected = (car + 3) % 8;
        s.owned = car % 3 != 1;
        s.upgradeSpeed = car;
        s.upgradeHandling = car + 1;
        s.upgradeNitro = car % 4;
        for (int k = 0; k < kRimsSetsPerCar; ++k) x.rimsOwned[car][k] = (car + k) % 3 == 0;
        for (int c = 0; c < kColorsPerPalette; ++c) {
            x.palette1Owned[car][c] = (car + c) % 2 == 0;
            x.palette2Owned[car][c] = (car * c) % 3 == 0;
            // Differs from car to car: car 2 owns colours 2 to 7 here and only colour 5 in palette
            // 4. Swapped palettes, or rows and columns exchanged, would therefore not compare
            // equal.
            x.palette3Owned[car][c] = c >= car % 8;
            x.palette4Owned[car][c] = c == 7 - car % 8;
        }
    }
    x.coins = 98765;
    // Four different values, so a mix-up between the four fields would show.
    x.color1Selected = 1;
    x.color2Selected = 2;
    x.color3Selected = 3;
    x.color4Selected = 4;
}

// A copy of what the full save covers, so it can be compared after the App it came from is gone.
// The best score is left out because the full save does not write it.
struct ProfileSnapshot {
    std::array<CarStat, kCarCount> cars;
    RimsOwnedGrid rims;
    std::array<PaletteOwnedGrid, 4> palettes;
    int coins;
    std::array<int, 4> colorSelected;
    bool operator==(const ProfileSnapshot&) const = default;
};

ProfileSnapshot Snapshot(const X& x) {
    return {x.playerCars,
            x.rimsOwned,
            {x.palette1Owned, x.palette2Owned, x.palette3Owned, x.palette4Owned},
            x.coins,
            {x.color1Selected, x.color2Selected, x.color3Selected, x.color4Selected}};
}

// Wraps a store in a probe and hands the ownership to out. The returned pointer does not own the
// probe and is valid only as long as the store, which usually moves on into an App.
StoreProbe* Probed(std::unique_ptr<engine::PreferenceStore>& out,
                   std::unique_ptr<engine::PreferenceStore> inner = std::make_unique<engine::MemoryPreferenceStore>()) {
    auto probe = std::make_unique<StoreProbe>(std::move(inner));
    // Taken before the move below, which leaves probe empty.
    StoreProbe* raw = probe.get();
    out = std::move(probe);
    return raw;
}

}  // namespace

TEST(ProfileTest, FirstStartStoresTheDefaultProfileSettingsAndLeagueResults) {
    App app;
    X& x = app.Boot();
    engine::PreferenceStore& prefs = app.Prefs();

    EXPECT_EQ(app.CountLogLines("Game not loaded"), 1);
    struct IntKey {
        const char* key;
        int value;
    };
    // Only the first rims set and the first colour of a palette are owned at the start. The value
    // 1 for rimsOwned[0,0] is also what later starts recognise the profile by.
    const IntKey ints[] = {
        {"rimsOwned[0,0]", 1}, {"rimsOwned[0,1]", 0},           {"palette3Owned[5,0]", 1},
        {"palette3Owned[5,1]", 0}, {"playerCars[7].rimsSelected", 1}, {"playerCars[7].owned", 0},
        {"coins", 0},          {"music", 1},                    {"sounds", 1},
        {"swipe", 0},          {"steering", 0},                 {"acc", 1},
        {"league_1", 6},       {"league_2", 6},                 {"league_3", 6},
        {"league_4", 6},
    };
    for (const IntKey& k : ints) {
        EXPECT_TRUE(prefs.HasKey(k.key)) << k.key;
        // The fallback of -1 is none of the expected values, so a missing key cannot pass as a
        // stored 0.
        EXPECT_EQ(prefs.GetInt(k.key, -1), k.value) << k.key;
    }
    struct FloatKey {
        const char* key;
        float value;
    };
    const FloatKey floats[] = {
        {"playerCars[7].colorGlass.a", 0.16015625f}, {"playerCars[0].colorBody.r", 163 / 255.0f},
        {"playerCars[11].colorBody2.b", 191 / 255.0f}, {"playerCars[3].colorRims.g", 1.0f},
        {"league_time_1", 99.0f}, {"league_time_2", 99.0f}, {"league_time_3", 99.0f}, {"league_time_4", 99.0f},
    };
    for (const FloatKey& k : floats) EXPECT_FLOAT_EQ(prefs.GetFloat(k.key, -1), k.value) << k.key;
    // Keys that only later events write.
    for (const char* absent : {"bestScoreEndless", "T_1", "T_2", "LEAGUE_1_WIN"}) EXPECT_FALSE(prefs.HasKey(absent)) << absent;
    // The full save, five settings, eight league results; nothing else.
    EXPECT_EQ(static_cast<engine::MemoryPreferenceStore&>(prefs).Size(), 809u + 5u + 8u);
    EXPECT_EQ(x.coins, 0);
    EXPECT_FALSE(x.playerCars[0].owned);
}

TEST(ProfileTest, FullSaveWritesTheWholeProfileInCatalogueOrderAndNothingElse) {
    std::unique_ptr<engine::PreferenceStore> store;
    StoreProbe* probe = Probed(store);
    App app(std::move(store));
    X& x = app.Boot();
    // These two fields change without belonging to the full save. The key bestScoreEndless or
    // music among the recorded writes would make the comparison below fail.
    x.bestScoreMode0 = 4321;
    x.music = false;
    // Forgets the writes of the boot, which had already saved a first profile.
    probe->ClearRecord();

    x.SaveGame();

    std::vector<std::string> written;
    for (const auto& w : probe->writes) written.push_back(w.key);
    // Compares the order as well as the keys. The count and the set below do not rely on the
    // helper that lists the expected keys.
    EXPECT_EQ(written, ExpectedFullSaveKeys());
    EXPECT_EQ(written.size(), 809u);
    EXPECT_EQ(std::set<std::string>(written.begin(), written.end()).size(), 809u);
    // Colours are floats, everything else integers.
    for (const auto& w : probe->writes) {
        // The dot matters: "playerCars[3].colorBody.r" is a colour component, but "color1Selected"
        // is an integer and has no dot before it.
        const bool isColor = w.key.find(".color") != std::string::npos;
        EXPECT_EQ(std::holds_alternative<float>(w.value), isColor) << w.key;
    }
    EXPECT_EQ(app.CountLogLines("Save Game"), 2);  // the first start's and this one
    EXPECT_EQ(app.CountLogLines("SAVING CAR 11"), 2);
}

TEST(ProfileTest, SavedProfileComesBackWholeAfterARestart) {
    apptest::TempDir dir;
    const auto file = dir.Path() / engine::kProfileFileName;
    engine::Log storeLog;
    storeLog.SetEcho(false);
    ProfileSnapshot saved{};
    {
        // Lives only in this block, so the file is closed before the second App opens it.
        App first(std::make_unique<engine::SqlitePreferenceStore>(file, storeLog));
        X& x = first.Boot();
        FillDistinctProfile(x);
        x.bestScoreMode0 = 777;  // not part of the full save
        x.SaveGame();
        saved = Snapshot(x);
    }
    App second(std::make_unique<engine::SqlitePreferenceStore>(file, storeLog));
    X& x = second.Boot();
    EXPECT_EQ(second.CountLogLines("Game loaded"), 1);
    EXPECT_TRUE(Snapshot(x) == saved);
    // Repeats part of the comparison above so that a failure names the car.
    for (int car = 0; car < kCarCount; ++car) EXPECT_EQ(x.playerCars[car], saved.cars[car]) << "car " << car;
    EXPECT_EQ(x.coins, 98765);
    // The 777 was never stored, so the restarted game begins with no best score.
    EXPECT_EQ(x.bestScoreMode0, 0);
    EXPECT_EQ(storeLog.Count(engine::LogLevel::Error), 0u);
}

TEST(ProfileTest, BestScoreComesOnlyFromItsOwnKey) {
    App app;
    X& x = app.Boot();
    x.bestScoreMode0 = 500;
    x.SaveGame();
    ASSERT_TRUE(x.LoadGame());
    // Loading does not leave the field alone when the key is missing: the 500 in memory becomes 0.
    EXPECT_EQ(x.bestScoreMode0, 0);

    app.Prefs().SetInt("bestScoreEndless", 321);
    ASSERT_TRUE(x.LoadGame());
    EXPECT_EQ(x.bestScoreMode0, 321);
    EXPECT_EQ(app.CountLogLines("bestScoreMode0 321"), 1);
}

TEST(ProfileTest, EmptyStoreHasNoProfileAndOnlyTheMarkerIsRead) {
    std::unique_ptr<engine::PreferenceStore> store;
    StoreProbe* probe = Probed(store);
    App app(std::move(store));
    X& x = app.Boot();
    // Removes the profile that Boot has just created. The record is cleared next so that only the
    // reads of LoadGame remain.
    app.Prefs().DeleteAll();
    probe->ClearRecord();

    // A failed load is not free of effects: it has already emptied the cars in memory, so the
    // caller has to fill in a profile afterwards.
    EXPECT_FALSE(x.LoadGame());
    EXPECT_EQ(probe->reads, std::vector<std::string>{"rimsOwned[0,0]"});
    // The cars were replaced by empty records all the same.
    for (const CarStat& car : x.playerCars) EXPECT_EQ(car, CarStat{});
}

TEST(ProfileTest, MarkerAloneIsAProfileWithZeroValues) {
    // The key's presence makes the profile, not its value, so 0 is loaded like 1.
    for (int marker : {0, 1}) {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store->SetInt("rimsOwned[0,0]", marker);
        // Kept to count the keys after the App has taken the store over.
        engine::MemoryPreferenceStore* raw = store.get();
        App app(std::move(store));
        X& x = app.Boot();

        EXPECT_EQ(app.CountLogLines("Game loaded"), 1) << "marker " << marker;
        EXPECT_EQ(app.CountLogLines("Game not loaded"), 0) << "marker " << marker;
        // A single key means that neither the defaults nor settings nor league results were
        // written.
        EXPECT_EQ(raw->Size(), 1u) << "the boot wrote a profile over a stored one";
        for (const CarStat& car : x.playerCars) EXPECT_EQ(car, CarStat{});
        // The marker is also an ordinary cell of the grid, so its value decides whether car 0 owns
        // its first rims set.
        EXPECT_EQ(x.rimsOwned[0][0], marker == 1);
        EXPECT_FALSE(x.rimsOwned[0][1]);
        EXPECT_FALSE(x.palette1Owned[0][0]);
        EXPECT_EQ(x.coins, 0);
        // Settings absent: everything off, the accelerator on.
        EXPECT_FALSE(x.music);
        EXPECT_FALSE(x.sounds);
        EXPECT_EQ(x.acc, 1);
    }
}

TEST(ProfileTest, SettingsReadBooleansAsExactlyOneAndAlwaysSetTheAccelerator) {
    struct Case {
        const char* key;
        int stored;
        std::function<int(const X&)> field;
        int expected;
    };
    // Switches are on only for a stored 1, so 2 and -1 are off. Steering is a number and is kept
    // as it is. For acc the stored value has no influence: 0 and 5 both give 1.
    const Case cases[] = {
        {"acc", 0, [](const X& x) { return x.acc; }, 1},
        {"acc", 5, [](const X& x) { return x.acc; }, 1},
        {"swipe", 2, [](const X& x) { return int(x.swipe); }, 0},
        {"swipe", 1, [](const X& x) { return int(x.swipe); }, 1},
        {"music", 2, [](const X& x) { return int(x.music); }, 0},
        {"music", -1, [](const X& x) { return int(x.music); }, 0},
        {"sounds", 1, [](const X& x) { return int(x.sounds); }, 1},
        {"sounds", 0, [](const X& x) { return int(x.sounds); }, 0},
        {"steering", 7, [](const X& x) { return x.steering; }, 7},
    };
    for (const Case& c : cases) {
        App app;
        X& x = app.Boot();
        // Boot leaves acc at 1. Set to 0 first, the field can only be 1 again if LoadSettings sets
        // it.
        x.acc = 0;
        app.Prefs().SetInt(c.key, c.stored);
        x.LoadSettings();
        EXPECT_EQ(c.field(x), c.expected) << c.key << " stored as " << c.stored;
    }
}

TEST(ProfileTest, SettingsSaveWritesTheFiveKeys) {
    App app;
    X& x = app.Boot();
    x.music = false;
    x.sounds = true;
    x.swipe = true;
    x.steering = 3;
    x.SaveSettings();
    EXPECT_EQ(app.Prefs().GetInt("music", -1), 0);
    EXPECT_EQ(app.Prefs().GetInt("sounds", -1), 1);
    EXPECT_EQ(app.Prefs().GetInt("swipe", -1), 1);
    EXPECT_EQ(app.Prefs().GetInt("steering", -1), 3);
    EXPECT_EQ(app.Prefs().GetInt("acc", -1), 1);
}

TEST(ProfileTest, SaveBoolHelpersStoreOneAndZero) {
    App app;
    app.Boot();
    engine::PreferenceStore& prefs = app.Prefs();
    X::SaveSetBool(prefs, "T_2", true);
    EXPECT_EQ(prefs.GetInt("T_2", -1), 1);
    EXPECT_TRUE(X::SaveGetBool(prefs, "T_2"));
    X::SaveSetBool(prefs, "T_2", false);
    EXPECT_EQ(prefs.GetInt("T_2", -1), 0);
    EXPECT_FALSE(X::SaveGetBool(prefs, "T_2"));
    prefs.SetInt("T_2", 2);
    // Any number but 1 reads as false, and a missing key does too.
    EXPECT_FALSE(X::SaveGetBool(prefs, "T_2"));
    EXPECT_FALSE(X::SaveGetBool(prefs, "never written"));
}

namespace {

// Stands in for the garage controller: counts its saving indicator.
class FakeGarage : public engine::Component {
    ENGINE_CLASS(FakeGarage)
public:
    std::vector<bool> savingScreen;
    // Keeps the calls in order, so a test can check their number and their arguments.
    void ToggleSavingScreen(bool on) { savingScreen.push_back(on); }
};

// The class is described under the names "Garage" and "ToggleSavingScreen", not its C++ name. The
// static is built on the first call and shared by the later ones.
const engine::ClassInfo& FakeGarage::StaticClass() {
    static const auto info = engine::DescribeClass<FakeGarage, engine::Component>(
        "Garage", [](auto& c) { c.Operation("ToggleSavingScreen", &FakeGarage::ToggleSavingScreen); });
    return info;
}

}  // namespace

TEST(ProfileTest, OverlappingDelayedSavesEachSaveHalfASecondAfterTheirStart) {
    App app(apptest::ReturningPlayerStore());
    X& x = app.Boot();
    app.Driver().RunSeconds(apptest::kPastLoading);
    auto* garage = app.GetScene().CreateObject("garage stand-in")->AddComponent<FakeGarage>();
    x.garageScript = garage;
    // The count so far, so that only the two delayed saves are measured.
    const int savesBefore = app.CountLogLines("Save Game");

    x.coins = 100;
    x.StartRoutine(x.SaveGameWithDelay());
    EXPECT_EQ(app.CountLogLines("Saving"), 1);
    // Six frames are 0.1 s, so a second has 60 frames and a wait of half a second takes 30.
    app.Driver().RunFrames(6);  // 0.1 s
    x.StartRoutine(x.SaveGameWithDelay());

    std::vector<int> saveFrames;
    // Starts at 7 because six frames have already run, which keeps the numbers relative to the
    // start of the first save.
    for (int frame = 7; frame <= 60; ++frame) {
        app.Driver().RunFrame();
        const int saves = app.CountLogLines("Save Game") - savesBefore;
        // True only in a frame in which another save was logged; that frame is recorded.
        if (saves > static_cast<int>(saveFrames.size())) {
            saveFrames.push_back(frame);
            if (saves == 1) {
                // Each save writes the fields as they are when it runs.
                EXPECT_EQ(app.Prefs().GetInt("coins"), 100);
                // Changed between the two saves. The final 200 then shows that the second save ran
                // in full and was not merged into the first.
                x.coins = 200;
            }
        }
    }
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(saveFrames.size(), 2u);
    EXPECT_NEAR(saveFrames[0], 30, 1);
    // The second save began six frames after the first and ends six frames after it, so a new
    // request neither restarts nor shortens a wait that is already running.
    EXPECT_EQ(saveFrames[1] - saveFrames[0], 6);
    EXPECT_EQ(app.Prefs().GetInt("coins"), 200);
    // The routine switches the indicator off once per save and does not switch it on.
    EXPECT_EQ(garage->savingScreen, (std::vector<bool>{false, false}));
}

TEST(ProfileTest, DelayedSaveWaitsScaledTime) {
    App app(apptest::ReturningPlayerStore());
    X& x = app.Boot();
    const int savesBefore = app.CountLogLines("Save Game");
    X::SetTimeScale(app.GetScene(), 0);
    x.StartRoutine(x.SaveGameWithDelay());
    // Two seconds of frames are four times the delay, but at time scale 0 none of it counts.
    app.Driver().RunSeconds(2);
    EXPECT_EQ(app.CountLogLines("Save Game"), savesBefore);
    X::ResetTimeScale(app.GetScene());
    // Slightly more than the half second. The whole wait still lies ahead, because no scaled time
    // passed while the game was stopped.
    app.Driver().RunSeconds(0.55);
    EXPECT_EQ(app.CountLogLines("Save Game"), savesBefore + 1);
}

// ---- A save cut short ----

namespace {

constexpr std::size_t kWritesBeforeKill = 400;  // about half of a full save

}  // namespace

TEST(ProfileTest, SaveKilledHalfwayLeavesThePreviousProfileWhole) {
    apptest::TempDir dir;
    const auto file = dir.Path() / engine::kProfileFileName;
    engine::Log storeLog;
    storeLog.SetEcho(false);

    // The profile on disk before the interrupted save, key by key.
    std::vector<StoreProbe::Write> before;
    {
        std::unique_ptr<engine::PreferenceStore> store;
        StoreProbe* probe = Probed(store, std::make_unique<engine::SqlitePreferenceStore>(file, storeLog));
        App app(std::move(store));
        X& x = app.Boot();
        // A first start has 0 coins and owns no car, so these two values can only come from the
        // save below.
        x.coins = 1234;
        x.playerCars[2].owned = true;
        probe->ClearRecord();
        x.SaveGame();
        // Copied inside the block, because the probe is destroyed together with the App.
        before = probe->writes;
    }  // closed before the fork: a connection must not be shared with the child
    ASSERT_EQ(before.size(), 809u);

    // The body runs in a child process, and calling reached marks the point at which it is to be
    // killed. No destructor or closing code of the child gets to tidy up the store.
    testkill::RunChildAndKillIt([&](const std::function<void()>& reached) {
        engine::Log quiet;
        quiet.SetEcho(false);
        std::unique_ptr<engine::PreferenceStore> store;
        StoreProbe* probe = Probed(store, std::make_unique<engine::SqlitePreferenceStore>(file, quiet));
        App app(std::move(store));
        X& x = app.Boot();
        // Every car changes, so the first half of the save holds new values.
        FillDistinctProfile(x);
        // FillDistinctProfile makes car 2 owned, just as the stored profile has it. Flipped, it is
        // not owned, so the check of that key at the end can tell the old value from the new one.
        for (CarStat& car : x.playerCars) car.owned = !car.owned;
        // Restarts the count after the boot. Write 400 then falls in the rims grid: 300 keys of
        // the cars and 100 of the 120 rims keys are through, while the coins are not.
        probe->ClearRecord();
        probe->onWrite = [&](std::size_t writes) {
            if (writes == kWritesBeforeKill) reached();
        };
        x.SaveGame();
    });

    // Shows what a new connection finds on disk. SQLite discards a transaction that was never
    // committed, so the full save has to be a single transaction for the old values to be here.
    engine::SqlitePreferenceStore reopened(file, storeLog);
    int changed = 0;
    for (const auto& w : before) {
        // A recorded value is either an int or a float, and the key is read back as the same type.
        // The fallback of -999 is not a stored value, so a lost key counts as changed too.
        if (const int* i = std::get_if<int>(&w.value)) {
            if (reopened.GetInt(w.key, -999) != *i) ++changed;
        } else if (reopened.GetFloat(w.key, -999.0f) != std::get<float>(w.value)) {
            ++changed;
        }
    }
    EXPECT_EQ(changed, 0) << "keys of the interrupted save reached the store";
    EXPECT_EQ(reopened.GetInt("coins", -1), 1234);
    EXPECT_EQ(reopened.GetInt("playerCars[2].owned", -1), 1);
    // League results are not part of the full save; this one dates from the first start.
    EXPECT_EQ(reopened.GetInt("league_3", -1), 6);
    EXPECT_EQ(storeLog.Count(engine::LogLevel::Error), 0u);
}

// Killed after the full save of a first start but before its league results.
TEST(ProfileTest, FirstStartKilledBeforeItsLeagueResultsLeavesNoProfileBehind) {
    // The kill falls among the five settings, after the profile marker has been written. Profile,
    // settings and league results of a first start must therefore be committed together. With the
    // marker alone on disk the next start would load that profile and never write the league
    // results.
    constexpr std::size_t kWritesOfFullSaveAndTwoSettings = 809 + 2;
    apptest::TempDir dir;
    const auto file = dir.Path() / engine::kProfileFileName;
    engine::Log storeLog;
    storeLog.SetEcho(false);

    testkill::RunChildAndKillIt([&](const std::function<void()>& reached) {
        engine::Log quiet;
        quiet.SetEcho(false);
        std::unique_ptr<engine::PreferenceStore> store;
        StoreProbe* probe = Probed(store, std::make_unique<engine::SqlitePreferenceStore>(file, quiet));
        // Set before Boot, because the writes to be counted are those of the boot itself.
        probe->onWrite = [&](std::size_t writes) {
            if (writes == kWritesOfFullSaveAndTwoSettings) reached();
        };
        App app(std::move(store));
        app.Boot();
    });

    {
        // Closed at the end of this block, before the App below opens the same file.
        engine::SqlitePreferenceStore reopened(file, storeLog);
        EXPECT_FALSE(reopened.HasKey("rimsOwned[0,0]"));
        EXPECT_FALSE(reopened.HasKey("playerCars[0].colorBody.r"));
    }
    // The next start therefore creates the profile with its league results.
    App app(std::make_unique<engine::SqlitePreferenceStore>(file, storeLog));
    app.Boot();
    // The line logged by a first start, so this boot found no profile and made a new one.
    EXPECT_EQ(app.CountLogLines("Game not loaded"), 1);
    EXPECT_EQ(app.Prefs().GetInt("league_1", -1), 6);
    EXPECT_FLOAT_EQ(app.Prefs().GetFloat("league_time_4", -1), 99.0f);
    EXPECT_EQ(storeLog.Count(engine::LogLevel::Error), 0u);
}
