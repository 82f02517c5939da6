// Rendered frames of the garage at 1280×720 on the offscreen GL context
// (Mesa's software renderer here): the real garage root from content/ with
// its showroom, the car on the turntable, the camera drifting round it, and
// the interface with the stat panel a locked car opens. The loading is run
// before the renderer is attached; a measured frame is the whole game frame
// until the rasteriser has finished.
//
//   render_bench --benchmark_filter=Garage --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// With NITRO_BENCH_SNAPSHOT=/path/prefix the first measured frame is saved
// as /path/prefix-garage.png.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/X.h"
#include "bench/gl/bench_context.h"
#include "content/common_template.h"
#include "platform/gl/gl_renderer.h"
#include "platform/headless/headless_driver.h"
#include "platform/memory_prefs.h"
#include "platform/scene.h"

namespace {

// Forwards the scene's frames to a renderer that the benchmark owns, so it
// can be attached once the loading is over.
class RendererSlot final : public engine::FrameRenderer {
public:
    explicit RendererSlot(engine::FrameRenderer& r) : r_(r) {}
    void Render(engine::Scene& scene) override { r_.Render(scene); }

private:
    engine::FrameRenderer& r_;
};

void BM_GarageFrame1280x720(benchmark::State& state) {
    engine::OffscreenGlContext* context = bench::SharedGlContext();
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    context->MakeCurrent();
    auto renderer = engine::CreateGlRenderer({context->Framebuffer(), false});
    engine::SceneServices services;
    // A returning player (past the guided first run and garage visit): the
    // boot shows the garage.
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    store->SetInt("rimsOwned[0,0]", 1);
    store->SetInt("T_1", 1);
    store->SetInt("T_2", 1);
    services.prefs = std::move(store);
    services.device.screenWidth = bench::kFrameWidth;
    services.device.screenHeight = bench::kFrameHeight;
    services.device.graphicsDeviceName = "llvmpipe";
    engine::Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    engine::HeadlessDriver driver(scene);
    InstantiateStartScene(scene);
    driver.RunSeconds(5.2);
    if (!X::Instance(scene) || !X::Instance(scene)->GarageRoot()) {
        state.SkipWithError("no garage");
        return;
    }
    scene.SetRenderer(std::make_unique<RendererSlot>(*renderer));
    driver.RunFrames(30);  // uploads done, the panels at rest
    context->Finish();
    if (const char* prefix = std::getenv("NITRO_BENCH_SNAPSHOT")) {
        const std::string path = std::string(prefix) + "-garage.png";
        if (!engine::SaveScreenshot(*renderer, bench::kFrameWidth, bench::kFrameHeight, path))
            std::fprintf(stderr, "render_bench: could not write %s\n", path.c_str());
    }
    std::uint64_t drawCalls = 0, triangles = 0, frames = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        driver.RunFrame();
        context->Finish();
        const auto end = std::chrono::steady_clock::now();
        drawCalls += renderer->LastFrame().drawCalls;
        triangles += renderer->LastFrame().triangles;
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
    state.counters["triangles"] = static_cast<double>(triangles) / n;
    scene.SetRenderer(nullptr);
}
BENCHMARK(BM_GarageFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
