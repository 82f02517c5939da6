// One headless frame (1/60 s) of a real endless run: the game's content, the
// run controller, road streaming, traffic sensing and steering, physics
// steps and contacts, the heads-up display; no renderer. The road holds 20,
// 40 or 60 traffic cars (60 is the whole pool), or none for comparison, so
// the cost of one car more shows (the counter "us_per_car" is the frame's
// cost above the empty road's, per car, from the empty road's figure of the
// same sitting). Only the frame is timed: topping the road up between
// frames is not.
//
//   game_bench --benchmark_filter=RunFrame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   game_bench --benchmark_filter=RenderQueue ...
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/run/crowded_run.h"
#include "platform/heap_counter.h"
#include "platform/headless/recording_renderer.h"

namespace {

void BM_HeadlessRunFrame(benchmark::State& state) {
    bench::CrowdedRunOptions options;
    options.trafficCars = static_cast<int>(state.range(0));
    bench::CrowdedRun run(std::move(options));
    run.WarmUp();

    std::uint64_t allocations = 0, frames = 0, carsAlive = 0;
    double totalSeconds = 0;
    for (auto _ : state) {
        carsAlive += static_cast<std::uint64_t>(run.KeepCrowded());
        const std::uint64_t before = engine::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        run.Frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += engine::HeapAllocations() - before;
        ++frames;
        const double seconds = std::chrono::duration<double>(end - start).count();
        totalSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["traffic_cars"] = static_cast<double>(carsAlive) / n;
    state.counters["components"] = static_cast<double>(run.GetScene().Components().size());
    // The empty road runs first (Arg order below), so the cars' share of a
    // frame can be given per car.
    static double emptyRoadSeconds = 0;
    const double seconds = frames ? totalSeconds / n : 0;
    if (state.range(0) == 0) emptyRoadSeconds = seconds;
    if (state.range(0) > 0 && emptyRoadSeconds > 0)
        state.counters["us_per_car"] = (seconds - emptyRoadSeconds) * 1e6 / static_cast<double>(state.range(0));
}
BENCHMARK(BM_HeadlessRunFrame)->ArgName("traffic")->Arg(0)->Arg(20)->Arg(40)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The render queue of the same crowded run (collection, culling, sorting,
// batching of every camera), with the headless recorder; no graphics API.
void BM_RealRunRenderQueue(benchmark::State& state) {
    auto recorder = std::make_unique<engine::RecordingRenderer>();
    engine::RecordingRenderer* rec = recorder.get();
    bench::CrowdedRunOptions options;
    options.renderer = std::move(recorder);
    bench::CrowdedRun run(std::move(options));
    run.WarmUp();
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = engine::HeapAllocations();
        rec->Render(run.GetScene());
        allocations += engine::HeapAllocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["draw_calls"] = static_cast<double>(rec->DrawCallCount());
    state.counters["items"] = static_cast<double>(rec->Queue().Items().size());
}
BENCHMARK(BM_RealRunRenderQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
