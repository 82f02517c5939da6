// The rules of traffic spawning that do not need a scene: the spawn
// distances of each mode, how the interval shrinks and is drawn, when a
// barrier becomes due, and the lane draw that avoids the previous lane.
#pragma once

#include <functional>

#include "app/RaceMode.h"

namespace engine {
class Random;
}

// Start of the spawn interval's base and its floor for a run mode.
struct TrafficDistances {
    float start;
    float floor;
};
TrafficDistances TrafficDistancesForMode(RaceMode mode);

// The base after `seconds` more of running: it falls by 0.5 per second
// while it is above the floor (so it may end one step below it).
float ShrinkTrafficDistance(float addTrafficDistance, float minTrafficDistance, float seconds);

// The next spawn interval: uniform between 0.9 and 1.1 times the base.
float DrawTrafficInterval(engine::Random& random, float addTrafficDistance);

// The distance to drive before the next spawn event; a barrier due in the
// first barrier mode comes after five intervals.
float SpawnThreshold(float interval, bool barrierDue, RaceMode mode);

// Whether a spawn event makes a barrier due: one in 10 in the first barrier
// mode, one in 5 in the second, never in the other modes.
bool DrawBarrierDue(engine::Random& random, RaceMode mode);

// A lane from 0 to laneCount - 1 that is not lastLane, unless an opponent
// sits at the spawn point of lastLane (then lastLane may come again).
int DrawSpawnLane(engine::Random& random, int laneCount, int lastLane,
                  const std::function<bool(int lane)>& opponentInSpawnZone);
