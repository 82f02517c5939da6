// TouchControlsFade: see TouchControlsFade.h.
#include "ui/TouchControlsFade.h"

#include <algorithm>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "ui/AlphaControl.h"
#include "app/AccessSettings.h"

// Moves one shared opacity toward shown or faded, depending on which input came last. OnFrame lets
// touch win over keys, steps the opacity, and hands it to the faders through Apply only when it
// changes.
const engine::ClassInfo& TouchControlsFade::StaticClass() {
    static const auto info = engine::DescribeClass<TouchControlsFade, engine::Component>("TouchControlsFade", [](auto& c) {
        c.Field("fadeSeconds", &TouchControlsFade::fadeSeconds);
        c.Field("keysDriving", &TouchControlsFade::keysDriving);
    });
    return info;
}

void TouchControlsFade::OnFrame() {
    const engine::Input& input = GetScene().GetInput();
    // This local hides the member list of faders, which Apply uses.
    const ControlBindings& controls = AccessSettings::Of(GetScene()).controls;
    const bool key = controls.Down(input, ControlAction::TurnLeft) || controls.Down(input, ControlAction::TurnRight) ||
                     controls.Down(input, ControlAction::Nitro);
    const bool touch = input.TouchCount() > 0 || input.GetMouseButtonDown(engine::MouseButton::Left);
    if (touch) {
        // Back at once: the finger is looking for them.
        keysDriving = false;
        if (alpha < 1) {
            alpha = 1;
            Apply();
        }
        return;
    }
    // Stays set after the key is released, so the fade runs on to its end.
    if (key) keysDriving = true;
    const float target = keysDriving ? fadedAlpha : 1.0f;
    // Exact comparison works because the step below is clamped to land on the target.
    if (alpha == target) return;
    // Real time, so the fade runs the same in a slowed-down moment.
    const float step = fadeSeconds > 0 ? GetScene().GetTime().UnscaledDeltaTime() / fadeSeconds : 1.0f;
    // With fadeSeconds 0.5 and a 0.1 s frame the step is 0.2, so going from 1 to 0 takes about
    // five frames.
    alpha = alpha > target ? std::max(target, alpha - step) : std::min(target, alpha + step);
    Apply();
}

void TouchControlsFade::Apply() {
    for (AlphaControl* control : controls)
        if (control) control->setAlpha(alpha);
}
