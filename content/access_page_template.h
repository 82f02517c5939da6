// The garage's accessibility page as the garage template authors it: a
// window in the middle of the screen, fitted to it, with a row per setting
// and per action of the run, a reset and a close button. Built inactive;
// the settings panel's button opens it.
#pragma once

#include <string_view>

namespace engine {
class SceneObject;
}

// Builds the page below `parent` (the screen's centre anchor), drawing from
// `depth` up; returns the page object (with its AccessibilityPage).
engine::SceneObject* BuildAccessibilityPage(engine::SceneObject& parent, int depth);

namespace access_names {
inline constexpr std::string_view kPage = "AccessibilityPage";
inline constexpr std::string_view kCalm = "CalmToggle";
inline constexpr std::string_view kColourSafe = "ColourSafeToggle";
inline constexpr std::string_view kCaptions = "CaptionsToggle";
inline constexpr std::string_view kRumble = "RumbleToggle";
inline constexpr std::string_view kScale = "ScaleRow";
inline constexpr std::string_view kGraphics = "GraphicsRow";
inline constexpr std::string_view kControlRows[] = {"TurnLeftRow", "TurnRightRow", "NitroRow", "PauseRow"};
inline constexpr std::string_view kReset = "ResetControls";
inline constexpr std::string_view kClose = "Close";
inline constexpr std::string_view kPrompt = "Prompt";
inline constexpr std::string_view kOpenButton = "AccessibilityButton";  // on the settings panel
}  // namespace access_names
