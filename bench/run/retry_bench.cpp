// A retry: the run root that ended is destroyed and a fresh one is built and
// shown for its first frame, as the results screen's retry does once the
// loading view's wait is over (the wait itself is not measured). A second
// form switches from a garage root to a run, the other road into a run.
//
//   game_bench --benchmark_filter=Retry --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/X.h"
#include "content/common_template.h"
#include "main/game_launch.h"
#include "platform/handle.h"
#include "platform/heap_counter.h"
#include "platform/memory_prefs.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {

enum class From { Run, Garage };

void BM_RetryToFirstFrame(benchmark::State& state, From from) {
    engine::SceneServices services;
    services.prefs = std::make_unique<engine::MemoryPreferenceStore>();
    services.device.screenWidth = 1280;
    services.device.screenHeight = 720;
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    InstantiateStartScene(scene);
    X* manager = X::Instance(scene);
    engine::Handle<engine::SceneObject> root;
    auto buildRoot = [&](bool run) -> engine::SceneObject* {
        if (run) return nitro::StartRunNow(*manager, nitro::RunRequest{});
        manager->StopAllRoutines();
        return scene.Instantiate(manager->garage, engine::Vec3{}, engine::Quat::Identity());
    };
    // Two warm-up runs, so the allocator and every per-process cache are warm.
    for (int i = 0; i < 2; ++i) {
        scene.Destroy(root.Get());
        root = buildRoot(true);
        for (int f = 0; f < 30; ++f) scene.RunFrame(1.0 / 60);
    }
    std::uint64_t allocations = 0, retries = 0;
    for (auto _ : state) {
        if (from == From::Garage) {
            state.PauseTiming();
            scene.Destroy(root.Get());
            root = buildRoot(false);
            for (int f = 0; f < 5; ++f) scene.RunFrame(1.0 / 60);
            state.ResumeTiming();
        }
        const std::uint64_t before = engine::HeapAllocations();
        const auto begin = std::chrono::steady_clock::now();
        scene.Destroy(root.Get());
        root = buildRoot(true);
        scene.RunFrame(1.0 / 60);
        const auto end = std::chrono::steady_clock::now();
        allocations += engine::HeapAllocations() - before;
        ++retries;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        // A few frames of the run, as a player sees before the next end.
        state.PauseTiming();
        for (int f = 0; f < 5; ++f) scene.RunFrame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["allocs"] = retries ? static_cast<double>(allocations) / static_cast<double>(retries) : 0;
}
BENCHMARK_CAPTURE(BM_RetryToFirstFrame, run_to_run, From::Run)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RetryToFirstFrame, garage_to_run, From::Garage)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
