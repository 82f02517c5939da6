// The run's sound captions; see hud_captions.h.
#include "content/hud_captions.h"

#include "content/window_widgets.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/SoundCaptions.h"

namespace {
// Below the car between the turn buttons on a wide screen (narrow enough
// for 4:3), above the nitro button on an upright one.
constexpr engine::Vec2 kStripPx{480, 56};
constexpr float kWideBottomPx = 36 + kStripPx.y / 2;
constexpr float kUprightBottomPx = 290;
constexpr float kTextPx = 28;
constexpr int kDepth = 40;
}  // namespace

engine::SceneObject* BuildSoundCaptions(engine::SceneObject& camera2D) {
    engine::SceneObject* anchorObject = widgets::Node(camera2D, "Anchor (Captions)", {0, 0, 10});
    auto* anchor = anchorObject->AddComponent<engine::ScreenAnchor>();
    anchor->side = engine::AnchorSide::LowerCenter;
    anchor->offsetPixels = {0, kWideBottomPx};
    anchor->hasPortraitPlacement = true;
    anchor->portraitSide = engine::AnchorSide::LowerCenter;
    anchor->portraitOffsetPixels = {0, kUprightBottomPx};
    anchor->scaleWithScreen = true;
    auto* captions = anchorObject->AddComponent<SoundCaptions>();
    engine::SceneObject* box = widgets::Node(*anchorObject, "Caption");
    widgets::AddSprite(*box, "panel_r16", kStripPx, engine::Color(0, 0, 0, 0.72f), kDepth, engine::SpriteMode::Sliced);
    captions->text = widgets::AddText(*widgets::Node(*box, "Text"), kTextPx, kDepth + 1, "", true);
    widgets::LimitWidth(captions->text->Object(), kStripPx.x - 30);
    captions->box = box;
    box->SetActive(false);
    return anchorObject;
}
