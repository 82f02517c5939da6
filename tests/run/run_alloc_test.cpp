// A run under way allocates nothing on the heap: an endless run built from
// the game's content, with traffic spawning, the autopilot changing lanes,
// overtakes showing their score texts and the HUD labels changing, counted
// with the program-wide allocation counter once the run has warmed up.
#include <gtest/gtest.h>

#include <cstdint>

#include "content_run.h"
#include "platform/heap_counter.h"
#include "run/Autopilot.h"

using runtest::RunWorld;
using runtest::WithContent;

namespace {

constexpr int kFramesPerSecond = 60;

TEST(RunAllocations, AnEndlessRunWithTrafficAndTheAutopilotAllocatesNothingPerFrame) {
    RunWorld world(WithContent());
    Game& game = world.Start({.mode = RaceMode::ENDLESS});
    auto* pilot = world.GetScene().CreateObject("Autopilot")->AddComponent<Autopilot>();

    // Warm-up: the road, the traffic pool and the score texts have all been
    // used once by then.
    world.Frames(20 * kFramesPerSecond);
    ASSERT_FALSE(game.IsGameOver()) << "the run should still be on at 20 s";
    const int lanePresses = pilot->lanePresses;
    const int overtakes = game.iOvertakes + game.stats.boostOvertakes;
    const int segments = game.SegmentsGenerated();

    const std::uint64_t before = engine::HeapAllocations();
    world.Frames(12 * kFramesPerSecond);
    const std::uint64_t allocations = engine::HeapAllocations() - before;

    // The stretch was a real stretch of driving, not a quiet one.
    ASSERT_FALSE(game.IsGameOver());
    EXPECT_GT(pilot->lanePresses, lanePresses) << "no lane change in the stretch";
    EXPECT_GT(game.iOvertakes + game.stats.boostOvertakes, overtakes) << "no overtake in the stretch";
    EXPECT_GT(game.SegmentsGenerated(), segments) << "no road laid in the stretch";
    EXPECT_GT(game.ActiveTrafficCount(), 0);
#if defined(__SANITIZE_ADDRESS__)
    // The address-sanitizer build hands every routine and physics block to
    // the heap (to catch a use after release), so only the other builds count.
    (void)allocations;
#else
    EXPECT_EQ(allocations, 0u) << allocations << " heap allocations in " << 12 * kFramesPerSecond << " frames";
#endif
}

}  // namespace
