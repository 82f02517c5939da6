// Rendered frames of the real run at 1280×720 on the offscreen GL context
// (Mesa's software renderer here): the game's run root from content/ with
// its road segments, roadside, the player's car, 60 traffic cars and the
// heads-up display, at each graphics quality level. The level is chosen at
// boot from the graphics device name, so each case boots with a device name
// that the quality rules map to it. A measured frame is the whole game frame
// (logic, physics, render queue, GL submission) until the rasteriser has
// finished; topping the road up with traffic between frames is not timed.
//
// Also the first rendered frame of a run from nothing: boot, run root,
// shader compilation and every upload.
//
//   render_bench --benchmark_filter=RealRun --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// With NITRO_BENCH_SNAPSHOT=/path/prefix the first measured frame of each
// level is saved as /path/prefix-<level>.png. NITRO_BENCH_LOCATION=0..3
// drives at another location than the garage's (1).
//
// The ui_* counters are the heads-up display's share of the frame drawn just
// before the measured ones (the one NITRO_BENCH_SNAPSHOT saves), from a
// render queue built again from the scene: ui_px_blended and ui_px_opaque
// the screen pixels its triangles cover (each layer counted), ui_draw_calls
// its draws, ui_texture_switches the draws whose texture differs from the
// one before, and ui_triangles its triangles. With NITRO_BENCH_UI_ITEMS set, those 2D items are listed on
// stderr with the pixels each covers.
//
// The tris_* and verts_* counters split the 3D passes of that same frame by
// what is drawn: the cars' bodies at full, far and distant detail, their
// wheels, the blob shadows, blended effects, and everything else (road and
// scenery). With NITRO_BENCH_CAR_SIZES set, the screen height of every car
// drawn is listed
// on stderr, with the mesh level each part was drawn at.
//
// The scene_* counters split the same frame's 3D triangles by what they
// belong to (bench/gl/scene_breakdown.h): road surface, rails, roadside
// scenery, cars, backdrop, other; scene_tris_past_fog those of items beyond the
// haze's end, scene_items_3d the 3D mesh items. With NITRO_BENCH_MESHES set, the
// meshes with the most triangles are listed on stderr.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/X.h"
#include "bench/gl/bench_context.h"
#include "bench/gl/scene_breakdown.h"
#include "bench/run/crowded_run.h"
#include "platform/gl/gl_renderer.h"
#include "platform/heap_counter.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/ui/ui_draw_stats.h"
#include "run/Game.h"
#include "run/Segment.h"
#include "vehicles/Wehicle.h"

namespace {

// CPU seconds of every thread of the process (the rasteriser's threads
// included): the work a frame costs, less sensitive than its wall time to a
// machine that is busy with other things.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Device names the boot's quality rules map to each level.
constexpr const char* kHighDevice = "llvmpipe";
constexpr const char* kLowDevice = "Adreno (TM) 308";
constexpr const char* kLowNoCubeDevice = "Mali-400 MP";

// Triangles of the mesh renderers drawn below an object (active ones only).
std::size_t TrianglesBelow(const engine::SceneObject& object) {
    std::size_t triangles = 0;
    for (const engine::MeshRenderer* r : object.GetComponentsInChildren<engine::MeshRenderer>())
        if (r->IsActiveAndEnabled() && r->mesh) triangles += r->mesh->indices.size() / 3;
    return triangles;
}

// Average triangles per active traffic car and per active road segment.
void CountContent(Game& game, double& perCar, double& perSegment) {
    std::size_t carTriangles = 0, cars = 0, segmentTriangles = 0, segments = 0;
    for (const Wehicle* car : game.trafficPool)
        if (car && car->Object().ActiveInHierarchy()) {
            carTriangles += TrianglesBelow(car->Object());
            ++cars;
        }
    for (const engine::SceneObject* segment : game.poolSegments)
        if (segment && segment->ActiveInHierarchy()) {
            segmentTriangles += TrianglesBelow(*segment);
            ++segments;
        }
    perCar = cars ? static_cast<double>(carTriangles) / static_cast<double>(cars) : 0;
    perSegment = segments ? static_cast<double>(segmentTriangles) / static_cast<double>(segments) : 0;
}

// Lists the 2D items of the queue's orthographic passes, drawing order, with
// the screen pixels each item's triangles cover.
void PrintUIItems(const engine::RenderQueue& queue) {
    for (const engine::CameraPass& pass : queue.Passes()) {
        if (!pass.camera || !pass.camera->orthographic) continue;
        double total = 0;
        for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
            const engine::DrawItem& item = queue.Items()[i];
            if (item.kind != engine::DrawItemKind::Mesh || !item.mesh) continue;
            const engine::Mesh& mesh = *item.mesh;
            const engine::Mat4 toScreen = pass.viewProjection * *item.model;
            double area = 0;
            for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
                engine::Vec2 p[3];
                for (int c = 0; c < 3; ++c) {
                    const engine::Vec3 v = mesh.positions[mesh.indices[k + c]];
                    const engine::Vec4 clip = toScreen * engine::Vec4{v.x, v.y, v.z, 1};
                    p[c] = {clip.x / clip.w * 0.5f * pass.viewport.width, clip.y / clip.w * 0.5f * pass.viewport.height};
                }
                area += 0.5 * std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y));
            }
            total += area;
            const engine::SceneObject& o = item.source->Object();
            std::fprintf(stderr, "%8.0f  order %3d  tex %p  %s/%s\n", area, item.sortingOrder,
                         static_cast<const void*>(item.material->mainTexture.get()),
                         o.Parent() ? o.Parent()->Name().c_str() : "",
                         o.Name().c_str());
        }
        std::fprintf(stderr, "%8.0f  in all\n", total);
    }
}

