// The settings windows as the game's templates author them: the run's pause
// window (mode badge, music and sound switches, garage and continue
// buttons), centred and scaled with the screen, and the garage's settings
// panel (the two switches on a sliding panel).
#pragma once

#include <string_view>

class Game;

namespace engine {
class SceneObject;
}

// Builds the pause window below `parent` (the screen's centre anchor),
// drawing from `depth` up, inactive; returns the window, which the run
// controller opens. The continue and garage buttons are
// run_names::kContinueButton and kPauseGarageButton.
engine::SceneObject* BuildPauseWindow(engine::SceneObject& parent, Game& game, int depth);

// Builds the garage's settings panel below `parent`, active, drawing from
// `depth` up; returns the panel object (with its SettingsGarage). The
// garage places it and sets where it slides to.
engine::SceneObject* BuildGarageSettingsPanel(engine::SceneObject& parent, int depth);

namespace settings_names {
inline constexpr std::string_view kPauseFit = "PauseWindowFit";  // scales the pause window
inline constexpr std::string_view kModeIcon = "ModeIcon";
inline constexpr std::string_view kMusicToggle = "MusicToggle";
inline constexpr std::string_view kSoundToggle = "SoundToggle";
inline constexpr std::string_view kGarageSettingsPanel = "SettingsPanel";
}  // namespace settings_names
