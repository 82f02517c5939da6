// ComboReadout: see ComboReadout.h.
#include "run/ComboReadout.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/time.h"
#include "run/Game.h"
#include "ui/AlphaControl.h"

const engine::ClassInfo& ComboReadout::StaticClass() {
    static const auto info = engine::DescribeClass<ComboReadout, engine::Component>("ComboReadout", [](auto& c) {
        c.Field("alpha", &ComboReadout::alpha);
    });
    return info;
}

void ComboReadout::OnCreate() { Apply(); }

void ComboReadout::Apply() {
    // Without a fader, applied stays false, so OnFrame keeps trying even when alpha already equals
    // its target.
    if (!fader) return;
    fader->setAlpha(alpha);
    applied = true;
}

void ComboReadout::OnFrame() {
    const float target = game && game->comboCount > 0 ? 1.0f : 0.0f;
    if (alpha == target && applied) return;
    // Real time: the readout still settles while the game is slowed or paused.
    const float step = fadeSeconds > 0 ? GetScene().GetTime().UnscaledDeltaTime() / fadeSeconds : 1.0f;
    // min and max stop the step exactly at the target, which lets the equality test above end the
    // fade: 0.95 plus 0.1 gives 1, not 1.05.
    alpha = alpha < target ? std::min(target, alpha + step) : std::max(target, alpha - step);
    Apply();
}
