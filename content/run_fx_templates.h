// The run's small effects, built by code: the skid-mark trail and the
// floating score text that the run controller pools, and the overtaking
// trigger volume that the player's car takes along from its first frame.
#pragma once

#include "platform/math.h"
#include "platform/template.h"

namespace engine {
class SceneObject;
}
struct RunTemplates;

namespace run_fx {
// The trigger volume: the player's lane and the lanes either side of it
// (a car two lanes away is not passed closely enough to count), from the
// road to above the roofs; from just behind the car to about three car
// lengths ahead of it. The run tutorial stops the game when a car enters
// it, and the stop eases in over a few frames: the car must enter far
// enough ahead that the player is not already in it by then, and that a
// lane change started at once still clears it.
inline constexpr engine::Vec3 kOvertakeTriggerCenter{0, 0.9f, 4};
inline constexpr engine::Vec3 kOvertakeTriggerSize{7, 2.4f, 13};
}  // namespace run_fx

// One dark streak on the road (a trail with its BreakingSkid).
engine::Template SkidMarkTemplate();
// One floating score text below the 2D camera (a ScoreFade with its text
// and fader), built put away.
engine::Template ScoreFadeTemplate();
// Both of them into the run's templates.
void AddRunEffectTemplates(RunTemplates& templates);
// The object "overtakeCollider" on the run root: a trigger box with the
// OvertakingCollider. The player's car makes it its own child at its first
// frame.
engine::SceneObject* BuildOvertakeTrigger(engine::SceneObject& root);
