// Road streaming of the run controller: laying pooled segments one segment
// length apart along +z, and the plan of roadside biomes per segment.
#include <limits>

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "run/Game.h"
#include "run/Segment.h"

void Game::AddSegment() {
    if (poolSegments.empty()) return;
    engine::Scene& scene = GetScene();

    randomSegments.clear();
    for (int i = 0; i < static_cast<int>(poolSegments.size()); ++i)
        if (!poolSegments[i]->ActiveSelf()) randomSegments.push_back(i);

    int chosen = 0;
    if (randomSegments.empty()) {
        // The pool is too small for the road ahead: rather than leave a hole,
        // take the segment farthest behind.
        float lowestZ = std::numeric_limits<float>::max();
        for (int i = 0; i < static_cast<int>(poolSegments.size()); ++i) {
            const float z = poolSegments[i]->GetTransform().Position().z;
            if (z < lowestZ) {
                lowestZ = z;
                chosen = i;
            }
        }
        scene.GetLog().Warning("no free road segment; recycling the one farthest behind");
        poolSegments[chosen]->SetActive(false);
    } else {
        chosen = randomSegments[scene.GetRandom().Range(0, static_cast<int>(randomSegments.size()))];
    }

    GenerateBiomeIfNeeded();

    engine::SceneObject* segment = poolSegments[chosen];
    segment->GetTransform().SetPosition({0, 0, segmentLength * segmentsGenerated});
    segment->SetActive(true);

    // The plan always reaches this far; a plan cut short shows meadows.
    const auto planned = [this](const std::vector<Biome>& plan) {
        return segmentsGenerated < static_cast<int>(plan.size()) ? plan[segmentsGenerated] : Biome::MEADOW;
    };
    if (chosen < static_cast<int>(segmentsScript.size()) && segmentsScript[chosen])
        segmentsScript[chosen]->SetBiome(planned(leftBiome), planned(rightBiome));

    moveZ += segmentLength;
    segmentsGenerated += 1;
}

void Game::GenerateBiomeIfNeeded() {
    engine::Random& random = GetScene().GetRandom();
    // Now and then both sides get one more meadow together, except right
    // after a river.
    if (leftBiome.size() == rightBiome.size() && random.Range(0, 5) == 0 &&
        (leftBiome.empty() || leftBiome.back() != Biome::RIVER)) {
        leftBiome.push_back(Biome::MEADOW);
        rightBiome.push_back(Biome::MEADOW);
        return;
    }
    for (std::vector<Biome>* plan : {&leftBiome, &rightBiome}) {
        if (segmentsGenerated + 1 < static_cast<int>(plan->size())) continue;
        const Biome last = plan->empty() ? Biome::MEADOW : plan->back();
        // Straight onto the plan, which has room, with no list in between.
        AppendNewBiomes(*plan, last);
    }
}

std::vector<Biome> Game::GetNewBiomeList(Biome lastBiome) {
    std::vector<Biome> run;
    AppendNewBiomes(run, lastBiome);
    return run;
}

void Game::AppendNewBiomes(std::vector<Biome>& plan, Biome lastBiome) {
    const int location = App().gameLocation;
    if (location < 0 || location > 3) return;
    // A hill side eases back down before the meadows (not at location 1).
    if (location != 1 && lastBiome == Biome::HILL) plan.push_back(Biome::HILL_TO_MEADOW);
    engine::Random& random = GetScene().GetRandom();
    // meadowLen to 2 × meadowLen - 1 meadows, the longer runs less likely.
    for (int i = 0; i < meadowLen + random.Range(0, meadowLen); ++i) plan.push_back(Biome::MEADOW);
}
