// Rendered frames of a synthetic road on the offscreen GL context (Mesa's
// software renderer here), to watch the renderer on its own: a 1280×720
// frame of a five-lane road with 70 low-poly cars of about 300 triangles
// each, lit, fogged, with blob shadows. The real run's frames are in
// run_render_bench.cpp. Reports the frame time
// (render queue, GL submission and the rasteriser finishing), draw calls,
// triangles and heap allocations per frame. The queue alone is measured
// with the headless recorder.
//
//   render_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// With NITRO_BENCH_SNAPSHOT=/path/frame.png the first frame is saved as PNG.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/gl/bench_context.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/offscreen_context.h"
#include "platform/heap_counter.h"
#include "platform/headless/recording_renderer.h"
#include "platform/render.h"
#include "platform/scene.h"

using namespace engine;

namespace {

constexpr int kWidth = bench::kFrameWidth;
constexpr int kHeight = bench::kFrameHeight;
constexpr int kCars = 70;

// Appends a prism: a side outline (points in z, y) extruded across x from
// xOffset - halfWidth to xOffset + halfWidth, in one colour.
void AddPrism(Mesh& m, std::vector<Vec2> outline, float halfWidth, float xOffset, Color color) {
    // Make the outline clockwise with z to the right and y up: that is how
    // the +x side sees it, and front faces wind clockwise.
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area > 0) std::reverse(outline.begin(), outline.end());
    const auto n = static_cast<std::uint32_t>(outline.size());
    auto add = [&](Vec3 p) {
        m.positions.push_back(p);
        m.colors.push_back(color);
        m.uv0.push_back({p.z * 0.2f, p.y * 0.5f});
        m.uv1.push_back({p.x, p.y});
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    };
    for (int side = 0; side < 2; ++side) {
        const float x = xOffset + (side ? halfWidth : -halfWidth);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (Vec2 p : outline) add({x, p.y, p.x});
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            if (side)
                m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
            else  // the -x side sees the outline mirrored
                m.indices.insert(m.indices.end(), {base, base + i + 1, base + i});
        }
    }
    // The band around the outline, flat shaded (own corners per quad).
    for (std::uint32_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        std::uint32_t q0 = add({xOffset - halfWidth, a.y, a.x});
        std::uint32_t q1 = add({xOffset + halfWidth, a.y, a.x});
        std::uint32_t q2 = add({xOffset + halfWidth, b.y, b.x});
        std::uint32_t q3 = add({xOffset - halfWidth, b.y, b.x});
        m.indices.insert(m.indices.end(), {q0, q2, q1, q0, q3, q2});
    }
}

