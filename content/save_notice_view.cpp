// The view of the save notice; see save_notice_view.h. Sizes are pixels at
// scale 1 (a screen 720 pixels tall); the banner is fitted to the screen.
#include "content/save_notice_view.h"

#include <memory>

#include "content/interface_resources.h"
#include "content/interface_sprites.h"
#include "content/window_widgets.h"
#include "platform/font.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "ui/SaveNotice.h"
#include "ui/WindowFit.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using widgets::Node;
using widgets::Px;

// Above the loading view (100), so the notice shows while a root loads too.
constexpr float kNoticeDepth = 200.0f;
// Far from every other 2D camera.
constexpr engine::Vec3 kNoticeCameraPosition{0, -1000, 0};
constexpr float kContentDepth = 10;
constexpr Vec2 kDesignPx{1000, 640};
constexpr Vec2 kBannerPx{960, 84};
constexpr float kBannerY = -205;  // below the top edge and the run's top panels
constexpr float kTextPx = 24;
constexpr float kTextMaxPx = 920;
constexpr Color kBannerColor = Color(0.35f, 0.05f, 0.04f, 0.88f);
constexpr Color kRimColor = Color(1.0f, 0.55f, 0.45f, 0.6f);
constexpr Color kTextColor = Color::FromBytes(255, 240, 230);

}  // namespace

SaveNotice* BuildSaveNotice(SceneObject& parent) {
    engine::Scene& scene = parent.GetScene();
    SceneObject* camera = scene.CreateObject("Save Notice", &parent);
    camera->GetTransform().SetLocalPosition(kNoticeCameraPosition);
    engine::Camera& cam = engine::SetUpUICamera(*camera, kNoticeDepth);
    cam.clearColor = false;

    // The loading view's atlas holds the same pictures (the default shapes
    // and the loading sprites), made once per process.
    std::shared_ptr<const engine::SpriteAtlas> atlas = LoadingAtlas();

    SceneObject* top = Node(*camera, engine::AnchorObjectName(engine::AnchorSide::UpperCenter), {0, 0, kContentDepth});
    top->AddComponent<engine::ScreenAnchor>()->side = engine::AnchorSide::UpperCenter;
    SceneObject* fit = Node(*top, "NoticeFit");
    fit->AddComponent<WindowFit>()->designSize = kDesignPx;
    SceneObject* banner = Node(*fit, "Banner", Px(0, kBannerY));
    for (auto [name, sprite, color] : {std::tuple{"Panel", "panel_r16", kBannerColor},
                                       std::tuple{"Rim", "frame_r16", kRimColor}}) {
        auto* s = Node(*banner, name)->AddComponent<engine::Sprite>();
        s->SetAtlas(atlas);
        s->SetSprite(sprite);
        s->SetMode(engine::SpriteMode::Sliced);
        s->SetDimensions(kBannerPx);
        s->SetColor(color);
        s->SetDepth(1);
    }
    SceneObject* message = Node(*banner, "Message");
    auto* text = message->AddComponent<engine::TextMesh>();
    text->SetFont(engine::Font::LoadDefault(scene.GetLog(), true));
    text->SetFontSize(kTextPx);
    text->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
    text->SetColor(kTextColor);
    text->SetEffect(engine::TextEffect::Shadow);
    text->SetDepth(3);
    // The longest notices take two lines rather than a size too small to read.
    widgets::LimitWidth(*message, kTextMaxPx, 2);

    auto* notice = parent.AddComponent<SaveNotice>();
    notice->text = text;
    notice->view = camera;
    camera->SetActive(false);
    return notice;
}
