// RoadStreamer: laying pooled segments one segment length apart along +z,
// and the plan of roadside biomes per segment.
#include "run/RoadStreamer.h"

#include <limits>

#include "app/GraphicsQuality.h"
#include "app/X.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "run/Game.h"
#include "run/Segment.h"

namespace {
// Segments of roadside plan made room for at the start: 8192 segments of
// 32 are 262 km, more than an hour of driving at top speed.
constexpr std::size_t kBiomePlanRoom = 8192;
}  // namespace

void RoadStreamer::StartPlan() {
    game_.leftBiome.reserve(kBiomePlanRoom);
    game_.rightBiome.reserve(kBiomePlanRoom);
    game_.leftBiome.push_back(Biome::MEADOW);
    game_.rightBiome.push_back(Biome::MEADOW);
    moveZ_ = 0;
}

void RoadStreamer::CreatePool() {
    engine::Scene& scene = game_.GetScene();
    const int location = game_.App().gameLocation;
    const std::vector<engine::Template>& themes = game_.theme1Segments;
    if (location < 0 || static_cast<std::size_t>(location) >= themes.size() || !themes[location]) return;
    // The cheap levels switch the roadside to its coarse stand-ins nearer.
    const float farScale = RunSceneryFarScale(game_.App().quality);
    // One pool of the location's template, laid out along z.
    for (int i = 0; i < poolSize_; ++i) {
        engine::SceneObject* o = scene.Instantiate(themes[location], {0, 0, game_.segmentLength * i},
                                                   engine::Quat::Identity(), &game_.Object());
        if (farScale != 1)
            for (engine::MeshRenderer* r : o->GetComponentsInChildren<engine::MeshRenderer>(true))
                if (r->farMesh) r->farPixelsPerUnit *= farScale;
        auto* segment = o->GetComponent<Segment>();
        game_.poolSegments.push_back(o);
        game_.segmentsScript.push_back(segment);
        if (segment) {
            segment->game = &game_;
            segment->SetBiome(Biome::HILL, Biome::HILL_TO_MEADOW);
        }
        o->SetActive(false);
    }
    for (int i = 0; i < startingSegments_; ++i) AddSegment();
}

void RoadStreamer::Advance(float step, float cameraZ) {
    moveZ_ -= step;
    if (!game_.poolSegments.empty() &&
        segmentsGenerated_ - startingSegments_ < static_cast<int>(cameraZ / game_.segmentLength))
        AddSegment();
}

void RoadStreamer::AddSegment() {
    std::vector<engine::SceneObject*>& pool = game_.poolSegments;
    if (pool.empty()) return;
    engine::Scene& scene = game_.GetScene();

    std::vector<int>& free = game_.randomSegments;
    free.clear();
    for (int i = 0; i < static_cast<int>(pool.size()); ++i)
        if (!pool[i]->ActiveSelf()) free.push_back(i);

    int chosen = 0;
    if (free.empty()) {
        // The pool is too small for the road ahead: rather than leave a hole,
        // take the segment farthest behind.
        float lowestZ = std::numeric_limits<float>::max();
        for (int i = 0; i < static_cast<int>(pool.size()); ++i) {
            const float z = pool[i]->GetTransform().Position().z;
            if (z < lowestZ) {
                lowestZ = z;
                chosen = i;
            }
        }
        scene.GetLog().Warning("no free road segment; recycling the one farthest behind");
        pool[chosen]->SetActive(false);
    } else {
        chosen = free[scene.GetRandom().Range(0, static_cast<int>(free.size()))];
    }

    GenerateBiomeIfNeeded();

    engine::SceneObject* segment = pool[chosen];
    segment->GetTransform().SetPosition({0, 0, game_.segmentLength * segmentsGenerated_});
    segment->SetActive(true);

    // The plan always reaches this far; a plan cut short shows meadows.
    const auto planned = [this](const std::vector<Biome>& plan) {
        return segmentsGenerated_ < static_cast<int>(plan.size()) ? plan[segmentsGenerated_] : Biome::MEADOW;
    };
    if (chosen < static_cast<int>(game_.segmentsScript.size()) && game_.segmentsScript[chosen])
        game_.segmentsScript[chosen]->SetBiome(planned(game_.leftBiome), planned(game_.rightBiome));

    moveZ_ += game_.segmentLength;
    segmentsGenerated_ += 1;
}

void RoadStreamer::GenerateBiomeIfNeeded() {
    engine::Random& random = game_.GetScene().GetRandom();
    std::vector<Biome>& left = game_.leftBiome;
    std::vector<Biome>& right = game_.rightBiome;
    // Now and then both sides get one more meadow together, except right
    // after a river.
    if (left.size() == right.size() && random.Range(0, 5) == 0 && (left.empty() || left.back() != Biome::RIVER)) {
        left.push_back(Biome::MEADOW);
        right.push_back(Biome::MEADOW);
        return;
    }
    for (std::vector<Biome>* plan : {&left, &right}) {
        if (segmentsGenerated_ + 1 < static_cast<int>(plan->size())) continue;
        const Biome last = plan->empty() ? Biome::MEADOW : plan->back();
        // Straight onto the plan, which has room, with no list in between.
        AppendNewBiomes(*plan, last);
    }
}

void RoadStreamer::AppendNewBiomes(std::vector<Biome>& plan, Biome lastBiome) {
    const int location = game_.App().gameLocation;
    if (location < 0 || location > 3) return;
    // A hill side eases back down before the meadows (not at location 1).
    if (location != 1 && lastBiome == Biome::HILL) plan.push_back(Biome::HILL_TO_MEADOW);
    engine::Random& random = game_.GetScene().GetRandom();
    const int meadowLen = game_.meadowLen;
    // meadowLen to 2 × meadowLen - 1 meadows, the longer runs less likely.
    for (int i = 0; i < meadowLen + random.Range(0, meadowLen); ++i) plan.push_back(Biome::MEADOW);
}
