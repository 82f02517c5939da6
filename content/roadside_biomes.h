// The roadside biomes of each location: what one side of an open stretch
// shows (a grove, a farm, fields, hills; pines, a cabin yard; mesas, cactus
// flats; city blocks, a park...). Each open layout of a segment builds every
// biome of its location on both sides and shows one per side.
#pragma once

#include <functional>
#include <vector>

#include "content/road_kit.h"

class Segment;

namespace road_kit {

// One side's biome builder: `side` is -1 (left) or +1 (right); x grows
// away from the road as side × x. A biome with a house records it in the
// segment.
using SideBuilder = std::function<void(SceneObject&, const Kit&, float side, Segment&)>;

// The biomes of a kind of location, in the order the layouts list them.
std::vector<SideBuilder> SideBiomes(LocationKind kind);

}  // namespace road_kit
