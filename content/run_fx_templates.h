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
// (a car two lanes away is not passed closely enough to count), a little
// longer than a car, from the road to above the roofs.
inline constexpr engine::Vec3 kOvertakeTriggerCenter{0, 0.9f, 0};
inline constexpr engine::Vec3 kOvertakeTriggerSize{7, 2.4f, 5};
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
