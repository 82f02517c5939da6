// The loading view; see loading_view.h. Sizes are pixels at scale 1 (a
// screen 720 pixels tall); the whole view is fitted to the screen.
#include "content/loading_view.h"

#include <memory>

#include "app/LoadingText.h"
#include "content/interface_sprites.h"
#include "content/window_widgets.h"
#include "platform/font.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/LString.h"
#include "ui/LoadingHint.h"
#include "ui/WindowFit.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using widgets::Node;
using widgets::Px;

// Handed to SetUpUICamera as this camera's place in the drawing order; it has to stay above every
// other camera's depth, or their pictures would cover the loading view.
constexpr float kLoadingViewDepth = 100.0f;
// The view stands far from every root's own 2D camera.
constexpr engine::Vec3 kLoadingCameraPosition{0, -500, 0};
// How far in front of the camera the centre node stands; everything visible hangs under that node
// and so shares this distance.
constexpr float kContentDepth = 10;
constexpr Color kBackground = Color::FromBytes(18, 26, 50);
constexpr Color kGlowColor = Color::FromBytes(70, 120, 255, 70);
constexpr Color kTitleColor = Color::White();
constexpr Color kTitleOutline = Color::FromBytes(190, 70, 10, 230);
constexpr Color kLoadingColor = Color::FromBytes(170, 200, 255);
constexpr Color kHintPanelColor = Color(0.02f, 0.04f, 0.12f, 0.55f);
constexpr Color kHintRimColor = Color(0.55f, 0.68f, 1.0f, 0.35f);
constexpr Color kHintColor = Color::FromBytes(235, 240, 255);

// The box that WindowFit scales to the screen. The parts are placed around its middle with y
// upward and must stay inside it: the emblem's top edge is at 150 + 200 / 2 = 250 and the hint
// panel's bottom edge at -210 - 96 / 2 = -258, both within ±320.
constexpr Vec2 kDesignPx{1000, 640};
// Keeps the 256 × 160 shape of "logo_road", enlarged 1.25 times; another ratio would stretch the
// picture.
constexpr Vec2 kEmblemPx{320, 200};
constexpr float kEmblemY = 150;
constexpr float kTitleY = 14;
constexpr float kTitlePx = 68;
constexpr float kSpinnerY = -84;
constexpr float kSpinnerPx = 40;
constexpr Vec2 kHintPanelPx{900, 96};
constexpr float kHintY = -210;
constexpr float kHintPx = 28;
// Leaves (900 - 840) / 2 = 30 pixels free at each side of the hint panel.
constexpr float kHintMaxPx = 840;

// The game's name, the same in every language.
constexpr const char* kGameName = "NITRO LANES";

// A wheel that turns once a second: three quarters of a ring.
std::shared_ptr<engine::AnimationClip> SpinClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "spin";
    clip->length = 1;
    clip->loop = true;
    engine::AnimationClip::Curve turn;
    turn.property = engine::AnimationClip::Property::LocalEuler;
    // The last key is a full turn from the first, so both show the same angle and the loop
    // restarts without a jump.
    turn.keys = {{0, {0, 0, 0}}, {0.5f, {0, 0, -180}}, {1, {0, 0, -360}}};
    clip->curves.push_back(std::move(turn));
    return clip;
}

}  // namespace

