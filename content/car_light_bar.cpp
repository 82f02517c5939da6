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

CarLightBar::Lit CarLightBar::PatternAt(float t, float period) {
    if (period <= 0) return {true, true};
    const float phase = std::fmod(t, period) / period;  // 0..1
    const bool firstHalf = phase < 0.5f;
    // Within each half: on, off, on, then dark for the rest.
    const float part = std::fmod(phase, 0.5f) / 0.5f;
    const bool on = part < 0.2f || (part >= 0.35f && part < 0.55f);
    return {firstHalf && on, !firstHalf && on};
}

void CarLightBar::OnFrame() {
    // Calm: both lamps burn steadily.
    const Lit lit = AccessSettings::Of(GetScene()).calm
                        ? Lit{true, true}
                        : PatternAt(static_cast<float>(GetScene().GetTime().TimeSinceStart()), period);
    if (red && red->ActiveSelf() != lit.red) red->SetActive(lit.red);
    if (blue && blue->ActiveSelf() != lit.blue) blue->SetActive(lit.blue);
}
