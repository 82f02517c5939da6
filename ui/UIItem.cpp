// UIItem: the eased show, hide and forced hide movements of a sliding panel.
#include "ui/UIItem.h"

#include <span>
#include <string>

#include "platform/handle.h"
#include "platform/scene_object.h"
#include "platform/transform.h"

namespace {
// Closer than this counts as standing on the goal.
constexpr float kArrivedDistance = 0.00001f;

// Starts one of the panel's movements on the panel itself, for buttons.
auto RunOnPanel(engine::Routine (UIItem::*movement)()) {
    return [movement](UIItem& panel, std::span<const std::string> args) {
        if (!args.empty()) return false;
        panel.StartRoutine((panel.*movement)());
        return true;
    };
}
}  // namespace

const engine::ClassInfo& UIItem::StaticClass() {
    static const auto info = engine::DescribeClass<UIItem, engine::Component>("UIItem", [](auto& c) {
        c.Operation("Show", RunOnPanel(&UIItem::Show));
        c.Operation("Hide", RunOnPanel(&UIItem::Hide));
        c.Operation("ForceHide", RunOnPanel(&UIItem::ForceHide));
        c.Field("animating", &UIItem::animating);
        c.Field("isShowed", &UIItem::isShowed);
        c.Field("showDuration", &UIItem::showDuration);
        c.Field("hideDuration", &UIItem::hideDuration);
    });
    return info;
}

void UIItem::Init() { Init(kDefaultDuration, kDefaultDuration); }

void UIItem::Init(float showDur, float hideDur) {
    startPosition = GetTransform().LocalPosition();
    showPosition.z = startPosition.z;
    showDuration = showDur;
    hideDuration = hideDur;
}

bool UIItem::StandsOn(engine::Vec3 goal) const {
    return engine::Distance(GetTransform().LocalPosition(), goal) < kArrivedDistance;
}

bool UIItem::StepTowards(engine::Vec3 goal, float elapsed, float duration) {
    // A zero duration jumps to the goal rather than dividing by zero.
    const float s = duration > 0 ? engine::Clamp01(elapsed / duration) : 1.0f;
    const float w = 3 * s * s - 2 * s * s * s;
    engine::Vec3 position = GetTransform().LocalPosition();
    position.x = goal.x * w + position.x * (1 - w);
    position.y = goal.y * w + position.y * (1 - w);
    GetTransform().SetLocalPosition(position);
    return w >= 1;
}

// A movement that finds the panel on its goal ends at once. Otherwise it
// steps along the whole curve: the step with w = 1 puts the panel exactly on
// the goal and the movement ends on the step after it. It does not stop
// earlier when the blend has brought the panel within a hair of the goal,
// nor step on when another movement (a forced hide beside a show) has moved
// the panel again since: the movement that completes its curve last decides
// where the panel rests, and every movement ends.
//
// The movements may run on another component than the panel (the garage,
// the paint panel); if the panel goes away first, the movement just ends.
engine::Routine UIItem::Slide(Vec3Member goal, float UIItem::*duration, float stepSeconds) {
    const engine::Handle<UIItem> self(this);
    if (StandsOn(this->*goal)) co_return;
    float elapsed = 0;
    bool curveDone = false;
    while (!curveDone) {
        curveDone = StepTowards(this->*goal, elapsed, this->*duration);
        co_await engine::WaitSeconds{stepSeconds};
        if (!self) co_return;
        elapsed += stepSeconds;
    }
}

engine::Routine UIItem::Show() {
    if (animating) co_return;
    const engine::Handle<UIItem> self(this);
    StartShowing();
    animating = true;
    co_await Slide(&UIItem::showPosition, &UIItem::showDuration, kSlideStepSeconds);
    if (!self) co_return;
    animating = false;
    isShowed = true;
}

engine::Routine UIItem::Hide() {
    if (animating) co_return;
    const engine::Handle<UIItem> self(this);
    StartHiding();
    animating = true;
    co_await Slide(&UIItem::startPosition, &UIItem::hideDuration, kSlideStepSeconds);
    if (!self) co_return;
    animating = false;
    isShowed = false;
}

engine::Routine UIItem::ForceHide() {
    const engine::Handle<UIItem> self(this);
    StartHiding();
    co_await Slide(&UIItem::startPosition, &UIItem::hideDuration, kForcedStepSeconds);
    if (!self) co_return;
    isShowed = false;
}
