// SoundCaptions: which sounds have a caption, and showing it.
#include "ui/SoundCaptions.h"

#include "app/X.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/text_mesh.h"
#include "ui/LString.h"
#include "app/LocalizationManager.h"

// Listens through the manager's onSound callback while enabled, turns a clip name into a text ID,
// and shows the localised text until a countdown ends. A non-empty shownId_ means a caption is up,
// and only then does the countdown run.
const engine::ClassInfo& SoundCaptions::StaticClass() {
    static const auto info = engine::DescribeClass<SoundCaptions, engine::Component>("SoundCaptions", [](auto& c) {
        c.Field("showSeconds", &SoundCaptions::showSeconds);
    });
    return info;
}

std::string_view SoundCaptions::CaptionFor(std::string_view clip) {
    if (clip == "snd_siren") return LString::CAPTION_SIREN;
    if (clip == "snd_pull_over") return LString::CAPTION_PULL_OVER;
    if (clip == "snd_busted") return LString::CAPTION_BUSTED;
    if (clip == "snd_start") return LString::CAPTION_START;
    if (clip == "snd_checkpoint") return LString::CAPTION_CHECKPOINT;
    return {};
}

void SoundCaptions::OnEnable() {
    if (box) box->SetActive(false);
    shownId_ = {};
    // The callback captures this component, so OnDisable has to clear it before the component goes
    // away.
    if (X* x = X::Instance(GetScene())) x->onSound = [this](const engine::AudioClip& clip) { Heard(clip); };
}

void SoundCaptions::OnDisable() {
    if (X* x = X::Instance(GetScene())) x->onSound = nullptr;
}

void SoundCaptions::Heard(const engine::AudioClip& clip) {
    const X* x = X::Instance(GetScene());
    if (!x || !x->access.captions) return;
    const std::string_view id = CaptionFor(clip.name);
    if (id.empty()) return;
    // A newer caption replaces the old one and restarts the time: with 3 s, a siren at 0 s
    // followed by a checkpoint at 2 s leaves the checkpoint's text up until 5 s.
    shownId_ = id;
    left_ = showSeconds;
    if (text) text->SetText(LocalizationManager::Instance().GetText(id));
    if (box) box->SetActive(true);
}

void SoundCaptions::OnFrame() {
    if (shownId_.empty()) return;
    // Unscaled time lets the caption run out even while the game's time is stopped.
    left_ -= GetScene().GetTime().UnscaledDeltaTime();
    if (left_ > 0) return;
    shownId_ = {};
    if (box) box->SetActive(false);
}
