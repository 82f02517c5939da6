// Run recordings: a run recorded while it is driven replays bit for bit from
// a fresh start (the same statistics, the same final place of every car),
// whatever drove it and however many runs came before it in the process;
// damaged, foreign and newer recordings are refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/X.h"
#include "tests/main/game_process.h"
#include "tests/main/run_outcome.h"
#include "tests/temp_files.h"
#include "main/command_line.h"
#include "main/game_launch.h"
#include "main/replay_player.h"
#include "main/run_recorder.h"
#include "platform/headless/headless_driver.h"
#include "platform/memory_prefs.h"
#include "platform/scene.h"
#include "platform/physics.h"
#include "run/Game.h"
#include "run/GhostCar.h"
#include "run/ReplayRecorder.h"
#include "vehicles/Wehicle.h"

namespace {

// What the run ended with, and the game's next random draw.
struct Outcome : runoutcome::Outcome {
    std::uint64_t random = 0;
};

Outcome OutcomeOf(engine::Scene& scene) {
    Outcome o;
    X* x = X::Instance(scene);
    Game* game = x ? x->GameScript<Game>() : nullptr;
    if (!game) return o;
    static_cast<runoutcome::Outcome&>(o) = runoutcome::OutcomeOf(*game);
    o.random = scene.GetRandom().GetState()[0];
    return o;
}

void ExpectSame(const Outcome& a, const Outcome& b) {
    runoutcome::ExpectSame(a, b);
    EXPECT_EQ(a.random, b.random);
}

// The presses a player makes in one frame of a scripted drive.
struct Press {
    int frame;
    engine::Key key;
};

struct RecordCase {
    const char* name;
    std::vector<std::string> args;
    int runToRecord;            // 1 = the first run of the process
    std::vector<Press> presses; // keys tapped, by frame of the process
    int stopAfterFrames;        // a run still under way is recorded this far
};

// Drives the game as the case says and returns the recording of the chosen
// run with the outcome at its last recorded frame.
std::pair<RunRecording, Outcome> Record(const RecordCase& c) {
    nitro::ParseResult parsed = nitro::ParseCommandLine(c.args);
    EXPECT_EQ(parsed.error, "");
    engine::SceneServices services;
    nitro::ApplyCommandLine(parsed.options, services);
    services.prefs = std::make_unique<engine::MemoryPreferenceStore>();
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    engine::HeadlessDriver driver(scene);
    nitro::BuildGameScene(scene, parsed.options);

    int runsSeen = 0;
    int lastRun = 0;
    for (int frame = 1; frame < 60 * 60 * 20; ++frame) {
        for (const Press& p : c.presses)
            if (p.frame == frame) driver.Input().KeyTap(p.key);
        driver.RunFrame();
        X* x = X::Instance(scene);
        Game* game = x ? x->GameScript<Game>() : nullptr;
        if (!game) continue;
        if (game->Object().InstanceId() != lastRun) {
            lastRun = game->Object().InstanceId();
            ++runsSeen;
        }
        if (runsSeen != c.runToRecord) continue;
        auto* recorder = game->Object().GetComponent<ReplayRecorder>();
        if (!recorder) return {};
        const bool longEnough = c.stopAfterFrames > 0 && recorder->Recording().FrameCount() >= static_cast<std::uint32_t>(c.stopAfterFrames);
        if (recorder->Closed() || longEnough) {
            RunRecording r = recorder->Recording();
            const Outcome o = OutcomeOf(scene);
            r.distance = o.distance;
            r.duration = o.duration;
            r.overtakes = o.overtakes;
            r.racePlace = o.stats.racePlace;
            return {r, o};
        }
    }
    ADD_FAILURE() << "the run to record never ended";
    return {};
}

Outcome Replay(const RunRecording& recording, bool& same, std::string& mismatch) {
    engine::SceneServices services;
    nitro::ApplyRecording(recording, services);
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    engine::HeadlessDriver driver(scene);
    nitro::StartReplay(scene, recording);
    nitro::RunRecorder figures(scene, nullptr);
    same = nitro::PlayRecordedFrames(scene, driver, figures, recording, mismatch);
    return OutcomeOf(scene);
}

}  // namespace

