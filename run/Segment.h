// Segment: one pooled piece of road, 32 units long, with its roadside
// scenery. The run controller lays it ahead of the camera; it switches
// itself off once the camera has passed it by a segment length.
#pragma once

#include "platform/component.h"
#include "run/Biome.h"

namespace engine {
class SceneObject;
}
class Game;

class Segment : public engine::Component {
    ENGINE_CLASS(Segment)
public:
    // The run controller; set when the pool is built (found among the
    // parents otherwise).
    Game* game = nullptr;

    // Road pieces (authored).
    engine::SceneObject* objRoadLeft = nullptr;
    engine::SceneObject* objRoadRight = nullptr;
    engine::SceneObject* objRoadCrossingLeft = nullptr;
    engine::SceneObject* objRoadCrossingRight = nullptr;
    // Roadside scenery per biome and side (authored).
    engine::SceneObject* objHillLeft = nullptr;
    engine::SceneObject* objHillRight = nullptr;
    engine::SceneObject* objMeadowLeft = nullptr;
    engine::SceneObject* objMeadowRight = nullptr;
    engine::SceneObject* objMeadowToHillLeft = nullptr;
    engine::SceneObject* objMeadowToHillRight = nullptr;
    engine::SceneObject* objHillToMeadowLeft = nullptr;
    engine::SceneObject* objHillToMeadowRight = nullptr;
    engine::SceneObject* objHouseLeft = nullptr;
    engine::SceneObject* objHouseRight = nullptr;
    engine::SceneObject* objCrossingLeft = nullptr;
    engine::SceneObject* objCrossingRight = nullptr;
    engine::SceneObject* objRiverLeft = nullptr;
    engine::SceneObject* objRiverRight = nullptr;

    // Records the biomes of both sides and shows the meadow pieces.
    void SetBiome(Biome left, Biome right);
    Biome LeftBiome() const { return leftBiome; }
    Biome RightBiome() const { return rightBiome; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    Biome leftBiome = Biome::MEADOW;
    Biome rightBiome = Biome::MEADOW;
};
