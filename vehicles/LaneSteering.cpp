// Lane arithmetic: nearest lane centre and the mirrored lane-change profile.
#include "vehicles/LaneSteering.h"

#include <cmath>

// The result is a position in the list, not an x. An empty list gives 0 as well, so a caller that
// indexes with the result needs at least one lane.
int ClosestLane(std::span<const float> laneX, float x) {
    int best = 0;
    float bestDistance = laneX.empty() ? 0 : std::fabs(laneX[0] - x);
    for (int i = 1; i < static_cast<int>(laneX.size()); ++i) {
        const float d = std::fabs(laneX[i] - x);
        // Only a strictly nearer centre replaces the current one.
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

float LaneChangeStep(float x, float vx, float start, float target, float strength, bool& active, float& dir,
                     std::vector<float>& recorded) {
    // Damping comes before the early return, so sideways drift also fades when no lane change
    // runs, and the record holds damped speeds.
    vx *= kLateralDamping;
    if (!active) return vx;
    dir = start > target ? -1.0f : 1.0f;
    const float half = 0.5f * std::fabs(target - start);
    const float travelled = std::fabs(x - start);
    if (travelled < half) {
        recorded.push_back(vx);
        return vx + strength * dir;
    }
    // With strength 0.5 from rest, three pushing steps return 0.5, 0.95 and 1.355 and record 0,
    // 0.45 and 0.855. The replay then returns 0.855, 0.45 and 0.
    if (!recorded.empty()) {
        const float replay = recorded.back();
        recorded.pop_back();
        return replay;
    }
    active = false;
    return 0;
}
