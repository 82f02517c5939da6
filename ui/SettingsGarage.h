// SettingsGarage: the garage's settings panel, a sliding panel with the
// music and sound-effect toggles. The garage slides it in and out with the
// panel movements; each toggle is heard and stored at once, like the run's
// pause window.
#pragma once

#include "ui/UIItem.h"

namespace engine {
class SceneObject;
class ToggleButton;
}  // namespace engine

class SettingsGarage : public UIItem {
    ENGINE_CLASS(SettingsGarage)
public:
    engine::ToggleButton* btnMusic = nullptr;  // authored
    engine::ToggleButton* btnSound = nullptr;  // authored
    engine::SceneObject* accessPage = nullptr;  // authored: the accessibility page it opens

    void MusicClick();
    void SoundsClick();
    void OpenAccessibility();

    // Records the panel's home, reads the stored settings and shows them.
    void OnFirstFrame() override;
};
