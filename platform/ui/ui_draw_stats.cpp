// The 2D interface's draw statistics: triangle areas on screen per batch.
#include "platform/ui/ui_draw_stats.h"

#include <cmath>

#include "platform/render_queue.h"

namespace engine {

namespace {

// Pixels of the viewport under a world point (x right, y up).
Vec2 ToPixels(const CameraPass& pass, Vec3 world) {
    Vec4 clip = pass.viewProjection * Vec4{world.x, world.y, world.z, 1};
    // Guards the division when w is almost zero. An orthographic projection gives w = 1, so there
    // the division changes nothing.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1.0f;
    // Moves -1..1 to 0..1 and then to pixels: 0.5 on a viewport 1920 wide gives 0.75 × 1920 =
    // 1440.
    return {(clip.x / w * 0.5f + 0.5f) * static_cast<float>(pass.viewport.width),
            (clip.y / w * 0.5f + 0.5f) * static_cast<float>(pass.viewport.height)};
}

// Half the absolute cross product of two edges, so the winding does not matter. Corners (0, 0),
// (4, 0) and (0, 3) give 0.5 × 12 = 6.
double TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return 0.5 * std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
}

// Applies the instance's three matrix rows to a point; the w of each row is the translation.
Vec3 ApplyInstance(const InstanceData& d, Vec3 p) {
    return {d.modelRow0.x * p.x + d.modelRow0.y * p.y + d.modelRow0.z * p.z + d.modelRow0.w,
            d.modelRow1.x * p.x + d.modelRow1.y * p.y + d.modelRow1.z * p.z + d.modelRow1.w,
            d.modelRow2.x * p.x + d.modelRow2.y * p.y + d.modelRow2.z * p.z + d.modelRow2.w};
}

}  // namespace

UIDrawStats& UIDrawStats::operator+=(const UIDrawStats& o) {
    blendedPixels += o.blendedPixels;
    opaquePixels += o.opaquePixels;
    drawCalls += o.drawCalls;
    textureSwitches += o.textureSwitches;
    items += o.items;
    triangles += o.triangles;
    return *this;
}

// Adds up the screen area of every triangle in the pass, by batch. Areas are neither clipped to
// the viewport nor merged where they overlap, so stacked items count repeatedly and the total can
// exceed the viewport's own pixels.
UIDrawStats MeasurePass(const RenderQueue& queue, const CameraPass& pass) {
    UIDrawStats stats;
    stats.items = pass.itemCount;
    const auto batches = queue.Batches();
    const auto vertices = queue.DynamicVertices();
    const auto indices = queue.DynamicIndices();
    const Texture* lastTexture = nullptr;
    bool first = true;
    for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
        const DrawBatch& batch = batches[b];
        const DrawState& state = queue.States()[batch.state];
        double area = 0;
        std::size_t triangles = 0;
        if (batch.kind == BatchKind::Dynamic) {
            // Dynamic vertices go to ToPixels as they are, with no instance transform. The i + 2
            // bound drops an incomplete triangle at the end of the range.
            for (std::uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
                area += TriangleArea(ToPixels(pass, vertices[indices[i]].position),
                                     ToPixels(pass, vertices[indices[i + 1]].position),
                                     ToPixels(pass, vertices[indices[i + 2]].position));
                ++triangles;
            }
        } else if (batch.mesh) {
            const Mesh& mesh = *batch.mesh;
            // The same mesh is measured once per instance, because each instance's matrix can give
            // it a different size on screen.
            for (std::uint32_t k = 0; k < batch.instanceCount; ++k) {
                const InstanceData& d = queue.Instances()[batch.firstInstance + k];
                for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                    area += TriangleArea(ToPixels(pass, ApplyInstance(d, mesh.positions[mesh.indices[i]])),
                                         ToPixels(pass, ApplyInstance(d, mesh.positions[mesh.indices[i + 1]])),
                                         ToPixels(pass, ApplyInstance(d, mesh.positions[mesh.indices[i + 2]])));
                    ++triangles;
                }
            }
        }
        // Skipped before lastTexture is updated, so an empty batch counts neither as a draw call
        // nor as a texture change.
        if (triangles == 0) continue;
        ++stats.drawCalls;
        stats.triangles += triangles;
        (IsBlended(state.role) ? stats.blendedPixels : stats.opaquePixels) += area;
        // Textures A, A, B, A in a row make two switches; the first batch drawn never counts as
        // one.
        if (!first && state.mainTexture != lastTexture) ++stats.textureSwitches;
        lastTexture = state.mainTexture;
        first = false;
    }
    return stats;
}

// Sums the passes with an orthographic camera, and leaves out perspective ones and those without a
// camera. Each pass starts its texture comparison afresh, so a change between two passes is not
// counted.
UIDrawStats MeasureUIPasses(const RenderQueue& queue) {
    UIDrawStats stats;
    for (const CameraPass& pass : queue.Passes())
        if (pass.camera && pass.camera->orthographic) stats += MeasurePass(queue, pass);
    return stats;
}

}  // namespace engine
