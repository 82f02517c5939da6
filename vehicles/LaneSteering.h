// The arithmetic of lanes and lane changes, kept apart from the physics so
// it can be checked step by step: which lane centre is nearest, and the
// lateral velocity of one physics step of a lane change.
#pragma once

#include <span>
#include <vector>

// Index of the lane centre nearest to x; on a tie the lower index wins.
int ClosestLane(std::span<const float> laneX, float x);

// Lateral damping applied every physics step, lane change or not.
inline constexpr float kLateralDamping = 0.9f;

// One physics step of a lane change from `start` to `target` for a car at x
// moving sideways at vx (before damping); returns the new lateral velocity.
// The first half of the way adds `strength` toward the target every step
// and records the velocity it had; the second half replays the record
// backwards, so the car slows down as it sped up and comes to rest near the
// target. With an empty record the change ends (`active` false, velocity 0).
// `dir` is set to +1 toward greater x, -1 toward smaller x.
float LaneChangeStep(float x, float vx, float start, float target, float strength, bool& active, float& dir,
                     std::vector<float>& recorded);