TEST(RunRecording, ReplaysBitForBitFromAFreshStart) {
    using engine::Key;
    const std::vector<RecordCase> cases = {
        {"autopilot, first run", {"--autopilot", "--seed", "5"}, 1, {}, 0},
        // The second run follows a retry in the same process: what the first
        // run left in the physics world and the clock must not matter.
        {"autopilot, second run", {"--autopilot", "--seed", "8"}, 2, {}, 0},
        {"autopilot race", {"--autopilot", "--mode", "race", "--league", "2", "--seed", "2"}, 1, {}, 0},
        {"keys, with a pause and a resume",
         {"--mode", "endless", "--car", "3", "--seed", "11"},
         1,
         {{40, Key::Right}, {80, Key::Right}, {200, Key::Left}, {320, Key::Space}, {400, Key::Escape},
          {460, Key::Escape}, {500, Key::Left}, {520, Key::Left}, {700, Key::Right}},
         1500},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto [recording, recorded] = Record(c);
        ASSERT_GT(recording.FrameCount(), 0u);
        // Through the file format, as a replay from disk reads it.
        std::string error;
        const std::optional<RunRecording> read = RunRecording::Parse(recording.Serialize(), error);
        ASSERT_TRUE(read) << error;
        bool same = false;
        std::string mismatch;
        const Outcome replayed = Replay(*read, same, mismatch);
        EXPECT_TRUE(same) << mismatch;
        ExpectSame(recorded, replayed);

        // The input is what drives it: without the first lane change the run
        // is another one.
        if (!read->input.empty()) {
            RunRecording changed = *read;
            changed.input.erase(changed.input.begin());
            const Outcome other = Replay(changed, same, mismatch);
            EXPECT_FALSE(same);
            EXPECT_NE(other.distance + static_cast<float>(other.overtakes), recorded.distance + static_cast<float>(recorded.overtakes));
        }
    }
}

// A recording kept by an earlier build of the same format (a keyed endless
// run with lane changes and a nitro burst) still replays to the outcome it
// wrote down.
TEST(RunRecording, AnEarlierBuildsRecordingStillReplays) {
    std::string error;
    const std::optional<RunRecording> r =
        ReplayRecorder::Load(std::string(NITRO_TEST_DATA_DIR) + "/endless_keys_format1.nlrun", error);
    ASSERT_TRUE(r) << error;
    EXPECT_FALSE(r->input.empty());
    bool same = false;
    std::string mismatch;
    Replay(*r, same, mismatch);
    EXPECT_TRUE(same) << mismatch;
}

TEST(RunRecording, DamagedForeignAndNewerFilesAreRefused) {
    RunRecording good;
    good.AddFrameTime(1.0 / 60);
    good.AddFrameTime(1.0 / 60);
    good.input.push_back({2, {}});
    good.input.back().state.pressed[static_cast<std::size_t>(engine::Key::Left)] = true;
    const std::string text = good.Serialize();
    std::string error;
    ASSERT_TRUE(RunRecording::Parse(text, error)) << error;

    auto withLine = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        // Re-signed, so that only the changed meaning is judged.
        const std::size_t sum = t.rfind("checksum ");
        return t.substr(0, sum) + "checksum " + [&] {
            std::uint64_t h = 0xcbf29ce484222325ull;
            for (unsigned char ch : t.substr(0, sum)) {
                h ^= ch;
                h *= 0x100000001b3ull;
            }
            char buf[17];
            std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
            return std::string(buf);
        }() + "\n";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    std::string flipped = text;
    flipped[flipped.find("league 1") + 7] = '3';
    const std::vector<Case> cases = {
        {"empty", "", "not a run recording"},
        {"another kind of file", "<?xml version=\"1.0\"?><stringresources/>", "not a run recording"},
        {"one byte changed", flipped, "damaged"},
        {"cut short", text.substr(0, text.size() / 2), "not a run recording"},
        {"a newer format", withLine("nitrolanes-run-recording 1", "nitrolanes-run-recording 9"), "format 9"},
        {"a league out of range", withLine("league 1", "league 7"), "\"league\""},
        {"input past the last frame", withLine("input 2 ", "input 9 "), "past its last frame"},
        {"no frames", withLine("frames 2 ", "frames 0 "), "\"frames\""},
        {"a number that is not one", withLine("car 0", "car 1e400"), "\"car\""},
        {"a non-finite time", withLine("frames 2 0x1.1111111111111p-6", "frames 2 inf"), "\"frames\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(RunRecording::Parse(c.text, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A line a newer build added within the same format is passed over.
    EXPECT_TRUE(RunRecording::Parse(withLine("screen ", "ghost-color 1 2 3\nscreen "), error)) << error;
}

// The program replays a good recording to status 0 with its figures, and
// refuses a damaged one with a message and status 2.
TEST(RunRecording, TheProgramReplaysAFileOrSaysWhyNot) {
    testfiles::TempDir dir("replay");
    const std::string good = std::string(NITRO_TEST_DATA_DIR) + "/endless_keys_format1.nlrun";
    const gametest::Result played = gametest::RunCommand(
        gametest::GameProgram().string() + " --headless --replay '" + good + "' --stats-json -", dir.Path() / "err.txt");
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find("\"runs\""), std::string::npos) << played.out;

    std::string damaged = testfiles::ReadBytes(good);
    damaged[damaged.find("car 2") + 4] = '5';
    testfiles::WriteBytes(dir.Path() / "damaged.nlrun", damaged);
    const gametest::Result refused = gametest::RunCommand(
        gametest::GameProgram().string() + " --headless --replay '" + (dir.Path() / "damaged.nlrun").string() + "'",
        dir.Path() / "err2.txt");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("damaged"), std::string::npos) << refused.err;
    const gametest::Result missing = gametest::RunCommand(
        gametest::GameProgram().string() + " --headless --replay '" + (dir.Path() / "none.nlrun").string() + "'",
        dir.Path() / "err3.txt");
    EXPECT_EQ(missing.status, 2);
}

