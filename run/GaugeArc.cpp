// GaugeArc: the arc follows the gauge's turn.
#include "run/GaugeArc.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/ui/sprite.h"
#include "run/DepthMaskProgress.h"

namespace {
// The signed difference b - a of two angles, brought into -180..180.
float AngleBetween(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}
}  // namespace

const engine::ClassInfo& GaugeArc::StaticClass() {
    static const auto info = engine::DescribeClass<GaugeArc, engine::Component>("GaugeArc", [](auto& c) {
        c.Field("sweepFraction", &GaugeArc::sweepFraction);
    });
    return info;
}

float GaugeArc::ShownProgress() const {
    const DepthMaskProgress* g = gauge.Get();
    if (!g) return 0;
    const float sweep = AngleBetween(g->minAngle, g->maxAngle);
    if (std::abs(sweep) < 1e-3f) return 0;
    // A half turn is the whole sweep's worth either way round.
    float turned = AngleBetween(g->minAngle, g->GetTransform().LocalEulerAngles().z);
    if (std::abs(std::abs(sweep) - 180) < 1e-3f && turned * sweep < 0 && std::abs(turned) > 179) turned = -turned;
    return std::clamp(turned / sweep, 0.0f, 1.0f);
}

void GaugeArc::OnLateFrame() {
    engine::Sprite* s = arc.Get();
    if (!s) return;
    const float fill = ShownProgress() * sweepFraction;
    if (std::abs(s->FillAmount() - fill) > 1e-4f) s->SetFillAmount(fill);
}
