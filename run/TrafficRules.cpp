// Traffic spawning rules: distances per mode, interval draws, barrier draws
// and the spawn lane.
#include "run/TrafficRules.h"

#include "platform/random.h"

namespace {
// Free functions that keep no state: the caller holds the base, the interval, the barrier flag and
// the last lane, and passes them in with its random source. An interval is drawn from the current
// base, a due barrier may stretch it, and the base itself shrinks with time.
constexpr float kShrinkPerSecond = 0.5f;
constexpr float kIntervalLow = 0.9f;
constexpr float kIntervalHigh = 1.1f;
constexpr float kBarrierWaitIntervals = 5;
}  // namespace

TrafficDistances TrafficDistancesForMode(RaceMode mode) {
    switch (mode) {
        case RaceMode::ENDLESS:
            return {60, 20};
        case RaceMode::CHASE:
            return {50, 30};
        case RaceMode::RACE:
            return {50, 50};
        case RaceMode::BARRIER_1:
        case RaceMode::BARRIER_2:
            break;
    }
    return {30, 30};
}

float ShrinkTrafficDistance(float addTrafficDistance, float minTrafficDistance, float seconds) {
    // Tested before the step and not clamped after it: from 20.004 with a floor of 20, 1/60 s
    // leads to about 19.996, where it stays.
    if (addTrafficDistance > minTrafficDistance) addTrafficDistance -= kShrinkPerSecond * seconds;
    return addTrafficDistance;
}

float DrawTrafficInterval(engine::Random& random, float addTrafficDistance) {
    return random.Range(kIntervalLow * addTrafficDistance, kIntervalHigh * addTrafficDistance);
}

float SpawnThreshold(float interval, bool barrierDue, RaceMode mode) {
    return barrierDue && mode == RaceMode::BARRIER_1 ? interval * kBarrierWaitIntervals : interval;
}

bool DrawBarrierDue(engine::Random& random, RaceMode mode) {
    // The upper bound is left out: 0 to 9, so one value in ten hits.
    if (mode == RaceMode::BARRIER_1) return random.Range(0, 10) == 0;
    if (mode == RaceMode::BARRIER_2) return random.Range(0, 5) == 0;
    return false;
}

int DrawSpawnLane(engine::Random& random, int laneCount, int lastLane,
                  const std::function<bool(int lane)>& opponentInSpawnZone) {
    int lane = random.Range(0, laneCount);
    // With a single lane there is nothing else to choose.
    while (laneCount > 1 && lane == lastLane && !(opponentInSpawnZone && opponentInSpawnZone(lane)))
        lane = random.Range(0, laneCount);
    return lane;
}