namespace {

// A headless race of the autopilot whose best runs are kept in `folder`
// (empty: none kept), played until it ends; the ghost, if one drove, is
// reported with where it got to.
struct RaceResult {
    Outcome outcome;
    bool ghostShown = false;
    bool ghostHasBody = false;
    float ghostZ = 0;
    float ghostOpacityAtStart = -1;  // on the first frame it showed
    float ghostOpacityMost = 0;
};

RaceResult DriveRace(const std::filesystem::path& folder, int seed) {
    nitro::ParseResult parsed =
        nitro::ParseCommandLine({"--autopilot", "--mode", "race", "--league", "1", "--seed", std::to_string(seed)});
    engine::SceneServices services;
    nitro::ApplyCommandLine(parsed.options, services);
    services.device.dataFolder = folder.string();
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    engine::HeadlessDriver driver(scene);
    nitro::BuildGameScene(scene, parsed.options);
    RaceResult result;
    for (int frame = 0; frame < 60 * 60 * 5; ++frame) {
        driver.RunFrame();
        Game* game = X::Instance(scene)->GameScript<Game>();
        if (!game) break;
        if (auto* ghost = game->Object().GetComponentInChildren<GhostCar>()) {
            if (!result.ghostShown) result.ghostOpacityAtStart = ghost->Opacity();
            result.ghostOpacityMost = std::max(result.ghostOpacityMost, ghost->Opacity());
            result.ghostShown = true;
            result.ghostZ = ghost->GetTransform().Position().z;
            std::vector<engine::BoxCollider*> colliders;
            ghost->Object().GetComponentsInChildren(colliders, true);
            std::vector<engine::RigidBody*> bodies;
            ghost->Object().GetComponentsInChildren(bodies, true);
            result.ghostHasBody = !colliders.empty() || !bodies.empty();
        }
        if (auto* recorder = game->Object().GetComponent<ReplayRecorder>(); recorder && recorder->Closed()) {
            result.outcome = OutcomeOf(scene);
            return result;
        }
    }
    ADD_FAILURE() << "the race never ended";
    return result;
}

}  // namespace

// The ghost fades out where it overlaps the player's car and shows whole
// where the two stand clear: beside it in the next lane, or a car length
// ahead or behind.
TEST(RunRecording, TheGhostFadesOnlyWhereItOverlapsThePlayersCar) {
    struct Case {
        const char* where;
        engine::Vec3 ghost;
        float least, most;
    };
    const engine::Vec3 player{0, 0, 100};
    const Case cases[] = {
        {"on the same spot", {0, 0, 100}, 0, 0},
        {"half a car ahead in the same lane", {0, 0, 102.3f}, 0, 0.5f * GhostCar::kOpacity},
        {"in the next lane, side by side", {3.5f, 0, 100}, GhostCar::kOpacity, GhostCar::kOpacity},
        {"two car lengths ahead", {0, 0, 109.2f}, GhostCar::kOpacity, GhostCar::kOpacity},
        {"two car lengths behind", {0, 0, 90.8f}, GhostCar::kOpacity, GhostCar::kOpacity},
        {"a little to the side and behind", {1.2f, 0, 97}, 0.01f, GhostCar::kOpacity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const float opacity = GhostCar::OpacityNear(c.ghost, player);
        EXPECT_GE(opacity, c.least);
        EXPECT_LE(opacity, c.most);
    }
}

// The best finish of a league is kept; the next race of that league shows it
// as a ghost that drives the road and changes nothing in the race.
TEST(RunRecording, TheBestRaceDrivesAlongAsAGhostThatTouchesNothing) {
    testfiles::TempDir folder("ghost");
    const RaceResult first = DriveRace(folder.Path(), 4);
    EXPECT_FALSE(first.ghostShown);
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / "replays" / "league_1.nlrun"));

    const RaceResult withGhost = DriveRace(folder.Path(), 6);
    testfiles::TempDir empty("no-ghost");
    const RaceResult withoutGhost = DriveRace(empty.Path(), 6);
    EXPECT_TRUE(withGhost.ghostShown);
    EXPECT_FALSE(withGhost.ghostHasBody);
    EXPECT_GT(withGhost.ghostZ, 1000.0f);  // it drove with the race
    // Both start on the same spot: no double image over the player's car
    // then, the whole ghost once they part.
    EXPECT_EQ(withGhost.ghostOpacityAtStart, 0.0f);
    EXPECT_FLOAT_EQ(withGhost.ghostOpacityMost, GhostCar::kOpacity);
    EXPECT_FALSE(withoutGhost.ghostShown);
    ExpectSame(withGhost.outcome, withoutGhost.outcome);
}
