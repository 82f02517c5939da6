// Where a run frame's 3D triangles go, from a render queue built from the
// scene: the perspective passes' mesh items sorted into the road surface,
// the guard rails, the roadside scenery (trees, houses, hills...), the cars
// (every Wehicle: the player, traffic, police, opponents), the backdrop on
// the horizon and everything else (effects, lines, shadows). Items are
// counted with the mesh the queue chose (a far mesh where it switched), so
// the figures follow what the renderer is asked to draw. Deterministic for a
// seeded run, so they prove a change on a noisy machine where wall times
// cannot.
#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/scene_object.h"
#include "run/LocationLook.h"
#include "run/Segment.h"
#include "vehicles/Wehicle.h"

namespace bench {

struct SceneBreakdown {
    double road = 0, rails = 0, scenery = 0, cars = 0, backdrop = 0, other = 0;  // triangles
    double items = 0;      // mesh items of the 3D passes
    double pastFog = 0;    // triangles of items whose centre lies beyond the fog's end
    std::map<std::string, double> byMesh;  // triangles by mesh name (for NITRO_BENCH_MESHES)
    // Road, rails and scenery triangles by the item's distance ahead, in
    // bands of kBand metres (for NITRO_BENCH_MESHES).
    static constexpr float kBand = 20;
    double roadsideByDistance[8] = {};
};

inline bool IsRoadSurface(std::string_view name) {
    for (std::string_view prefix : {"road_", "shoulder_", "verge_", "markings"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// The stretch of road behind the start (built beside the sky, no Segment).
inline bool IsLeadIn(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        if (o->Name().rfind("RoadLeadIn", 0) == 0) return true;
    return false;
}

inline SceneBreakdown BreakDownScene(const engine::RenderQueue& queue, float fogEnd) {
    SceneBreakdown b;
    for (const engine::CameraPass& pass : queue.Passes()) {
        if (!pass.camera || pass.camera->orthographic) continue;
        for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
            const engine::DrawItem& item = queue.Items()[i];
            if (item.kind != engine::DrawItemKind::Mesh || !item.mesh) continue;
            const double triangles = static_cast<double>(item.mesh->indices.size() / 3);
            const engine::SceneObject& o = item.source->Object();
            const std::string& name = item.mesh->name;
            ++b.items;
            b.byMesh[name] += triangles;
            if (item.depth > fogEnd) b.pastFog += triangles;
            if (o.GetComponentInParent<Wehicle>()) {
                b.cars += triangles;
                continue;
            }
            if (o.GetComponentInParent<LocationLook>()) {
                b.backdrop += triangles;
                continue;
            }
            if (IsRoadSurface(name)) b.road += triangles;
            else if (name.find("rails") != std::string::npos) b.rails += triangles;
            else if (o.GetComponentInParent<Segment>() || IsLeadIn(o)) b.scenery += triangles;
            else {
                b.other += triangles;
                continue;
            }
            const int band = std::clamp(static_cast<int>(item.depth / SceneBreakdown::kBand), 0, 7);
            b.roadsideByDistance[band] += triangles;
        }
    }
    return b;
}

// The meshes with the most triangles in the frame, on stderr.
inline void PrintTopMeshes(const SceneBreakdown& b, std::size_t count) {
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [name, triangles] : b.byMesh) sorted.emplace_back(triangles, name);
    std::sort(sorted.rbegin(), sorted.rend());
    for (int i = 0; i < 8; ++i)
        std::fprintf(stderr, "roadside %3.0f-%3.0f m: %6.0f triangles\n", i * SceneBreakdown::kBand,
                     (i + 1) * SceneBreakdown::kBand, b.roadsideByDistance[i]);
    for (std::size_t i = 0; i < sorted.size() && i < count; ++i)
        std::fprintf(stderr, "%8.0f  %s\n", sorted[i].first, sorted[i].second.c_str());
}

}  // namespace bench
