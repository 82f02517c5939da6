// RoadStreamer: the endless road of a run. It keeps a small pool of road
// segments and lays the next one a segment length further along +z as the
// camera moves on, and plans the roadside biome (meadow, hill, river ...) of
// every segment on both sides before it is laid. The run controller owns it;
// the pool, the plan and the segment length are the controller's fields.
#pragma once

#include <vector>

#include "run/Biome.h"

class Game;

class RoadStreamer {
public:
    explicit RoadStreamer(Game& game) : game_(game) {}

    // The roadside plan starts with a meadow on both sides, with room made
    // for a long drive so that laying the road does not allocate.
    void StartPlan();
    // The segment pool of the run's location, and the first segments laid.
    void CreatePool();
    // The car moved `step` forward this frame and the camera stands at
    // `cameraZ`: at most one segment is laid, once the camera has gone a
    // segment further.
    void Advance(float step, float cameraZ);

    void AddSegment();
    void GenerateBiomeIfNeeded();
    // The same run of biomes, added to the end of a plan.
    void AppendNewBiomes(std::vector<Biome>& plan, Biome lastBiome);

    int SegmentsGenerated() const { return segmentsGenerated_; }
    float MoveZ() const { return moveZ_; }

private:
    Game& game_;                // the run controller that owns this road
    int poolSize_ = 10;         // segments in the pool, count
    int startingSegments_ = 5;  // segments laid at setup, count
    int segmentsGenerated_ = 0;  // segments laid so far; the next goes to z = segment length × this
    float moveZ_ = 0;           // segment lengths laid minus the car's movement, metres
};