// Triangles and vertices of one kind of thing drawn.
struct DrawnShare {
    double triangles = 0, vertices = 0;
    void Add(const engine::Mesh& mesh) {
        triangles += static_cast<double>(mesh.indices.size() / 3);
        vertices += static_cast<double>(mesh.positions.size());
    }
};

struct DrawnBreakdown {
    DrawnShare carsNear, carsFar, carsDistant, wheels, shadows, blended, other;
};

// Whether a renderer is a wheel of a car (a wheel or the tyre below a rim).
bool IsWheel(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p; p = p->Parent())
        if (p->Name().rfind("Wheel_", 0) == 0) return true;
    return false;
}

DrawnBreakdown MeasureDrawn(const engine::RenderQueue& queue, bool listCars) {
    DrawnBreakdown b;
    for (const engine::CameraPass& pass : queue.Passes()) {
        if (!pass.camera || pass.camera->orthographic) continue;
        const float focal = static_cast<float>(pass.drawSize.height) /
                            (2 * std::tan(pass.camera->VerticalFieldOfView() * 0.5f * engine::kDegToRad));
        for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
            const engine::DrawItem& item = queue.Items()[i];
            if (item.kind == engine::DrawItemKind::BlobShadow) {
                b.shadows.triangles += 2;
                b.shadows.vertices += 4;
                continue;
            }
            if (item.kind != engine::DrawItemKind::Mesh || !item.mesh) continue;
            const auto* r = static_cast<const engine::MeshRenderer*>(item.source);
            const engine::SceneObject& o = r->Object();
            const Wehicle* car = o.GetComponentInParent<Wehicle>();
            if (item.blended) b.blended.Add(*item.mesh);
            else if (!car) b.other.Add(*item.mesh);
            else if (IsWheel(o)) b.wheels.Add(*item.mesh);
            else if (item.mesh == r->farMesh.get()) b.carsFar.Add(*item.mesh);
            else if (item.mesh == r->distantMesh.get()) b.carsDistant.Add(*item.mesh);
            else b.carsNear.Add(*item.mesh);
            if (listCars && car && o.Name() == "body_paint")
                std::fprintf(stderr, "car %-28s %6.1f m %5.1f px tall  %s\n", car->Object().Name().c_str(),
                             item.depth, focal * item.mesh->BoundsMax().y / item.depth,
                             item.mesh == r->farMesh.get()       ? "far"
                             : item.mesh == r->distantMesh.get() ? "distant"
                                                                 : "near");
        }
    }
    return b;
}

