// One headless frame (1/60 s) of a real endless run: the game's content, the
// run controller, road streaming, traffic sensing and steering, physics
// steps and contacts, the heads-up display; no renderer. The road holds 60
// traffic cars (the whole pool), or none for comparison. Only the frame is
// timed: topping the road up between frames is not.
//
//   game_bench --benchmark_filter=RunFrame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   game_bench --benchmark_filter=RenderQueue ...
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/run/crowded_run.h"
#include "platform/heap_counter.h"
#include "platform/recording_renderer.h"

namespace {

void BM_HeadlessRunFrame(benchmark::State& state) {
    bench::CrowdedRunOptions options;
    options.trafficCars = static_cast<int>(state.range(0));
    bench::CrowdedRun run(std::move(options));
    run.WarmUp();

    std::uint64_t allocations = 0, frames = 0, carsAlive = 0;
    for (auto _ : state) {
        carsAlive += static_cast<std::uint64_t>(run.KeepCrowded());
        const std::uint64_t before = engine::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        run.Frame();
        const auto end = std::chrono::steady_clock::now();
        allocations += engine::HeapAllocations() - before;
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["traffic_cars"] = static_cast<double>(carsAlive) / n;
    state.counters["components"] = static_cast<double>(run.GetScene().Components().size());
}
BENCHMARK(BM_HeadlessRunFrame)->ArgName("traffic")->Arg(60)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
