// ColourSafeCue: the cue's word or shape follows the setting.
#include "ui/ColourSafeCue.h"

#include "app/AccessSettings.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

// Copies the colour-safe setting onto the target's own active flag, on enabling and again each
// frame, writing just when the two differ; a null target is skipped.
const engine::ClassInfo& ColourSafeCue::StaticClass() {
    static const auto info = engine::DescribeClass<ColourSafeCue, engine::Component>("ColourSafeCue", [](auto&) {});
    return info;
}

void ColourSafeCue::OnEnable() { OnFrame(); }

void ColourSafeCue::OnFrame() {
    const bool shown = AccessSettings::Of(GetScene()).colourSafe;
    if (target && target->ActiveSelf() != shown) target->SetActive(shown);
}