void BM_RealRunFrame1280x720(benchmark::State& state, const char* deviceName, const char* level) {
    engine::OffscreenGlContext* context = bench::SharedGlContext();
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    context->MakeCurrent();
    auto renderer = engine::CreateGlRenderer({context->Framebuffer(), false});
    engine::GlRenderer* gl = renderer.get();
    bench::CrowdedRunOptions options;
    options.renderer = std::move(renderer);
    options.screenWidth = bench::kFrameWidth;
    options.screenHeight = bench::kFrameHeight;
    options.graphicsDeviceName = deviceName;
    if (const char* location = std::getenv("NITRO_BENCH_LOCATION")) options.location = std::atoi(location);
    bench::CrowdedRun run(std::move(options));
    // Up to speed, the road full, every upload and buffer grown.
    run.WarmUp();
    context->Finish();
    if (const char* prefix = std::getenv("NITRO_BENCH_SNAPSHOT")) {
        const std::string path = std::string(prefix) + "-" + level + ".png";
        if (!engine::SaveScreenshot(*gl, bench::kFrameWidth, bench::kFrameHeight, path))
            std::fprintf(stderr, "render_bench: could not write %s\n", path.c_str());
    }

    std::uint64_t allocations = 0, frames = 0, carsAlive = 0, drawCalls = 0, triangles = 0;
    double cpuSeconds = 0;
    // The display's share of the frame just drawn: the same moment in every run.
    engine::UIDrawStats ui;
    DrawnBreakdown drawn;
    bench::SceneBreakdown scene;
    {
        engine::RenderQueue uiQueue;
        uiQueue.Build(run.GetScene());
        ui = engine::MeasureUIPasses(uiQueue);
        if (std::getenv("NITRO_BENCH_UI_ITEMS")) PrintUIItems(uiQueue);
        drawn = MeasureDrawn(uiQueue, std::getenv("NITRO_BENCH_CAR_SIZES") != nullptr);
        scene = bench::BreakDownScene(uiQueue, run.GetScene().GetRenderSettings().fogEnd);
        if (std::getenv("NITRO_BENCH_MESHES")) bench::PrintTopMeshes(scene, 40);
    }
    for (auto _ : state) {
        carsAlive += static_cast<std::uint64_t>(run.KeepCrowded());
        const std::uint64_t before = engine::HeapAllocations();
        const double cpuBefore = ProcessCpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        run.Frame();
        context->Finish();
        const auto end = std::chrono::steady_clock::now();
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
        allocations += engine::HeapAllocations() - before;
        drawCalls += gl->LastFrame().drawCalls;
        triangles += gl->LastFrame().triangles;
        ++frames;
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["ui_px_blended"] = ui.blendedPixels;
    state.counters["ui_px_opaque"] = ui.opaquePixels;
    state.counters["ui_draw_calls"] = static_cast<double>(ui.drawCalls);
    state.counters["ui_texture_switches"] = static_cast<double>(ui.textureSwitches);
    state.counters["ui_triangles"] = static_cast<double>(ui.triangles);
    const std::pair<const char*, const DrawnShare*> shares[] = {
        {"cars_near", &drawn.carsNear}, {"cars_far", &drawn.carsFar},  {"cars_distant", &drawn.carsDistant},
        {"wheels", &drawn.wheels},      {"shadows", &drawn.shadows},   {"blended", &drawn.blended},
        {"other", &drawn.other},
    };
    for (const auto& [what, share] : shares) {
        state.counters[std::string("tris_") + what] = share->triangles;
        state.counters[std::string("verts_") + what] = share->vertices;
    }
    state.counters["scene_tris_road"] = scene.road;
    state.counters["scene_tris_rails"] = scene.rails;
    state.counters["scene_tris_scenery"] = scene.scenery;
    state.counters["scene_tris_cars"] = scene.cars;
    state.counters["scene_tris_backdrop"] = scene.backdrop;
    state.counters["scene_tris_other"] = scene.other;
    state.counters["scene_tris_past_fog"] = scene.pastFog;
    state.counters["scene_items_3d"] = scene.items;
    state.counters["cpu_ms_all_threads"] = 1000 * cpuSeconds / n;
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / n;
    state.counters["triangles"] = static_cast<double>(triangles) / n;
    state.counters["traffic_cars"] = static_cast<double>(carsAlive) / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    double perCar = 0, perSegment = 0;
    CountContent(run.GetGame(), perCar, perSegment);
    state.counters["tris_per_car"] = perCar;
    state.counters["tris_per_segment"] = perSegment;
    state.counters["quality"] = static_cast<double>(run.Manager().quality);
    if (!gl->Ready()) state.SkipWithError("the GL renderer is not ready (see the log)");
}
BENCHMARK_CAPTURE(BM_RealRunFrame1280x720, high, kHighDevice, "high")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_RealRunFrame1280x720, low, kLowDevice, "low")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_RealRunFrame1280x720, low_no_cube, kLowNoCubeDevice, "low_no_cube")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// From nothing to the first rendered frame of a run: a new renderer (its
// shaders compile on first use), the boot, the run root and every mesh and
// texture uploaded.
void BM_RealRunFirstRenderedFrame(benchmark::State& state) {
    engine::OffscreenGlContext* context = bench::SharedGlContext();
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    context->MakeCurrent();
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        bench::CrowdedRunOptions options;
        options.renderer = engine::CreateGlRenderer({context->Framebuffer(), false});
        options.trafficCars = 0;
        auto run = std::make_unique<bench::CrowdedRun>(std::move(options));
        context->Finish();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        run.reset();
    }
}
BENCHMARK(BM_RealRunFirstRenderedFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
