// The chase and race pieces of the run root; see hud_race_police.h. Sizes and
// places of the display are in screen pixels from the anchor they sit on.
#include "content/hud_race_police.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/low_poly.h"
#include "content/window_widgets.h"
#include "content/road_gates.h"
#include "content/window_widgets.h"
#include "content/sound_effects.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "run/BustedAnim.h"
#include "run/Checkpoint.h"
#include "run/Game.h"
#include "ui/AlphaControl.h"
#include "ui/ColourSafeCue.h"
#include "ui/LString.h"
#include "ui/RunTextIds.h"
#include "ui/SetLocalizedText.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

namespace names = race_police_names;

constexpr float kAnchorDepth = 10;

// Drawing order: the siren glows lie under the rest of the display, the
// busted text over it (and under the results screen).
constexpr int kSirenDepth = -5;
constexpr int kBustedDepth = 30;

constexpr Color kSirenRed = Color::FromBytes(255, 40, 40, 160);
constexpr Color kSirenBlue = Color::FromBytes(40, 110, 255, 160);
// Each siren is a soft glow standing on the screen's side, half of it off
// screen, narrow enough to leave the road and the distance readable.
constexpr Vec2 kSirenGlowPx{440, 1600};
constexpr float kSirenPortraitOutPx = 90;

constexpr float kBustedTextPx = 120;
constexpr float kBustedTextMaxPx = 640;
// A little below the middle: over the road behind the car ahead, under the
// speed dial's height on every wide screen (a 4:3 window brings the dial in
// as far as the stamp's ends).
constexpr float kBustedY = -60;

constexpr Color kChequerA = Color::FromBytes(245, 245, 245);
constexpr Color kChequerB = Color::FromBytes(25, 25, 28);
Vec3 Px(float x, float y) { return {x / engine::kUIPixelsPerUnit, y / engine::kUIPixelsPerUnit, 0}; }

SceneObject* Node(SceneObject& parent, std::string_view name, Vec3 at = {}) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    o->GetTransform().SetLocalPosition(at);
    return o;
}

// An anchor that scales its group with the screen like the rest of the display.
engine::ScreenAnchor* Anchor(SceneObject& camera2D, engine::AnchorSide side) {
    SceneObject* o = Node(camera2D, engine::AnchorObjectName(side), {0, 0, kAnchorDepth});
    auto* anchor = o->AddComponent<engine::ScreenAnchor>();
    anchor->side = side;
    anchor->scaleWithScreen = true;
    return anchor;
}

engine::Sprite* AddSprite(SceneObject& o, std::string_view sprite, Vec2 sizePx, Color color, int depth) {
    auto* s = o.AddComponent<engine::Sprite>();
    s->SetSprite(sprite);
    s->SetDimensions(sizePx);
    s->SetColor(color);
    s->SetDepth(depth);
    return s;
}

// ---- Display ----

AlphaControl* Siren(SceneObject& camera2D, engine::AnchorSide side, std::string_view name, Color color) {
    engine::ScreenAnchor* anchor = Anchor(camera2D, side);
    // An upright screen is narrow: the glow stands farther out there, so the
    // side lanes stay clear.
    anchor->hasPortraitPlacement = true;
    anchor->portraitSide = side;
    anchor->portraitOffsetPixels = {-kSirenPortraitOutPx, 0};
    SceneObject* siren = Node(anchor->Object(), name);
    AddSprite(*siren, "glow", kSirenGlowPx, color, kSirenDepth);
    // Colour-safe: the word says what the red and blue glows mean.
    const bool left = side == engine::AnchorSide::MiddleLeft;
    SceneObject* word = Node(*siren, "Word", widgets::Px(left ? 120 : -120, 0));
    widgets::AddLabel(*word, LString::POLICE, 30, kSirenDepth + 1, true, Letters::UPPER_CASE)
        ->SetEffect(engine::TextEffect::Outline, Color(0, 0, 0, 0.8f), 3);
    siren->AddComponent<ColourSafeCue>()->target = word;
    auto* fader = siren->AddComponent<AlphaControl>();
    siren->SetActive(false);
    return fader;
}

void BuildSirens(SceneObject& camera2D, Game& game) {
    game.sirenLeft = Siren(camera2D, engine::AnchorSide::MiddleLeft, names::kSirenLeft, kSirenRed);
    game.sirenRight = Siren(camera2D, engine::AnchorSide::MiddleRight, names::kSirenRight, kSirenBlue);
}

void BuildBustedText(SceneObject& camera2D, Game& game) {
    SceneObject* busted = Node(Anchor(camera2D, engine::AnchorSide::Center)->Object(), names::kBustedText, Px(0, kBustedY));
    auto* text = busted->AddComponent<engine::TextMesh>();
    text->SetFontSize(kBustedTextPx);
    text->SetBold(true);
    text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    text->SetEffect(engine::TextEffect::Outline, Color(1, 1, 1, 0.9f), 4);
    text->SetDepth(kBustedDepth);
    // An arcade stamp, in the player's language.
    text->SetText("BUSTED!");
    auto* label = busted->AddComponent<SetLocalizedText>();
    label->StringID = std::string(run_texts::BUSTED);
    label->letters = Letters::UPPER_CASE;
    // The longer translations stay inside an upright phone's width.
    widgets::LimitWidth(*busted, kBustedTextMaxPx);
    busted->AddComponent<BustedAnim>()->txtBusted = text;
    game.txtBusted = busted;
    busted->SetActive(false);
}

}  // namespace

void BuildRacePoliceHud(SceneObject& root, SceneObject& camera2D, Game& game) {
    BuildSirens(camera2D, game);
    BuildBustedText(camera2D, game);

    // The gate across the road (road_gates.cpp).
    BuildCheckpointGate(root);

    game.sndSiren = sound::SirenWail();
    game.sndPullOver = sound::PullOverCall();
    game.sndBusted = sound::BustedSlam();
}
