// BustedAnim: scale and colour of the busted text over real time, and its
// sound once.
#include "run/BustedAnim.h"

#include <algorithm>

#include "app/X.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/text_mesh.h"
#include "run/FindGame.h"
#include "run/Game.h"

const engine::ClassInfo& BustedAnim::StaticClass() {
    static const auto info = engine::DescribeClass<BustedAnim, engine::Component>("BustedAnim", [](auto& c) {
        c.Field("animTime", &BustedAnim::animTime);
    });
    return info;
}

void BustedAnim::OnCreate() {
    // The start colour and scale are applied here as well, so the text already stands at its
    // landing start before the first OnFrame runs.
    if (!game) game = FindGameAbove(Object());
    // Created when the text is first shown.
    if (txtBusted) txtBusted->SetColor(startColor);
    GetTransform().SetLocalScale({kStartScale, kStartScale, kStartScale});
}

void BustedAnim::OnFrame() {
    const float step = kSpeed * GetScene().GetTime().UnscaledDeltaTime();
    // The sound as the text lands, once.
    if (animTime < 1 && animTime + step >= 1 && game) {
        if (X* app = X::Instance(GetScene())) app->PlaySND(game->sndBusted, 1.0f);
    }
    animTime += step;
    const float t = std::clamp(animTime, 0.0f, 1.0f);
    // Linear from kStartScale down to 1: halfway, 10 + 0.5 * (1 - 10) = 5.5.
    const float scale = kStartScale + t * (1 - kStartScale);
    GetTransform().SetLocalScale({scale, scale, scale});
    if (txtBusted)
        txtBusted->SetColor(engine::Color(startColor.r + t * (targetColor.r - startColor.r),
                                          startColor.g + t * (targetColor.g - startColor.g),
                                          startColor.b + t * (targetColor.b - startColor.b),
                                          startColor.a + t * (targetColor.a - startColor.a)));
}
