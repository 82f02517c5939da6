// The run's heads-up display, built by code on the run root's 2D camera:
// distance, clock and checkpoints, race position and progress bar, police
// bar, pause button, turn buttons, speed dial with the nitro and combo
// gauges, the nitro button, the screen borders, and the windows' place.
//
// Every group sits on a screen anchor that scales it with the screen
// (laid out in pixels for a 720-pixel shorter side) and, on a view taller
// than wide, moves the speed dial to the top right and the nitro button
// between the turn buttons, so nothing stands over the car.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
}
class Game;

namespace hud_names {
inline constexpr std::string_view kSpeedometer = "Speedometer";
inline constexpr std::string_view kDistancePanel = "DistancePanel";
inline constexpr std::string_view kCheckpointBadge = "CheckpointBadge";
}  // namespace hud_names

// Builds the display and hands its pieces to the run controller.
void BuildRunHud(engine::SceneObject& camera2D, Game& game);
