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
#include "platform/math.h"

class WindowFit;

namespace engine {
class Sprite;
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
    engine::TextMesh* txtPrompt = nullptr;          // authored: its words
    engine::TextMesh* txtNote = nullptr;            // authored: "graphics change at the next start"
    // The layout: two columns side by side on a wide screen, the settings
    // above the keys on an upright one (pixels at the window's size).
    WindowFit* fit = nullptr;                    // authored: the window's fit, told the layout's size
    engine::Sprite* panel = nullptr;             // authored: the window's panel
    engine::SceneObject* header = nullptr;       // authored: the orange band along the panel's top
    engine::SceneObject* title = nullptr;        // authored: the title on the band
    engine::SceneObject* leftColumn = nullptr;   // authored: the settings' rows
    engine::SceneObject* rightColumn = nullptr;  // authored: the keys' rows and the buttons
    engine::Vec2 widePanelPx{1180, 600};         // the panel on a wide screen, pixels
    engine::Vec2 uprightPanelPx{620, 1070};      // the panel on an upright screen, pixels
    float wideColumnX = 285;                     // a column's middle from the window's, wide (pixels)
    float uprightLeftY = 238;                    // the settings moved up this far upright (pixels)
    float uprightRightY = -233;                  // the keys moved down this far upright (pixels)
    float headerPx = 76;                         // the band's height, pixels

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
    void OnLateFrame() override;

private:
    void Refresh();
    void Save();
    void EndChoosing();
    void LayOut(bool upright);
    int laidOut_ = -1;  // 0 wide, 1 upright
    int choosing_ = -1;                // the action waiting for its key, -1 for none
    std::uint64_t chosenOnFrame_ = 0;  // the frame its row was pressed in
};
