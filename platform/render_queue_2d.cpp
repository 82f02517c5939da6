// Render queue: the blended items of a 2D pass regrouped by draw state where
// that cannot change the picture (see render_queue.h).
#include <algorithm>
#include <cmath>

#include "platform/render_queue.h"

namespace engine {

namespace {

// Items moved into one draw: meshes merged on the CPU (as BatchBlended does).
bool Mergeable(const DrawItem& item) {
    return item.kind == DrawItemKind::Mesh && item.mesh &&
           item.mesh->positions.size() <= RenderQueue::kMergeMaxVertices;
}

bool Overlap(const Vec4& a, const Vec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

// How far back an item looks for its draw state: a screen of a few hundred
// items stays cheap to sort out.
constexpr std::size_t kLookBack = 64;

}  // namespace

void RenderQueue::GroupApart2D(const CameraPass& pass, std::size_t first, std::size_t last) {
    if (last - first < 3) return;
    // Each item's box in clip space, grown by a pixel; what has no box of
    // its own (particles, trails) stands in the way of everything.
    const float growX = pass.viewport.width > 0 ? 2.0f / static_cast<float>(pass.viewport.width) : 1.0f;
    const float growY = pass.viewport.height > 0 ? 2.0f / static_cast<float>(pass.viewport.height) : 1.0f;
    screenBoxes_.resize(last - first);
    for (std::size_t i = first; i < last; ++i) {
        const DrawItem& item = items_[i];
        Vec4& box = screenBoxes_[i - first];
        if (!Mergeable(item) || !item.model) {
            box = {-1e30f, -1e30f, 1e30f, 1e30f};
            continue;
        }
        const Mat4 toClip = pass.viewProjection * *item.model;
        const Vec3 lo = item.mesh->BoundsMin(), hi = item.mesh->BoundsMax();
        box = {1e30f, 1e30f, -1e30f, -1e30f};
        for (int corner = 0; corner < 8; ++corner) {
            const Vec4 p = toClip * Vec4{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z, 1};
            const float w = std::fabs(p.w) > 1e-12f ? p.w : 1.0f;
            box.x = std::min(box.x, p.x / w), box.z = std::max(box.z, p.x / w);
            box.y = std::min(box.y, p.y / w), box.w = std::max(box.w, p.y / w);
        }
        box.x -= growX, box.y -= growY, box.z += growX, box.w += growY;
    }
    for (std::size_t i = first + 1; i < last; ++i) {
        const DrawItem& item = items_[i];
        if (!Mergeable(item)) continue;
        const Vec4& box = screenBoxes_[i - first];
        // The last earlier item of the same state, if nothing between covers this one.
        std::size_t target = SIZE_MAX;
        const std::size_t stop = i - first > kLookBack ? i - kLookBack : first;
        for (std::size_t k = i; k-- > stop;) {
            const DrawItem& other = items_[k];
            if (other.renderQueue != item.renderQueue) break;
            if (other.state == item.state && Mergeable(other)) {
                target = k;
                break;
            }
            if (Overlap(screenBoxes_[k - first], box)) break;
        }
        if (target == SIZE_MAX || target + 1 == i) continue;
        const auto at = static_cast<std::ptrdiff_t>(target + 1), from = static_cast<std::ptrdiff_t>(i);
        std::rotate(items_.begin() + at, items_.begin() + from, items_.begin() + from + 1);
        const auto boxAt = at - static_cast<std::ptrdiff_t>(first), boxFrom = from - static_cast<std::ptrdiff_t>(first);
        std::rotate(screenBoxes_.begin() + boxAt, screenBoxes_.begin() + boxFrom, screenBoxes_.begin() + boxFrom + 1);
    }
}

}  // namespace engine
