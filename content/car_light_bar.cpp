// CarLightBar: red and blue double flashes in turn.
#include "content/car_light_bar.h"

#include <cmath>

#include "app/AccessSettings.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

const engine::ClassInfo& CarLightBar::StaticClass() {
    static const auto info = engine::DescribeClass<CarLightBar, engine::Component>("CarLightBar", [](auto& c) {
        c.Field("period", &CarLightBar::period);
    });
    return info;
}

CarLightBar::Lit CarLightBar::PatternAt(float t, float period, bool colourSafe) {
    if (period <= 0) return {true, true, colourSafe};
    const float phase = std::fmod(t, period) / period;  // 0..1
    const bool firstHalf = phase < 0.5f;
    // Within each half: on, off, on, then dark for the rest.
    const float part = std::fmod(phase, 0.5f) / 0.5f;
    const bool twice = part < 0.2f || (part >= 0.35f && part < 0.55f);
    if (!colourSafe) return {firstHalf && twice, !firstHalf && twice, false};
    // Colour-safe: blue once for as long; the beacon in the dark after each.
    const bool once = part < 0.55f;
    const bool strobe = part >= 0.65f && part < 0.8f;
    return {firstHalf && twice, !firstHalf && once, strobe};
}

void CarLightBar::OnFrame() {
    // Calm: every lamp burns steadily.
    const AccessSettings& access = AccessSettings::Of(GetScene());
    const Lit lit = access.calm ? Lit{true, true, access.colourSafe}
                                : PatternAt(static_cast<float>(GetScene().GetTime().TimeSinceStart()), period,
                                            access.colourSafe);
    if (red && red->ActiveSelf() != lit.red) red->SetActive(lit.red);
    if (blue && blue->ActiveSelf() != lit.blue) blue->SetActive(lit.blue);
    if (strobe && strobe->ActiveSelf() != lit.strobe) strobe->SetActive(lit.strobe);
}
