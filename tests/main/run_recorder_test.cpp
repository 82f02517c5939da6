// The headless runner's figures: the JSON writer (escapes, plain decimal
// numbers, no NaN), the frame-time histogram's median and 99th percentile,
// and the recorder following chained runs of the autopilot: runs counted
// once each, their statistics added up, the run target, and the JSON it
// writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/X.h"
#include "main/command_line.h"
#include "main/game_launch.h"
#include "main/json_writer.h"
#include "main/run_recorder.h"
#include "platform/headless/headless_driver.h"
#include "platform/memory_prefs.h"
#include "platform/scene.h"
#include "run/Game.h"

namespace {

using nitro::JsonObjectWriter;

TEST(JsonWriter, EscapesTextsAndWritesPlainDecimals) {
    struct TextCase {
        std::string text;
        std::string json;
    };
    const TextCase texts[] = {
        {"clock", "\"clock\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
        {std::string("bell\x07", 5), "\"bell\\u0007\""},
        {"Straße", "\"Straße\""},
    };
    for (const TextCase& c : texts) EXPECT_EQ(JsonObjectWriter::Quote(c.text), c.json) << c.text;

    struct NumberCase {
        double value;
        int decimals;
        const char* json;
    };
    const NumberCase numbers[] = {
        {0, 3, "0"},          {1.5, 3, "1.5"},        {0.1234567, 3, "0.123"}, {-0.0001, 3, "0"},
        {1e21, 1, "1000000000000000000000"},          {2.5e-7, 9, "0.00000025"},
        {-3.25, 2, "-3.25"},  {std::nan(""), 3, "null"}, {std::numeric_limits<double>::infinity(), 3, "null"},
    };
    for (const NumberCase& c : numbers) EXPECT_EQ(JsonObjectWriter::Decimal(c.value, c.decimals), c.json) << c.value;

    JsonObjectWriter nested;
    nested.Int("a", 1);
    JsonObjectWriter json;
    json.Int("frames", 3600).Number("ms", 0.25).Text("end", "clock").Bool("ok", true).Null("none").Raw("n", nested.Finish());
    EXPECT_EQ(json.Finish(), R"({"frames":3600,"ms":0.25,"end":"clock","ok":true,"none":null,"n":{"a":1}})");
    EXPECT_EQ(JsonObjectWriter().Finish(), "{}");
}

TEST(FrameTimes, MedianAndNinetyNinthPercentileFromTheBins) {
    nitro::FrameTimeHistogram times;
    EXPECT_EQ(times.Quantile(0.5), 0);
    // 98 frames of 1 ms, one of 5 ms, one of 400 ms (past the last bin).
    for (int i = 0; i < 98; ++i) times.Add(1.0);
    times.Add(5.0);
    times.Add(400.0);
    EXPECT_EQ(times.Count(), 100);
    const double bin = nitro::FrameTimeHistogram::kBinMilliseconds;
    EXPECT_NEAR(times.Quantile(0.5), 1.0, bin);
    EXPECT_NEAR(times.Quantile(0.99), 5.0, bin);
    EXPECT_DOUBLE_EQ(times.Max(), 400.0);
    // A frame time that is not a number counts as no time at all.
    times.Add(std::nan(""));
    EXPECT_EQ(times.Count(), 101);
}

// The game as the headless program builds it, with the autopilot.
struct Headless {
    explicit Headless(std::vector<std::string> args) : scene(Services(args)), driver(scene) {
        scene.GetLog().SetEcho(false);
        nitro::BuildGameScene(scene, cl);
    }
    engine::SceneServices Services(const std::vector<std::string>& args) {
        cl = nitro::ParseCommandLine(args).options;
        engine::SceneServices services;
        nitro::ApplyCommandLine(cl, services);
        services.prefs = std::make_unique<engine::MemoryPreferenceStore>();
        return services;
    }
    nitro::CommandLine cl;
    engine::Scene scene;
    engine::HeadlessDriver driver;
};

TEST(RunRecorder, FollowsChainedRunsAndStopsAtTheRunTarget) {
    Headless game({"--autopilot", "--mode", "endless", "--seed", "2"});
    nitro::RunRecorder recorder(game.scene, nullptr);
    recorder.SetRunTarget(2);
    recorder.RunFrames(game.driver, 60 * 400);

    // Two endless runs ended on the clock, the second one paid; the first
    // was retried by the autopilot, so a third may just have started.
    EXPECT_TRUE(recorder.RunTargetMet());
    EXPECT_EQ(recorder.RunsEnded(), 2);
    const auto runs = recorder.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[0].id, runs[1].id);
    for (const auto& r : runs) {
        EXPECT_TRUE(r.ended);
        EXPECT_EQ(r.stats.endReason, RunEndReason::Clock);
        EXPECT_TRUE(r.stats.rewardPaid);
        EXPECT_GT(r.distance, 500);
        EXPECT_GT(r.overtakes, 0);
    }
    EXPECT_EQ(recorder.FrameTimes().Count(), static_cast<std::int64_t>(game.scene.GetTime().FrameCount()));
    // Without a counter there is no allocation figure.
    EXPECT_LT(recorder.AllocationsPerDrivingFrame(), 0);

    const std::string json = recorder.Json();
    for (const char* key : {"\"frames\":", "\"sim_seconds\":", "\"distance\":", "\"overtakes\":", "\"checkpoints\":",
                            "\"traffic_contacts\":", "\"police_calls\":", "\"end_reason\":\"clock\"", "\"coins_paid\":",
                            "\"race_place\":0", "\"frame_ms_median\":", "\"frame_ms_p99\":", "\"allocs_per_frame\":null",
                            "\"runs\":2", "\"runs_ended\":2", "\"end_reasons\":{\"clock\":2,"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    const int coins = runs[0].stats.coinsPaid + runs[1].stats.coinsPaid;
    EXPECT_NE(json.find("\"coins_paid\":" + std::to_string(coins) + ","), std::string::npos) << json;
}

TEST(RunRecorder, ARaceReportsItsPlaceAndTheFinish) {
    Headless game({"--autopilot", "--mode", "race", "--league", "1"});
    nitro::RunRecorder recorder(game.scene, nullptr);
    recorder.SetRunTarget(1);
    recorder.RunFrames(game.driver, 60 * 200);
    ASSERT_TRUE(recorder.RunTargetMet());
    const auto runs = recorder.Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().stats.endReason, RunEndReason::Finish);
    const int place = runs.back().stats.racePlace;
    EXPECT_GE(place, 1);
    EXPECT_LE(place, 5);
    const std::string json = recorder.Json();
    EXPECT_NE(json.find("\"end_reason\":\"finish\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"race_place\":" + std::to_string(place)), std::string::npos) << json;
}

}  // namespace
