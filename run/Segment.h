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
    engine::SceneObject* objRoadLeft = nullptr;  // left half of the asphalt
    engine::SceneObject* objRoadRight = nullptr;  // right half of the asphalt
    engine::SceneObject* objRoadCrossingLeft = nullptr;  // crossing layout: where the side road meets the highway, left
    engine::SceneObject* objRoadCrossingRight = nullptr;  // the same on the right
    // Roadside scenery per biome and side (authored).
    engine::SceneObject* objHillLeft = nullptr;  // the far land on the left: one hill, mesa or block, or none
    engine::SceneObject* objHillRight = nullptr;  // the far land on the right
    engine::SceneObject* objMeadowLeft = nullptr;  // the left verge, shown while the segment is on the road
    engine::SceneObject* objMeadowRight = nullptr;  // the right verge
    engine::SceneObject* objMeadowToHillLeft = nullptr;  // rock at the near foot of the left far land
    engine::SceneObject* objMeadowToHillRight = nullptr;  // the same on the right
    engine::SceneObject* objHillToMeadowLeft = nullptr;  // rock at the far foot of the left far land
    engine::SceneObject* objHillToMeadowRight = nullptr;  // the same on the right
    engine::SceneObject* objHouseLeft = nullptr;  // the house of a left biome that has one
    engine::SceneObject* objHouseRight = nullptr;  // the house of a right biome that has one
    engine::SceneObject* objCrossingLeft = nullptr;  // crossing layout: the corner shop and sign, left
    engine::SceneObject* objCrossingRight = nullptr;  // the same on the right
    engine::SceneObject* objRiverLeft = nullptr;  // river layout: the water (or dry bed) on the left
    engine::SceneObject* objRiverRight = nullptr;  // the same on the right

    // Records the biomes of both sides and shows the meadow pieces.
    void SetBiome(Biome left, Biome right);
    Biome LeftBiome() const { return leftBiome; }
    Biome RightBiome() const { return rightBiome; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    Biome leftBiome = Biome::MEADOW;  // biome the run controller gave the left side
    Biome rightBiome = Biome::MEADOW;  // biome of the right side
};
