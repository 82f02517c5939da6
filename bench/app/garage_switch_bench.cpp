// The switch from the garage to a run and back, headless: the garage root
// destroyed and the run root built (its pools, road, car and display), then
// the run root destroyed and the garage root built again (showroom, car
// model, interface). The loading view's wait between them is skipped: each
// measured switch starts the manager's loading and runs its frames, timing
// the frame that destroys the old root and the one that builds the new.
//
//   game_bench --benchmark_filter=GarageSwitch --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/X.h"
#include "content/common_template.h"
#include "platform/headless/headless_driver.h"
#include "platform/memory_prefs.h"
#include "platform/scene.h"

namespace {

// Runs the frames of a switch and times two of them: the first, which
// destroys the old root, and the one that builds the new root; the frames
// of the loading view's wait in between are not counted.
template <class HasRoot>
double TimeTheSwitch(engine::HeadlessDriver& driver, HasRoot hasRoot) {
    double seconds = 0;
    for (int i = 0; i < 1000; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        driver.RunFrame();
        const auto end = std::chrono::steady_clock::now();
        const bool built = hasRoot();
        if (i == 0 || built) seconds += std::chrono::duration<double>(end - begin).count();
        if (built) break;
    }
    return seconds;
}

void BM_GarageSwitch(benchmark::State& state) {
    engine::SceneServices services;
    // A returning player (past the guided first run and garage visit): the
    // boot shows the garage.
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store->SetInt("rimsOwned[0,0]", 1);
    store->SetInt("T_1", 1);
    store->SetInt("T_2", 1);
    services.prefs = std::move(store);
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    engine::HeadlessDriver driver(scene);
    InstantiateStartScene(scene);
    X& x = *X::Instance(scene);
    driver.RunSeconds(5.2);
    for (auto _ : state) {
        x.StartGame();
        double seconds = TimeTheSwitch(driver, [&] { return x.GameRoot() != nullptr; });
        x.StartGarage();
        seconds += TimeTheSwitch(driver, [&] { return x.GarageRoot() != nullptr; });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_GarageSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
