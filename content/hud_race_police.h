// The chase and race pieces of the run root, built by code: the two siren
// indicators at the screen's sides, the busted text (the police bar and the
// race progress bar are with the rest of the display, run_hud.h), the
// checkpoint gate across the road, the arches over the start and finish lines, and the siren, pull-over
// and busted sounds.
#pragma once

#include <memory>
#include <string_view>

namespace engine {
struct AudioClip;
class SceneObject;
}  // namespace engine
class Game;

namespace race_police_names {
inline constexpr std::string_view kSirenLeft = "SirenLeft";
inline constexpr std::string_view kSirenRight = "SirenRight";
inline constexpr std::string_view kBustedText = "BustedText";
inline constexpr std::string_view kCheckpointGate = "CheckpointGate";
}  // namespace race_police_names

// Adds the pieces to a run root whose display (`camera2D`) and start and
// finish lines are already built, and hands them to the run controller.
void BuildRacePoliceHud(engine::SceneObject& root, engine::SceneObject& camera2D, Game& game);

