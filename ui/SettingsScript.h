// SettingsScript: the run's pause window. The run controller opens it by
// activating it and stopping time; it marks the game paused, shows an icon
// of the mode and league, and switches music and sound effects. Its
// continue button or the Escape key (unless input is blocked, during the
// tilt calibration) closes it: time runs again at once, and one frame later
// the pause flag clears and the window goes, so the Escape press that
// closed it cannot open it again in the same frame.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/routine.h"

namespace engine {
class Animation;
class Sprite;
class ToggleButton;
}  // namespace engine

class AlphaControl;

class SettingsScript : public engine::Component {
    ENGINE_CLASS(SettingsScript)
public:
    // ---- Authored ----
    engine::Sprite* modeIcon = nullptr;      // icon of the mode and league
    AlphaControl* btnQuit = nullptr;         // faders of the two buttons (for the content's own use)
    AlphaControl* btnContinue = nullptr;  // the continue button's fader
    engine::ToggleButton* btnMusic = nullptr;  // the music toggle
    engine::ToggleButton* btnSound = nullptr;  // the sound effects toggle

    // Continue button and Escape: resumes the run.
    void Close();
    // Music on or off, heard and stored at once.
    void MusicClick();
    // Sound effects on or off, heard and stored at once.
    void SoundsClick();

    // Mode icon, toggle states, the window's fader and animation.
    void OnCreate() override;
    // Full opacity; the game is paused.
    void OnEnable() override;
    // A window that goes away with its run leaves no pause behind.
    void OnDisable() override;
    // Escape closes the window.
    void OnFrame() override;

private:
    engine::Routine Closing();

    AlphaControl* alphaControl = nullptr;  // the window's own fader
    engine::Animation* anim = nullptr;     // the window's appear animation
    std::uint64_t openedOnFrame = 0;  // frame the window opened on: that frame's Escape does not close it
    bool closing = false;  // a close is under way (it ends a frame later)
};
