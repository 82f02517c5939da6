// AccessibilityPage: the garage's page of settings that let more players
// play, opened from the settings panel: calm, colour-safe cues, sound
// captions, controller rumble, display size, graphics quality (which takes
// effect at the next start, as the page says), and the keys and controller
// buttons of the run's four actions. Every row is a button, so the mouse, a
// finger, and the garage's focus ring (keyboard and controller) work it
// alike. Choosing a key: press the action's row, then the key or button;
// Escape, a click or a touch leaves it as it was. Every change is stored at
// once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/ControlBindings.h"
#include "platform/component.h"

namespace engine {
class TextMesh;
class ToggleButton;
class SceneObject;
}  // namespace engine

class AccessibilityPage : public engine::Component {
    ENGINE_CLASS(AccessibilityPage)
public:
    engine::ToggleButton* btnCalm = nullptr;        // authored
    engine::ToggleButton* btnColourSafe = nullptr;  // authored
    engine::ToggleButton* btnCaptions = nullptr;    // authored
    engine::ToggleButton* btnRumble = nullptr;      // authored
    engine::TextMesh* txtScale = nullptr;           // authored: "125%"
    engine::TextMesh* txtGraphics = nullptr;        // authored
    std::array<engine::TextMesh*, ControlBindings::kActions> txtControls{};  // authored
    engine::SceneObject* prompt = nullptr;          // authored: "press a key", shown while choosing

    void Open();
    void Close();
    void CalmClick();
    void ColourSafeClick();
    void CaptionsClick();
    void RumbleClick();
    void ScaleClick();
    void GraphicsClick();
    // Waits for the key or button of action 0 to 3.
    void ChooseControl(int action);
    void ResetControls();

    // For the tests and the console: the action waiting for its key, or -1.
    int Choosing() const { return choosing_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Refresh();
    void Save();
    void EndChoosing();
    int choosing_ = -1;
    std::uint64_t chosenOnFrame_ = 0;
};
