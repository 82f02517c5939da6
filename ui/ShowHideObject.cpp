// ShowHideObject: the per-frame watch of the text and the eased slide with
// its linear fade.
#include "ui/ShowHideObject.h"

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/text_mesh.h"
#include "ui/AlphaControl.h"

namespace {
// Closer than this counts as standing on the goal.
constexpr float kArrivedDistance = 0.00001f;
}  // namespace

const engine::ClassInfo& ShowHideObject::StaticClass() {
    static const auto info = engine::DescribeClass<ShowHideObject, engine::Component>("ShowHideObject", [](auto& c) {
        c.Field("hideTimeout", &ShowHideObject::hideTimeout);
        c.Field("showing", &ShowHideObject::showing);
        c.Field("hiding", &ShowHideObject::hiding);
    });
    return info;
}

void ShowHideObject::OnCreate() {
    startPosition = GetTransform().LocalPosition();
    alphaControl = Object().AddComponent<AlphaControl>();
    alphaControl->initLists();
}

void ShowHideObject::OnFrame() {
    const float dt = GetScene().GetTime().DeltaTime();
    const std::string& text = stringValue ? stringValue->GetText() : lastStringValue;
    if (initDelay >= 0) {
        initDelay -= dt;
    } else {
        if (text != lastStringValue) lastChange = hideTimeout;
        lastChange -= dt;
        if (lastChange <= 0)
            Step(startPosition, hideDuration, hiding, showing, false, dt);
        else
            Step(targetPosition, showDuration, showing, hiding, true, dt);
    }
    lastStringValue = text;
}

void ShowHideObject::Step(engine::Vec3 goal, float duration, bool& moving, bool& other, bool fadingIn, float dt) {
    engine::Transform& transform = GetTransform();
    if (engine::Distance(transform.LocalPosition(), goal) < kArrivedDistance) return;
    if (!moving) {
        // A movement begins from wherever the label is; it moves from the next frame on.
        moving = true;
        other = false;
        animDuration = 0;
        animStartPosition = transform.LocalPosition();
        return;
    }
    animDuration += dt;
    const float e = engine::SmoothStep01(animDuration / duration);
    transform.SetLocalPosition(animStartPosition * (1 - e) + goal * e);
    // The fade is linear and not clamped, unlike the slide.
    const float progress = animDuration / duration;
    alphaControl->setAlpha(fadingIn ? progress : 1 - progress);
}
