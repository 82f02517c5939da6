// How the run's camera draws a crowded road for a software renderer: cars
// down the road come from their far meshes (and further on from their
// distant ones), and the ground is drawn after
// everything standing on it, so the depth test spares the road hidden
// under the cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "bench/run/crowded_run.h"
#include "platform/headless/recording_renderer.h"
#include "platform/render.h"
#include "vehicles/Wehicle.h"

namespace {

TEST(RunDrawOrder, FarCarsUseTheirFarMeshesAndTheRoadComesAfterTheCars) {
    auto recorder = std::make_unique<engine::RecordingRenderer>();
    engine::RecordingRenderer* recording = recorder.get();
    bench::CrowdedRunOptions options;
    options.renderer = std::move(recorder);
    bench::CrowdedRun run(std::move(options));
    Game& game = run.GetGame();
    for (int frame = 0; frame < 120; ++frame) {
        run.KeepCrowded();
        run.Frame();
    }
    const engine::RenderQueue& queue = recording->Queue();
    int nearCars = 0, farCars = 0, distantCars = 0, roads = 0;
    int lastCarQueue = -1000, firstRoadQueue = 1000;
    for (const engine::CameraPass& pass : queue.Passes()) {
        if (pass.camera != game.gameCamera) continue;
        for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
            const engine::DrawItem& item = queue.Items()[i];
            if (item.kind != engine::DrawItemKind::Mesh || item.blended) continue;
            const auto* renderer = static_cast<const engine::MeshRenderer*>(item.source);
            const Wehicle* car = renderer->Object().GetComponentInParent<Wehicle>();
            if (car && car->wehicleType == WehicleType::TRAFFIC && renderer->farMesh) {
                // The far mesh is for cars down the road only: beyond where a
                // metre covers farPixelsPerUnit pixels of the view's height;
                // the distant one beyond distantPixelsPerUnit.
                const float focal = static_cast<float>(pass.viewport.height) /
                                    (2 * std::tan(pass.camera->VerticalFieldOfView() * 0.5f * engine::kDegToRad));
                const bool distant = item.depth * renderer->distantPixelsPerUnit > focal;
                const bool far = item.depth * renderer->farPixelsPerUnit > focal;
                ++(distant ? distantCars : far ? farCars : nearCars);
                const engine::Mesh* expected = distant ? renderer->distantMesh.get()
                                               : far   ? renderer->farMesh.get()
                                                       : renderer->mesh.get();
                EXPECT_EQ(item.mesh, expected) << renderer->Object().Name() << " at " << item.depth;
                lastCarQueue = std::max(lastCarQueue, item.renderQueue);
            }
            const std::string& name = renderer->Object().Name();
            if (name == "RoadLeft" || name == "RoadRight") {
                ++roads;
                firstRoadQueue = std::min(firstRoadQueue, item.renderQueue);
            }
        }
        // Batches are drawn queue by queue.
        for (std::uint32_t b = pass.firstBatch + 1; b < pass.firstBatch + pass.batchCount; ++b) {
            const engine::DrawBatch& before = queue.Batches()[b - 1];
            const engine::DrawBatch& after = queue.Batches()[b];
            if (!before.blended && !after.blended) EXPECT_LE(before.renderQueue, after.renderQueue);
        }
    }
    EXPECT_GT(nearCars, 0);
    EXPECT_GT(farCars, 0);
    EXPECT_GT(farCars + distantCars, nearCars) << "most of a crowded road is far away";
    ASSERT_GT(roads, 0);
    EXPECT_LT(lastCarQueue, firstRoadQueue);
}

}  // namespace
