// SetLocalizedText: fills the text mesh of its object with a localised text
// when it starts, in the letter case the interface asks for. Authored on the
// labels of the garage, the run's display and the windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"

class LocalizationManager;

enum class Letters { UPPER_CASE = 1, LOWER_CASE = 2, UPPER_FIRST = 3 };

// The label shown for a looked-up text: "\n" (backslash, n) becomes a line
// break, then the letter case is applied (UPPER_FIRST: lower case with every
// word's first letter capitalised). Nothing for a `letters` value outside
// the three, which leaves the text mesh as authored.
std::optional<std::string> LocalizedLabel(std::string_view text, Letters letters, std::string_view language = "en");

class SetLocalizedText : public engine::Component {
    ENGINE_CLASS(SetLocalizedText)
public:
    std::string StringID;                    // scene: the text ID to show
    Letters letters = Letters::UPPER_FIRST;  // scene

    // Runtime-only: the service asked for the text; the application's
    // instance when null (tests hand in their own).
    LocalizationManager* localization = nullptr;

    // Fills the text mesh now (its first frame does it too): for a view
    // shown before any frame has run.
    void Apply();

    void OnFirstFrame() override;
};
