// SettingsScript: opening, Escape, the toggles, and closing one frame later.
#include "ui/SettingsScript.h"

#include "app/X.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle_button.h"
#include "ui/AlphaControl.h"
#include "ui/ModeIcons.h"
#include "ui/SoundSettings.h"
#include "ui/MenuKeys.h"
#include "app/AccessSettings.h"

// Ties the pause flag on the manager X to this window's life: enabling sets it, disabling clears
// it. The continue button and the back keys both end in Close, which restarts time and leaves the
// rest to a routine that finishes one frame later. Two private values guard this path: the frame
// of opening and the closing flag.
const engine::ClassInfo& SettingsScript::StaticClass() {
    static const auto info = engine::DescribeClass<SettingsScript, engine::Component>("SettingsScript", [](auto& c) {
        c.Operation("Close", &SettingsScript::Close);
        c.Operation("MusicClick", &SettingsScript::MusicClick);
        c.Operation("SoundsClick", &SettingsScript::SoundsClick);
    });
    return info;
}

void SettingsScript::OnCreate() {
    X* x = X::Instance(GetScene());
    if (x && modeIcon) {
        // Any other mode or league keeps the authored icon.
        std::string_view icon;
        if (x->gameMode == RaceMode::ENDLESS) icon = kEndlessIconSprite;
        if (x->gameMode == RaceMode::RACE) icon = LeagueMedalSprite(x->league);
        if (!icon.empty()) modeIcon->SetSprite(icon);
    }
    if (x && btnMusic) btnMusic->SetOn(x->music);
    if (x && btnSound) btnSound->SetOn(x->sounds);
    alphaControl = Object().GetComponent<AlphaControl>();
    if (alphaControl) alphaControl->initLists();
    anim = Object().GetComponent<engine::Animation>();
}

void SettingsScript::OnEnable() {
    // Closing never resets this flag itself, so without this line a reopened window would ignore
    // every Close.
    closing = false;
    // Opened on frame 100, the window ignores the back keys on 100 and accepts them from 101.
    openedOnFrame = GetScene().GetTime().FrameCount();
    if (alphaControl) alphaControl->setAlpha(1);
    if (X* x = X::Instance(GetScene())) x->gamePaused = true;
}

void SettingsScript::OnDisable() {
    if (X* x = X::Instance(GetScene())) x->gamePaused = false;
}

void SettingsScript::OnFrame() {
    engine::Scene& scene = GetScene();
    // The Escape press that opened the window (when it opened in this frame
    // before this callback) does not close it again.
    if (scene.GetTime().FrameCount() == openedOnFrame) return;
    const X* x = X::Instance(scene);
    const engine::Input& input = scene.GetInput();
    const bool back = menu_keys::Back(input) || AccessSettings::Of(scene).controls.Down(input, ControlAction::Pause);
    // Without a manager, input counts as not blocked.
    if (back && !(x && x->blockedInput)) Close();
}

void SettingsScript::Close() {
    // A second press during the one-frame wait, or a call on a hidden window, must not start
    // another closing routine.
    if (closing || !Object().ActiveInHierarchy()) return;
    closing = true;
    X::SetTimeScale(GetScene(), 1.0f);
    StartRoutine(Closing());
}

engine::Routine SettingsScript::Closing() {
    if (X* x = X::Instance(GetScene())) x->SaveSettings();
    co_await engine::NextFrame{};
    if (X* x = X::Instance(GetScene())) x->gamePaused = false;
    // Set again after the wait, in case the time scale was changed during that frame.
    X::SetTimeScale(GetScene(), 1.0f);
    // This also triggers OnDisable, which clears the pause flag once more, harmlessly.
    Object().SetActive(false);
}

void SettingsScript::MusicClick() {
    if (X* x = X::Instance(GetScene())) ToggleMusic(*x, btnMusic);
}

void SettingsScript::SoundsClick() {
    if (X* x = X::Instance(GetScene())) ToggleSounds(*x, btnSound);
}