// Builds the tree from the top down: camera, centre anchor, fitted node, then the parts. `sprite`
// and `hint` already exist and are moved into it, while the other nodes are created here. A second
// call with the same objects would add the nodes and components again.
void BuildLoadingView(SceneObject& loadingCamera, SceneObject& sprite, SceneObject& hint, LoadingText& hintSource) {
    engine::Scene& scene = loadingCamera.GetScene();
    loadingCamera.GetTransform().SetLocalPosition(kLoadingCameraPosition);
    engine::Camera& camera = engine::SetUpUICamera(loadingCamera, kLoadingViewDepth);
    camera.clearColor = true;
    camera.backgroundColor = kBackground;

    // Its own small atlas and fonts: the view shows while no root (and so
    // none of their interface resources) exists.
    engine::SpriteAtlasBuilder builder;
    // Both sets must be added before Build, since the sprites below are looked up by name in the
    // finished atlas: the generic shapes as well as "logo_road".
    engine::AddDefaultSprites(builder);
    AddLoadingSprites(builder);
    std::shared_ptr<const engine::SpriteAtlas> atlas = builder.Build("loading_ui");
    std::shared_ptr<engine::Font> font = engine::Font::LoadDefault(scene.GetLog());
    std::shared_ptr<engine::Font> bold = engine::Font::LoadDefault(scene.GetLog(), true);
    // Depths order the parts from back to front: 0 the glow, 1 the hint panel and its rim, 2 the
    // emblem and the wheel's track, 3 the wheel's arc and the texts.
    auto addSprite = [&](SceneObject& o, std::string_view name, Vec2 sizePx, Color color, int depth,
                         engine::SpriteMode mode = engine::SpriteMode::Plain) {
        auto* s = o.AddComponent<engine::Sprite>();
        s->SetAtlas(atlas);
        s->SetSprite(name);
        s->SetMode(mode);
        s->SetDimensions(sizePx);
        s->SetColor(color);
        s->SetDepth(depth);
        return s;
    };
    auto addText = [&](SceneObject& o, float sizePx, bool isBold, Color color, int depth) {
        auto* t = o.AddComponent<engine::TextMesh>();
        t->SetFont(isBold ? bold : font);
        t->SetFontSize(sizePx);
        t->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
        t->SetColor(color);
        t->SetDepth(depth);
        return t;
    };

    SceneObject* center = Node(loadingCamera, engine::AnchorObjectName(engine::AnchorSide::Center), {0, 0, kContentDepth});
    center->AddComponent<engine::ScreenAnchor>()->side = engine::AnchorSide::Center;
    // A warm glow behind the emblem over the whole screen's middle.
    addSprite(*Node(*center, "Glow", Px(0, 80)), "glow", {2400, 1500}, kGlowColor, 0);

    // The glow hangs on the centre node, outside this one, so fitting the content to a small
    // screen doesn't shrink it.
    SceneObject* fit = Node(*center, "LoadingFit");
    fit->AddComponent<WindowFit>()->designSize = kDesignPx;

    sprite.SetParent(fit, false);
    // Set after the move to the new parent, so the position counts from the fitted node's middle.
    sprite.GetTransform().SetLocalPosition(Px(0, kEmblemY));
    addSprite(sprite, "logo_road", kEmblemPx, Color::White(), 2);

    engine::TextMesh* title = addText(*Node(*fit, "Title", Px(0, kTitleY)), kTitlePx, true, kTitleColor, 3);
    title->SetEffect(engine::TextEffect::Outline, kTitleOutline, 3);
    title->SetCharacterSpacing(4);
    title->SetText(kGameName);

    // The turning wheel and "Loading..." beside it, centred together.
    SceneObject* loading = Node(*fit, "Loading", Px(0, kSpinnerY));
    SceneObject* spinner = Node(*loading, "Spinner", Px(-110, 0));
    // The faint full ring and the bright arc have the same size and place, so the arc runs along
    // the track.
    addSprite(*Node(*spinner, "Track"), "ring", {kSpinnerPx, kSpinnerPx}, Color(1, 1, 1, 0.18f), 2);
    engine::Sprite* arc = addSprite(*Node(*spinner, "Arc"), "ring", {kSpinnerPx, kSpinnerPx},
                                    Color::FromBytes(255, 160, 40), 3);
    arc->SetFillDirection(engine::FillDirection::Radial);
    // Fills 0.3 of the circle, 108 degrees; a full ring would show no turning.
    arc->SetFillAmount(0.3f);
    auto* spin = spinner->AddComponent<engine::Animation>();
    spin->clips.push_back(SpinClip());
    spin->playAutomatically = true;
    // Keeps the wheel turning when the game's time is slowed or stopped.
    spin->unscaledTime = true;
    // The wheel's right edge is at -110 + 20 = -90, and a gap of 16 puts the label's left edge at
    // -74.
    SceneObject* label = Node(*loading, "Label", Px(-110 + kSpinnerPx / 2 + 16, 0));
    // Replaces addText's centring: the text grows to the right from a fixed edge, so a longer
    // translation can't run into the wheel.
    addText(*label, 30, true, kLoadingColor, 3)->SetAlignment(engine::HorizontalAlignment::Left,
                                                             engine::VerticalAlignment::Middle);
    auto* localized = label->AddComponent<SetLocalizedText>();
    localized->StringID = std::string(LString::LOADING);
    localized->letters = Letters::UPPER_CASE;

    // The hint, in a panel; a long translation gets a smaller font.
    SceneObject* hintPanel = Node(*fit, "HintPanel", Px(0, kHintY));
    addSprite(*hintPanel, "panel_r16", kHintPanelPx, kHintPanelColor, 1, engine::SpriteMode::Sliced);
    addSprite(*Node(*hintPanel, "Rim"), "frame_r16", kHintPanelPx, kHintRimColor, 1, engine::SpriteMode::Sliced);
    // The hint is a sibling of its panel, not a child, so both take kHintY and have to be moved
    // together.
    hint.SetParent(fit, false);
    hint.GetTransform().SetLocalPosition(Px(0, kHintY));
    engine::TextMesh* hintText = addText(hint, kHintPx, false, kHintColor, 3);
    hintText->SetEffect(engine::TextEffect::Shadow);
    widgets::LimitWidth(hint, kHintMaxPx);
    auto* follow = hint.AddComponent<LoadingHint>();
    // Keeps only the address, so `hintSource` must live as long as this component uses it.
    follow->source = &hintSource;
    follow->text = hintText;
}