std::vector<Vec2> Circle(Vec2 centre, float radius, int segments) {
    std::vector<Vec2> out;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

// A low-poly car from side outlines: lower body, cabin, four wheels.
std::shared_ptr<Mesh> MakeCar(int variant) {
    auto m = std::make_shared<Mesh>();
    m->name = "car" + std::to_string(variant);
    const float len = 2.0f + 0.15f * static_cast<float>(variant);
    const Color paint = Color::White();  // tinted by the material colour
    AddPrism(*m, {{-len, 0.3f}, {-len, 0.7f}, {-len + 0.1f, 0.8f}, {-len + 0.4f, 0.86f}, {len - 0.6f, 0.9f},
                  {len - 0.1f, 0.78f}, {len, 0.6f}, {len, 0.3f}, {len - 0.4f, 0.25f}, {-len + 0.4f, 0.25f}},
             0.9f, 0, paint);
    const float cabinBack = -len + 0.6f + 0.1f * static_cast<float>(variant % 2);
    AddPrism(*m, {{cabinBack, 0.85f}, {cabinBack + 0.15f, 1.2f}, {cabinBack + 0.4f, 1.35f}, {0.5f, 1.36f},
                  {0.8f, 1.2f}, {1.2f, 0.88f}},
             0.8f, 0,
             Color(0.75f, 0.8f, 0.9f));
    const Color tyre(0.12f, 0.12f, 0.12f);
    for (float z : {-len + 0.6f, len - 0.7f})
        for (float x : {-0.85f, 0.85f}) AddPrism(*m, Circle({z, 0.33f}, 0.33f, 16), 0.13f, x, tyre);
    m->RecalculateNormals();
    return m;
}

// A 32-long road segment: five lanes of asphalt with dashed markings and
// grass verges, as one mesh with vertex colours.
std::shared_ptr<Mesh> MakeRoadSegment() {
    auto m = std::make_shared<Mesh>();
    m->name = "road";
    auto quad = [&](float x0, float x1, float z0, float z1, float y, Color c) {
        auto base = static_cast<std::uint32_t>(m->positions.size());
        for (Vec3 p : {Vec3{x0, y, z0}, Vec3{x1, y, z0}, Vec3{x1, y, z1}, Vec3{x0, y, z1}}) {
            m->positions.push_back(p);
            m->normals.push_back(Vec3::Up());
            m->colors.push_back(c);
            m->uv0.push_back({p.x * 0.25f, p.z * 0.25f});
        }
        // Clockwise seen from above.
        m->indices.insert(m->indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
    };
    const Color asphalt(0.32f, 0.33f, 0.36f), line(0.95f, 0.95f, 0.9f), grass(0.35f, 0.62f, 0.3f);
    for (float z = 0; z < 32; z += 4) {
        quad(-6.25f, 6.25f, z, z + 4, 0, asphalt);
        quad(-40, -6.25f, z, z + 4, -0.02f, grass);
        quad(6.25f, 40, z, z + 4, -0.02f, grass);
        for (float x : {-3.75f, -1.25f, 1.25f, 3.75f}) quad(x - 0.08f, x + 0.08f, z, z + 2, 0.005f, line);
        for (float x : {-6.0f, 6.0f}) quad(x - 0.1f, x + 0.1f, z, z + 4, 0.005f, line);
    }
    return m;
}

// A vertical gradient strip: sky at the top, horizon, dark ground.
std::shared_ptr<Texture> MakeReflectionStrip() {
    auto t = std::make_shared<Texture>();
    t->name = "reflection_strip";
    t->width = 4;
    t->height = 64;
    for (int y = 0; y < 64; ++y) {
        float f = static_cast<float>(y) / 63.0f;
        Color c = f > 0.5f ? Lerp(Color(0.8f, 0.85f, 0.9f, 0.5f), Color(0.4f, 0.6f, 0.95f, 0.7f), (f - 0.5f) * 2)
                           : Lerp(Color(0.1f, 0.1f, 0.1f, 0.3f), Color(0.5f, 0.5f, 0.5f, 0.4f), f * 2);
        for (int x = 0; x < 4; ++x)
            for (float v : {c.r, c.g, c.b, c.a}) t->rgba.push_back(static_cast<std::uint8_t>(v * 255));
    }
    return t;
}

// The run-like scene: road segments, 70 cars on five lanes, a chase camera.
struct RoadScene {
    std::unique_ptr<Scene> scene;
    SceneObject* camera = nullptr;
    std::vector<SceneObject*> cars;
    std::vector<float> speeds;
    std::vector<SceneObject*> segments;

    explicit RoadScene(std::unique_ptr<FrameRenderer> renderer) {
        SceneServices services;
        services.device.screenWidth = kWidth;
        services.device.screenHeight = kHeight;
        services.renderer = std::move(renderer);
        scene = std::make_unique<Scene>(std::move(services));
        RenderSettings& look = scene->GetRenderSettings();
        look.ambientColor = Color(0.45f, 0.48f, 0.55f);
        look.fog = true;
        look.fogStart = 40;
        look.fogEnd = 150;

        camera = scene->CreateObject("camera");
        camera->GetTransform().SetPosition({0, 3.5f, -10});
        camera->GetTransform().SetEulerAngles({10, 0, 0});
        auto* cam = camera->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->backgroundColor = look.fogColor;

        SceneObject* sun = scene->CreateObject("sun");
        sun->GetTransform().SetEulerAngles({45, -30, 0});
        sun->AddComponent<DirectionalLight>()->intensity = 0.8f;

        auto roadMesh = MakeRoadSegment();
        auto roadMaterial = std::make_shared<Material>();
        for (int s = 0; s < 6; ++s) {
            SceneObject* seg = scene->CreateObject("segment");
            seg->GetTransform().SetPosition({0, 0, -16.0f + 32.0f * static_cast<float>(s)});
            auto* r = seg->AddComponent<MeshRenderer>();
            r->mesh = roadMesh;
            r->SetSharedMaterial(roadMaterial);
            segments.push_back(seg);
        }

        auto strip = MakeReflectionStrip();
        auto paint = std::make_shared<Material>();
        paint->shader = ShaderRole::ReflectiveSpecular;
        paint->mainTexture = strip;
        std::vector<std::shared_ptr<Mesh>> models;
        for (int v = 0; v < 5; ++v) models.push_back(MakeCar(v));
        const Color palette[] = {{0.85f, 0.1f, 0.1f}, {0.1f, 0.35f, 0.85f}, {0.95f, 0.8f, 0.1f},
                                 {0.2f, 0.7f, 0.3f},  {0.9f, 0.9f, 0.9f},   {0.6f, 0.2f, 0.7f},
                                 {0.95f, 0.5f, 0.1f}};
        for (int i = 0; i < kCars; ++i) {
            SceneObject* car = scene->CreateObject("car");
            const float lane = -5.0f + 2.5f * static_cast<float>(i % 5);
            car->GetTransform().SetPosition({lane, 0, 2.0f + 2.2f * static_cast<float>(i)});
            auto* r = car->AddComponent<MeshRenderer>();
            r->mesh = models[static_cast<std::size_t>(i * 7 % 5)];
            r->SetSharedMaterial(paint);
            r->GetMaterial().color = palette[i % 7];
            r->castsBlobShadow = true;
            cars.push_back(car);
            speeds.push_back(8.0f + static_cast<float>(i % 3) * 2);
        }
    }

    // Everything drives forward; the camera follows the first car.
    void Advance(float dt) {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            Transform& t = cars[i]->GetTransform();
            Vec3 p = t.Position();
            p.z += speeds[i] * dt;
            t.SetPosition(p);
            Material& m = cars[i]->GetComponent<MeshRenderer>()->GetMaterial();
            m.mainTextureOffset = {p.x / 5 * -0.06f, -p.z * 0.02f};
        }
        Vec3 c = camera->GetTransform().Position();
        c.z = cars[0]->GetTransform().Position().z - 12;
        camera->GetTransform().SetPosition(c);
        for (SceneObject* seg : segments) {
            Vec3 s = seg->GetTransform().Position();
            if (s.z + 32 < c.z) seg->GetTransform().SetPosition({s.x, s.y, s.z + 32.0f * 6});
        }
    }
};

void RunGlFrames(benchmark::State& state, bool vertexLit) {
    OffscreenGlContext* context = bench::SharedGlContext();
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    context->MakeCurrent();
    auto renderer = CreateGlRenderer({context->Framebuffer(), false});
    GlRenderer* gl = renderer.get();
    RoadScene road(std::move(renderer));
    road.scene->FindComponent<Camera>()->vertexLit = vertexLit;
    // Warm up: shaders, uploads and buffer growth happen here.
    for (int i = 0; i < 5; ++i) {
        road.Advance(1.0f / 60);
        road.scene->RunFrame(1.0 / 60);
    }
    context->Finish();
    if (const char* path = std::getenv("NITRO_BENCH_SNAPSHOT"); path && !vertexLit)
        if (!SaveScreenshot(*gl, kWidth, kHeight, path)) std::fprintf(stderr, "render_bench: could not write %s\n", path);

    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        road.Advance(1.0f / 60);
        const std::uint64_t before = engine::HeapAllocations();
        road.scene->RunFrame(1.0 / 60);
        context->Finish();
        allocations += engine::HeapAllocations() - before;
        ++frames;
    }
    state.counters["draw_calls"] = static_cast<double>(gl->LastFrame().drawCalls);
    state.counters["triangles"] = static_cast<double>(gl->LastFrame().triangles);
    state.counters["items"] = static_cast<double>(gl->LastFrame().items);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (!gl->Ready()) state.SkipWithError("the GL renderer is not ready (see the log)");
}

void BM_GlRunFrame1280x720(benchmark::State& state) { RunGlFrames(state, false); }
void BM_GlRunFrame1280x720VertexLit(benchmark::State& state) { RunGlFrames(state, true); }

// The render queue alone (collection, culling, sorting, batching), headless.
void BM_RenderQueueRunFrame(benchmark::State& state) {
    auto recorder = std::make_unique<RecordingRenderer>();
    RecordingRenderer* rec = recorder.get();
    RoadScene road(std::move(recorder));
    for (int i = 0; i < 5; ++i) {
        road.Advance(1.0f / 60);
        road.scene->RunFrame(1.0 / 60);
    }
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        road.Advance(1.0f / 60);
        const std::uint64_t before = engine::HeapAllocations();
        rec->Render(*road.scene);
        allocations += engine::HeapAllocations() - before;
        ++frames;
    }
    state.counters["draw_calls"] = static_cast<double>(rec->DrawCallCount());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

}  // namespace

BENCHMARK(BM_GlRunFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GlRunFrame1280x720VertexLit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderQueueRunFrame)->Unit(benchmark::kMicrosecond);
