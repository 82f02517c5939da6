// Recording renderer: builds the render queue and writes down its draw calls.
#include "platform/headless/recording_renderer.h"

namespace engine {

// Rebuilds the queue from the scene, then flattens its camera passes and their batches into one
// list of draws in drawing order. The list replaces the previous frame's and the queue is kept, so
// the queries below, which read one or the other, answer for the last rendered frame only.
void RecordingRenderer::Render(Scene& scene) {
    queue_.Build(scene);
    draws_.clear();
    const auto passes = queue_.Passes();
    const auto batches = queue_.Batches();
    const auto states = queue_.States();
    for (std::uint32_t p = 0; p < passes.size(); ++p) {
        const CameraPass& pass = passes[p];
        for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
            const DrawBatch& batch = batches[b];
            RecordedDraw d;
            d.pass = p;
            d.kind = batch.kind;
            d.role = states[batch.state].role;
            d.blended = batch.blended;
            d.mesh = batch.mesh;
            d.itemCount = batch.itemCount;
            d.instanceCount = batch.instanceCount;
            // An instanced batch repeats a whole mesh: 36 indices drawn 10 times count 12 * 10 =
            // 120 triangles. Other kinds use the batch's own index count, so 600 indices give 200.
            d.triangleCount = batch.kind == BatchKind::Instanced
                                  ? static_cast<std::uint32_t>(batch.mesh->indices.size() / 3) * batch.instanceCount
                                  : batch.indexCount / 3;
            draws_.push_back(d);
        }
    }
    ++frames_;
}

std::size_t RecordingRenderer::TriangleCount() const {
    std::size_t n = 0;
    for (const RecordedDraw& d : draws_) n += d.triangleCount;
    return n;
}

bool RecordingRenderer::Drew(const Component& source) const {
    for (const DrawItem& item : queue_.Items())
        if (item.source == &source) return true;
    return false;
}

bool RecordingRenderer::Drew(const Camera& camera, const Component& source) const {
    const auto items = queue_.Items();
    for (const CameraPass& pass : queue_.Passes()) {
        // The search goes on after a matching pass without the source, so a camera with several
        // passes is covered.
        if (pass.camera != &camera) continue;
        for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i)
            if (items[i].source == &source) return true;
    }
    return false;
}

std::size_t RecordingRenderer::ItemCount(DrawItemKind kind) const {
    std::size_t n = 0;
    for (const DrawItem& item : queue_.Items())
        if (item.kind == kind) ++n;
    return n;
}

}  // namespace engine
