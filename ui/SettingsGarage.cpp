// SettingsGarage: the panel's start and its two toggles.
#include "ui/SettingsGarage.h"

#include "app/X.h"
#include "platform/scene.h"
#include "platform/ui/toggle_button.h"
#include "ui/SoundSettings.h"

// Brings the two toggles into line with the stored settings on the first frame, then hands each
// click to the switches of SoundSettings, which flip, apply and save. The manager X holds the
// state; without it, clicks do nothing.
const engine::ClassInfo& SettingsGarage::StaticClass() {
    static const auto info = engine::DescribeClass<SettingsGarage, UIItem>("SettingsGarage", [](auto& c) {
        c.Operation("MusicClick", &SettingsGarage::MusicClick);
        c.Operation("SoundsClick", &SettingsGarage::SoundsClick);
        c.Operation("OpenAccessibility", &SettingsGarage::OpenAccessibility);
    });
    return info;
}

void SettingsGarage::OnFirstFrame() {
    GetScene().GetLog().Info("Init Debug");
    // Comes before the manager check, so the panel is initialised even without a manager.
    Init();
    X* x = X::Instance(GetScene());
    if (!x) return;
    // Must precede the toggles, which would otherwise show the values from before the load.
    x->LoadSettings();
    if (btnMusic) btnMusic->SetOn(x->music);
    if (btnSound) btnSound->SetOn(x->sounds);
}

void SettingsGarage::MusicClick() {
    if (X* x = X::Instance(GetScene())) ToggleMusic(*x, btnMusic);
}

void SettingsGarage::OpenAccessibility() {
    if (accessPage) accessPage->SetActive(true);
}

void SettingsGarage::SoundsClick() {
    if (X* x = X::Instance(GetScene())) ToggleSounds(*x, btnSound);
}
