// The tutorial window's authored layout: the dimmed screen, the speech box
// with its text, the confirm button, the key and controller hints below
// the box, and the ring (with a tapping finger) that marks the object the
// player is to press. Laid out in pixels for a screen 720 pixels tall and
// fitted to any screen.
#pragma once

#include <string_view>

#include "platform/template.h"

namespace tutorial_names {
inline constexpr std::string_view kWindow = "TutorialScreen";
inline constexpr std::string_view kConfirmButton = "TutorialConfirm";
inline constexpr std::string_view kSelector = "TutorialSelector";
inline constexpr std::string_view kText = "TutorialText";
inline constexpr std::string_view kBox = "SpeechBox";
}  // namespace tutorial_names

engine::Template TutorialWindowTemplate();
