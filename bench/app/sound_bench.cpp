// Synthesis time of the game's sounds: each music loop on its own, all five
// at once as the loader makes them at start-up (one thread each), and every
// one-shot sound (made whenever a run is built).
#include <benchmark/benchmark.h>

#include <future>
#include <vector>

#include "content/music_loops.h"
#include "content/sound_effects.h"

static void BM_MusicLoop(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(sound::RenderMusicLoop(index));
    state.SetLabel(sound::MusicLoopName(index));
}
BENCHMARK(BM_MusicLoop)->DenseRange(0, sound::kMusicLoopCount - 1)->Unit(benchmark::kMillisecond);

// Wall time until every loop is ready, made in parallel as at start-up.
static void BM_AllMusicInParallel(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::future<std::shared_ptr<const engine::AudioClip>>> loops;
        for (int i = 0; i < sound::kMusicLoopCount; ++i)
            loops.push_back(std::async(std::launch::async, [i] { return sound::RenderMusicLoop(i); }));
        for (auto& loop : loops) benchmark::DoNotOptimize(loop.get());
    }
}
BENCHMARK(BM_AllMusicInParallel)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_AllEffects(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sound::AllEffects());
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);
