// The skid-mark and score-text templates of the run and its overtaking
// trigger volume.
#include "content/run_fx_templates.h"

#include <string>

#include "content/run_template.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/screen_scale.h"
#include "platform/ui/text_mesh.h"
#include "run/BreakingSkid.h"
#include "run/OvertakingCollider.h"
#include "run/ScoreFade.h"
#include "ui/AlphaControl.h"
#include "vehicles/PlayerCarLow.h"

namespace {

using engine::Color;

// Skid marks: rubber-dark, about a tyre wide, fading over a few seconds.
constexpr float kSkidSeconds = 2.5f;
constexpr float kSkidWidth = 0.24f;
constexpr float kSkidPointSpacing = 0.25f;
constexpr Color kSkidColor = Color(0.05f, 0.05f, 0.06f, 0.5f);

// Score texts: large, bold and warm, with a dark shadow so they read over
// the road, drawn over the rest of the display but under its windows. (An
// outline would be drawn as several overlapping copies, which stay dark
// while the text itself fades.)
constexpr float kScoreFontPx = 40;
constexpr Color kScoreColor = Color::FromBytes(255, 214, 64);
constexpr Color kScoreShadow = Color(0.2f, 0.07f, 0, 0.7f);
constexpr float kScoreShadowPx = 3;
constexpr int kScoreDepth = 10;

}  // namespace

engine::Template SkidMarkTemplate() {
    return {"Skid", [](engine::SceneObject& root) {
                auto* trail = root.AddComponent<engine::TrailRenderer>();
                trail->time = kSkidSeconds;
                trail->width = kSkidWidth;
                trail->minVertexDistance = kSkidPointSpacing;
                trail->color = kSkidColor;
                trail->flat = true;
                root.AddComponent<BreakingSkid>();
            }};
}

engine::Template ScoreFadeTemplate() {
    return {"ScoreFade", [](engine::SceneObject& root) {
                auto* text = root.AddComponent<engine::TextMesh>();
                text->SetFontSize(kScoreFontPx);
                text->SetBold(true);
                text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
                text->SetColor(kScoreColor);
                text->SetEffect(engine::TextEffect::Shadow, kScoreShadow, kScoreShadowPx);
                text->SetDepth(kScoreDepth);
                // As large on a 4K screen as on a small window, like the rest of the display.
                root.AddComponent<engine::ScreenScale>();
                root.AddComponent<AlphaControl>();
                root.AddComponent<ScoreFade>()->_txt = text;
                root.SetActive(false);
            }};
}

void AddRunEffectTemplates(RunTemplates& templates) {
    templates.skid = SkidMarkTemplate();
    templates.scoreFade = ScoreFadeTemplate();
}

engine::SceneObject* BuildOvertakeTrigger(engine::SceneObject& root) {
    engine::SceneObject* trigger = root.GetScene().CreateObject(PlayerCarLow::kOvertakeColliderName, &root);
    auto* box = trigger->AddComponent<engine::BoxCollider>();
    box->center = run_fx::kOvertakeTriggerCenter;
    box->size = run_fx::kOvertakeTriggerSize;
    box->isTrigger = true;
    trigger->AddComponent<OvertakingCollider>();
    return trigger;
}
