// ScoreFade: the rise and the smooth fade of a floating score text.
#include "run/ScoreFade.h"

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/text_mesh.h"
#include "ui/AlphaControl.h"

// Runs one timer per showing: OnEnable sets it to zero and the alpha to full, and OnFrame turns it
// into an alpha and a steady rise before adding the frame's time. OnCreate supplies the fader that
// both use; without one the text rises unfaded.
const engine::ClassInfo& ScoreFade::StaticClass() {
    static const auto info = engine::DescribeClass<ScoreFade, engine::Component>("ScoreFade", [](auto& c) {
        c.Field("duration", &ScoreFade::duration);
        c.Field("text", std::function<engine::FieldValue(const ScoreFade&)>([](const ScoreFade& s) {
                    return engine::FieldValue{s._txt ? s._txt->GetText() : std::string{}};
                }));
    });
    return info;
}

void ScoreFade::OnCreate() {
    alpha = Object().GetComponent<AlphaControl>();
    if (!alpha) alpha = Object().AddComponent<AlphaControl>();
    alpha->initLists();
}

void ScoreFade::OnEnable() {
    if (alpha) alpha->setAlpha(1);
    duration = 0;
}

void ScoreFade::OnFrame() {
    const float dt = GetScene().GetTime().DeltaTime();
    // Put away once its time is up; this frame's step still runs.
    if (duration > targetDuration) Object().SetActive(false);
    const float t = engine::Clamp01(duration / targetDuration);
    // Smoothstep, slow at both ends: t = 0.25 gives 1 - (0.1875 - 0.03125), about 0.84, and t =
    // 0.5 gives 0.5.
    if (alpha) alpha->setAlpha(1 - (3 * t * t - 2 * t * t * t));
    GetTransform().Translate({0, speed * dt, 0}, engine::Space::Self);
    duration += dt;
}
