// Scene: building and destroying a root the size of a run (pools of cars,
// segments and decorations), as a root switch does.
#include <benchmark/benchmark.h>

#include "platform/scene.h"

namespace {

struct Marker : engine::Component {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// A root with `cars` pooled objects of 20 children each, two components per object.
engine::Template RunSizedRoot(int cars) {
    return {"Root", [cars](engine::SceneObject& root) {
                engine::Scene& scene = root.GetScene();
                for (int i = 0; i < cars; ++i) {
                    engine::SceneObject* car = scene.CreateObject("car", &root);
                    car->AddComponent<Marker>();
                    for (int c = 0; c < 20; ++c) scene.CreateObject("part", car)->AddComponent<Marker>();
                }
            }};
}

void BM_SceneBuildAndDestroyRunSizedRoot(benchmark::State& state) {
    engine::Scene scene;
    const engine::Template root = RunSizedRoot(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::SceneObject* r = scene.Instantiate(root);
        scene.RunFrame(1.0 / 60);
        scene.Destroy(r);
        scene.RunFrame(1.0 / 60);
    }
    state.counters["objects"] = static_cast<double>(state.range(0) * 21 + 1);
}
BENCHMARK(BM_SceneBuildAndDestroyRunSizedRoot)->Arg(100)->Arg(250)->Unit(benchmark::kMillisecond);

}  // namespace
