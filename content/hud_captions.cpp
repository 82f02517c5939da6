// The run's sound captions; see hud_captions.h.
#include "content/hud_captions.h"

#include "content/window_widgets.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/SoundCaptions.h"

namespace {
constexpr float kBottomPx = 250;  // above the nitro button of an upright screen
constexpr engine::Vec2 kStripPx{620, 56};
constexpr float kTextPx = 28;
constexpr int kDepth = 40;
}  // namespace

void BuildSoundCaptions(engine::SceneObject& camera2D) {
    engine::SceneObject* anchorObject = widgets::Node(camera2D, "Anchor (Captions)", {0, 0, 10});
    auto* anchor = anchorObject->AddComponent<engine::ScreenAnchor>();
    anchor->side = engine::AnchorSide::LowerCenter;
    anchor->offsetPixels = {0, kBottomPx};
    anchor->scaleWithScreen = true;
    auto* captions = anchorObject->AddComponent<SoundCaptions>();
    engine::SceneObject* box = widgets::Node(*anchorObject, "Caption");
    widgets::AddSprite(*box, "panel_r16", kStripPx, engine::Color(0, 0, 0, 0.72f), kDepth, engine::SpriteMode::Sliced);
    captions->text = widgets::AddText(*widgets::Node(*box, "Text"), kTextPx, kDepth + 1, "", true);
    widgets::LimitWidth(captions->text->Object(), kStripPx.x - 30);
    captions->box = box;
    box->SetActive(false);
}
