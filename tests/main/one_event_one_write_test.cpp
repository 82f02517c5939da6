// The real game killed at every write of one event: a run's end (endless and
// race) and a settings change. Each kill must leave the saved profile as it
// was before the event or as it is after it, never a mix of the two (a win
// recorded with its prize never paid, coins paid with the record lost).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/main/game_process.h"
#include "tests/main/kill_at_every_write.h"
#include "tests/temp_files.h"

namespace {

namespace fs = std::filesystem;

struct Key {
    std::string name;
    bool isFloat = false;
};
using Values = std::map<std::string, double>;

Values Read(const fs::path& dataDir, const std::vector<Key>& keys) {
    gametest::StoreReader reader(dataDir);
    reader.log.SetEcho(false);
    Values v;
    for (const Key& k : keys)
        v[k.name] = k.isFloat ? reader.store.GetFloat(k.name, -1) : reader.store.GetInt(k.name, -1);
    return v;
}

std::string Show(const Values& v) {
    std::string out;
    for (const auto& [k, value] : v) out += k + "=" + std::to_string(value) + " ";
    return out;
}

struct EventCase {
    const char* name;
    const char* baseline;  // console lines that make the profile before the event
    const char* args;      // how the game is started for the event
    const char* script;    // the event
    std::vector<Key> keys;  // what the event changes
};

class OneEventOneWrite : public ::testing::TestWithParam<EventCase> {};

TEST_P(OneEventOneWrite, AKillAtAnyWriteLeavesTheProfileBeforeOrAfterTheEvent) {
    const EventCase& c = GetParam();
    if (!fs::exists(gametest::GameProgram())) GTEST_FAIL() << "the game program is not built";
    testfiles::TempDir dir("nl-event");
    const fs::path baseline = dir.Path() / "baseline";
    testfiles::WriteBytes(dir.Path() / "baseline.console", std::string(c.baseline) + "quit\n");
    const gametest::Result made = gametest::RunCommand(
        "'" + gametest::GameProgram().string() + "' --headless --data-dir '" + baseline.string() + "' --script '" +
            (dir.Path() / "baseline.console").string() + "' >/dev/null",
        dir.Path() / "err.txt");
    ASSERT_EQ(made.status, 0) << made.err;
    const Values before = Read(baseline, c.keys);

    std::vector<std::pair<int, Values>> afterKills;
    Values after;
    const gametest::KillSweep sweep = gametest::KillAtEveryWrite(
        baseline, c.args, c.script,
        [&](const fs::path& dataDir, int n) { afterKills.emplace_back(n, Read(dataDir, c.keys)); },
        [&](const fs::path& dataDir) { after = Read(dataDir, c.keys); });
    ASSERT_TRUE(sweep.failure.empty()) << sweep.failure;
    ASSERT_TRUE(sweep.finished);
    // The event changes every key of the table, so a mix would show.
    for (const Key& k : c.keys) ASSERT_NE(before.at(k.name), after.at(k.name)) << k.name << " is not changed";
    EXPECT_GT(sweep.kills, 0);
    for (const auto& [n, values] : afterKills)
        EXPECT_TRUE(values == before || values == after)
            << "killed at write " << n << ": " << Show(values) << "\n  before: " << Show(before)
            << "\n  after:  " << Show(after);
}

INSTANTIATE_TEST_SUITE_P(
    Events, OneEventOneWrite,
    ::testing::Values(
        // Coins for the overtakes and checkpoints, and the best distance.
        EventCase{"EndlessRunEnd", "pref set int coins 100\n", "--headless --autopilot --seed 3",
                  "seconds 25\ncall Game.GameOver\nframes 30\nquit\n",
                  {{"coins"}, {"bestScoreEndless"}}},
        // Place and time of the league, the win flag and the prize.
        EventCase{"RaceRunEnd", "pref set int coins 100\n", "--headless --mode race --league 1 --seed 3",
                  "call Game.GameOver\nframes 30\nquit\n",
                  {{"coins"}, {"league_1"}, {"league_time_1", true}, {"LEAGUE_1_WIN"}}},
        // Music switched off in the pause window: the whole settings record
        // is written (a stored "acc" of 0 becomes 1, a "swipe" of 2 becomes 0).
        EventCase{"SettingsChange", "pref set int acc 0\npref set int swipe 2\n", "--headless --mode endless --seed 3",
                  "frames 5\nkey tap Escape\nframes 2\ncall SettingsScript.MusicClick\nframes 2\nquit\n",
                  {{"music"}, {"acc"}, {"swipe"}}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

}  // namespace
