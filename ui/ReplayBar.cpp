// ReplayBar: placement, hit test and the state shown.
#include "ui/ReplayBar.h"

#include <algorithm>
#include <string>

#include "platform/device.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"

namespace {

constexpr engine::Color kFace = engine::Color::FromBytes(60, 122, 220);
constexpr engine::Color kFocusedFace = engine::Color::FromBytes(255, 160, 40);
constexpr engine::Color kPressedFace = engine::Color::FromBytes(200, 112, 20);

}  // namespace

const engine::ClassInfo& ReplayBar::StaticClass() {
    static const auto info = engine::DescribeClass<ReplayBar, engine::Component>("ReplayBar", [](auto&) {});
    return info;
}

engine::Vec2 ReplayBar::ButtonCentrePx(int button) {
    const float step = kButtonPx.x + kButtonGapPx;
    return {(static_cast<float>(button) - (kButtonCount - 1) / 2.0f) * step, kButtonsYPx};
}

float ReplayBar::ScaleFor(const engine::Device& device) {
    const float room = static_cast<float>(device.screenWidth) - 2 * kMarginPx;
    return std::clamp(room / kSizePx.x, 0.3f, 1.0f);
}

engine::Vec2 ReplayBar::CentreFor(const engine::Device& device) {
    const float scale = ScaleFor(device);
    return {0, -static_cast<float>(device.screenHeight) / 2 + kMarginPx + kSizePx.y * scale / 2};
}

namespace {

// A screen point from the bar's centre, in pixels at the bar's full size.
engine::Vec2 OnBar(const engine::Device& device, engine::Vec2 screenPx) {
    const engine::Vec2 fromCentre{screenPx.x - static_cast<float>(device.screenWidth) / 2,
                                  screenPx.y - static_cast<float>(device.screenHeight) / 2};
    const engine::Vec2 centre = ReplayBar::CentreFor(device);
    const float scale = ReplayBar::ScaleFor(device);
    return {(fromCentre.x - centre.x) / scale, (fromCentre.y - centre.y) / scale};
}

}  // namespace

int ReplayBar::ButtonAt(const engine::Device& device, engine::Vec2 screenPx) {
    const engine::Vec2 p = OnBar(device, screenPx);
    for (int b = 0; b < kButtonCount; ++b) {
        const engine::Vec2 c = ButtonCentrePx(b);
        // Half the gap on either side belongs to the button, so no press between two is lost.
        if (std::abs(p.x - c.x) <= (kButtonPx.x + kButtonGapPx) / 2 && std::abs(p.y - c.y) <= kButtonPx.y / 2 + 6)
            return b;
    }
    return -1;
}

bool ReplayBar::Covers(const engine::Device& device, engine::Vec2 screenPx) {
    const engine::Vec2 p = OnBar(device, screenPx);
    return std::abs(p.x) <= kSizePx.x / 2 && std::abs(p.y) <= kSizePx.y / 2;
}

void ReplayBar::Show(const engine::Device& device, bool orbit, bool paused, int speed, int focused, int pressed,
                     float played) {
    const float scale = ScaleFor(device);
    const engine::Vec2 centre = CentreFor(device);
    engine::Transform& t = GetTransform();
    t.SetLocalPosition({centre.x / engine::kUIPixelsPerUnit, centre.y / engine::kUIPixelsPerUnit, 0});
    t.SetLocalScale({scale, scale, 1});

    for (int b = 0; b < kButtonCount; ++b)
        if (faces[b]) faces[b]->SetColor(b == pressed ? kPressedFace : b == focused ? kFocusedFace : kFace);
    // Hidden by their alpha, not switched off: a switched-on label would wait
    // for a frame of the scene to fit its width, and a paused replay runs none.
    auto shown = [](engine::SceneObject* o, bool on) {
        if (!o) return;
        for (engine::Colorable* c : o->GetComponentsInChildren<engine::Colorable>(true))
            c->SetColor(c->GetColor().WithAlpha(on ? 1.0f : 0.0f));
    };
    auto showOne = [&](const std::array<engine::SceneObject*, 2>& pair, bool second) {
        shown(pair[0], !second);
        shown(pair[1], second);
    };
    // The camera button names the camera shown; pause and play name what a press does.
    showOne(cameraLabels, orbit);
    showOne(pauseLabels, paused);
    showOne(pauseIcons, paused);
    shown(orbitHint, orbit);
    if (speedText && speed != shownSpeed_) {
        shownSpeed_ = speed;
        speedText->SetText(std::to_string(speed) + "x");
    }
    if (progress) progress->SetFillAmount(std::clamp(played, 0.0f, 1.0f));
}
