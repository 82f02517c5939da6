// TutorialScreen: setting a window up, lifting its object, easing the time
// scale, the keys of each step, and closing.
#include "ui/TutorialScreen.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/ProfileKeys.h"
#include "app/Texts.h"
#include "app/X.h"
#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/screen_anchor.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_camera.h"
#include "ui/AlphaControl.h"
#include "ui/TouchControlsFade.h"
#include "ui/RunControls.h"
#include "app/AccessSettings.h"
#include "ui/KeyLabel.h"

namespace {

// The easing of the time scale: this share of the way per second of real
// time (a tenth of a second's frames close most of the gap).
constexpr float kTimeScaleEasePerSecond = 10;
// The lifted object stands this far in front of the dimming.
constexpr float kLiftInFront = 2;
// The ring stands this many pixels out from the lifted object's edges.
constexpr float kSelectorMarginPixels = 14;
// A control longer than this many times its height (or the other way
// round) is framed rather than ringed.
constexpr float kRingAspectLimit = 1.35f;

// Run-tutorial steps and what their keys do.
constexpr int kStepFirstWindow = 1;
constexpr int kStepFirstRightTurn = 2;
constexpr int kStepSecondRightTurn = 3;
constexpr int kStepLeftTurn = 4;
constexpr int kStepNitro = 5;
constexpr int kStepPolice = 6;
constexpr int kStepRoadBlock = 7;
// The garage tutorial's steps start here.
constexpr int kStepGarageFirst = 20;
// The last window of the garage tutorial closes at this step.
constexpr int kStepGarageDone = 29;
constexpr int kNoTutorial = -1;

std::string FormatPosition(engine::Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

bool IsActive(const engine::SceneObject* o) { return o && o->ActiveSelf(); }

}  // namespace

TutorialHintKind ChooseTutorialHint(bool isDeviceMobile, engine::InputDevice lastDevice) {
    switch (lastDevice) {
        case engine::InputDevice::Controller: return TutorialHintKind::Controller;
        case engine::InputDevice::Touch: return TutorialHintKind::Finger;
        case engine::InputDevice::Keyboard: return TutorialHintKind::Keys;
        case engine::InputDevice::Mouse:
        case engine::InputDevice::None: break;
    }
    return isDeviceMobile ? TutorialHintKind::Finger : TutorialHintKind::Keys;
}

TutorialKey TutorialKeyForStep(int tutorialStep) {
    switch (tutorialStep) {
        case kStepFirstRightTurn:
        case kStepSecondRightTurn:
        case kStepPolice: return TutorialKey::Right;
        case kStepLeftTurn: return TutorialKey::Left;
        case kStepNitro: return TutorialKey::Up;
        default: return TutorialKey::None;
    }
}

TutorialKey TutorialKeyForWindow(int tutorialStep, bool pointsAtControl) {
    const TutorialKey key = TutorialKeyForStep(tutorialStep);
    if (key == TutorialKey::None && tutorialStep >= kStepGarageFirst && pointsAtControl) return TutorialKey::Confirm;
    return key;
}

std::string_view SpeechBoxFor(std::string_view textId) {
    if (textId == "TUTORIAL_1" || textId == "TUTORIAL_2" || textId == "TUTORIAL_4" || textId == "TUTORIAL_5")
        return "caja3";
    if (textId == "TUTORIAL_3") return "caja2";
    return {};
}

const engine::ClassInfo& TutorialScreen::StaticClass() {
    static const auto info = engine::DescribeClass<TutorialScreen, engine::Component>("TutorialScreen", [](auto& c) {
        c.Operation("Confirm", &TutorialScreen::Confirm);
        c.Operation("TutorialActionPressed", &TutorialScreen::TutorialActionPressed);
        c.Field("TEXT", std::function<engine::FieldValue(const TutorialScreen&)>(
                            [](const TutorialScreen& s) { return engine::FieldValue{s.myProps.TEXT}; }));
        c.Field("clickable", std::function<engine::FieldValue(const TutorialScreen&)>(
                                 [](const TutorialScreen& s) { return engine::FieldValue{s.myProps.clickable}; }));
        c.Field("chained", std::function<engine::FieldValue(const TutorialScreen&)>([](const TutorialScreen& s) {
                    return engine::FieldValue{static_cast<std::int64_t>(s.chainTutorials.size())};
                }));
    });
    return info;
}

// ---- Creation ----

void TutorialScreen::OnCreate() {
    if (X* x = X::Instance(GetScene())) x->tutorialActive = true;
    if (alphaControl) alphaControl->initLists();
    CopyScreenAnchors(true);
}

void TutorialScreen::OnEnable() { game = GetScene().FindComponent<RunControls>(); }

void TutorialScreen::CopyScreenAnchors(bool log) {
    X* x = X::Instance(GetScene());
    engine::SceneObject* camera = x ? x->obj2DCam.Get() : nullptr;
    if (!camera) return;
    const std::string lowerLeft = engine::AnchorObjectName(engine::AnchorSide::LowerLeft);
    const std::string lowerRight = engine::AnchorObjectName(engine::AnchorSide::LowerRight);
    engine::SceneObject* ownLeft = Object().FindChild(lowerLeft);
    engine::SceneObject* ownRight = Object().FindChild(lowerRight);
    engine::SceneObject* camLeft = camera->FindChild(lowerLeft);
    engine::SceneObject* camRight = camera->FindChild(lowerRight);
    if (log && ownLeft && camLeft) {
        engine::Log& out = GetScene().GetLog();
        out.Info("tut anch " + FormatPosition(ownLeft->GetTransform().Position()));
        out.Info("cam anch " + FormatPosition(camLeft->GetTransform().Position()));
    }
    auto copy = [](engine::SceneObject* to, engine::SceneObject* from) {
        if (!to || !from) return;
        const engine::Vec3 own = to->GetTransform().LocalPosition();
        const engine::Vec3 cam = from->GetTransform().LocalPosition();
        to->GetTransform().SetLocalPosition({cam.x, cam.y, own.z});
    };
    copy(ownLeft, camLeft);
    copy(ownRight, camRight);
}

// ---- Setting up ----

void TutorialScreen::SetTutorialScreen(const TutorialProperties& props) {
    engine::Scene& scene = GetScene();
    X* x = X::Instance(scene);
    myProps = props;

    // 1. The text and its box.
    const bool hasText = props.TEXT != kTutorialNoText;
    if (!hasText) {
        if (sprCaja) sprCaja->Object().SetActive(false);
        if (objText) objText->SetActive(false);
    } else {
        if (tutorialText) tutorialText->SetText(LookUpText(scene, props.TEXT));
        if (sprCaja)
            if (std::string_view box = SpeechBoxFor(props.TEXT); !box.empty()) sprCaja->SetSprite(box);
    }

    // 2. Hints for the device.
    ShowHints();

    // 3. On the current root's 2D camera.
    if (x && x->obj2DCam) Object().SetParent(x->obj2DCam.Get(), false);
    GetTransform().SetLocalPosition({0, 0, 0});

    // 4. The lifted object, or the confirm button.
    engine::SceneObject* object = props.tutorialObj.Get();
    if (!object) {
        if (btnConfirm) btnConfirm->SetActive(true);
    } else {
        Lift(*object);
        if (props.clickable) {
            if (btnConfirm) btnConfirm->SetActive(false);
            if (selector) selector->SetActive(true);
            PlaceSelector();
        } else if (btnConfirm) {
            btnConfirm->SetActive(true);
        }
    }
    if (fingerUI)
        fingerUI->SetActive(hintKind == TutorialHintKind::Finger && object && props.clickable);
    LayOutBox();
    laidOutWidth = scene.GetDevice().screenWidth;
    laidOutHeight = scene.GetDevice().screenHeight;

    // The window fades in on real time (the game may be slowing to a stop).
    if (alphaControl && fadeInSeconds > 0) {
        alphaControl->setAlpha(0);
        StartRoutine(alphaControl->Fade(0, 1, fadeInSeconds));
    }
}

void TutorialScreen::SetTutorialScreen(const TutorialProperties& props, const std::vector<TutorialProperties>& chain) {
    SetTutorialScreen(props);
    chainTutorials = chain;
}

void TutorialScreen::ShowTutorial(const TutorialProperties& props, const std::vector<TutorialProperties>* chain) {
    if (chain)
        SetTutorialScreen(props, *chain);
    else
        SetTutorialScreen(props);
}

void TutorialScreen::ShowHints() {
    X* x = X::Instance(GetScene());
    hintKind = ChooseTutorialHint(x && x->isDeviceMobile, GetScene().GetInput().LastDevice());
    const TutorialKey key =
        TutorialKeyForWindow(x ? x->tutorialStep : kNoTutorial, myProps.tutorialObj && myProps.clickable);
    const bool keys = hintKind == TutorialHintKind::Keys && key != TutorialKey::None;
    const bool pad = hintKind == TutorialHintKind::Controller && key != TutorialKey::None;
    // The pictures show the keys the game came with; a key or button the
    // player chose instead is shown by its name.
    const ControlBindings& controls = AccessSettings::Of(GetScene()).controls;
    const ControlAction action = key == TutorialKey::Left    ? ControlAction::TurnLeft
                                 : key == TutorialKey::Right ? ControlAction::TurnRight
                                                             : ControlAction::Nitro;
    // The confirm step shows Return (or the face button), never a chosen key.
    const bool confirm = key == TutorialKey::Confirm;
    const bool ownKey = keys && boundKey && !confirm && !controls.IsDefaultKey(action);
    const bool ownPad = pad && boundPad && !confirm && !controls.IsDefaultPad(action);
    if (keyUI) keyUI->SetActive(keys);
    if (rightKey) rightKey->SetActive(keys && !ownKey && key == TutorialKey::Right);
    if (leftKey) leftKey->SetActive(keys && !ownKey && key == TutorialKey::Left);
    if (upKey) upKey->SetActive(keys && !ownKey && key == TutorialKey::Up);
    if (enterKey) enterKey->SetActive(keys && confirm);
    if (boundKey) boundKey->SetActive(ownKey);
    if (ownKey && boundKeyText) boundKeyText->SetText(KeyLabel(controls.KeyOf(action)));
    if (padUI) padUI->SetActive(pad);
    if (padRight) padRight->SetActive(pad && !ownPad && key == TutorialKey::Right);
    if (padLeft) padLeft->SetActive(pad && !ownPad && key == TutorialKey::Left);
    if (padUp) padUp->SetActive(pad && !ownPad && (key == TutorialKey::Up || confirm));
    if (boundPad) boundPad->SetActive(ownPad);
    if (ownPad && boundPadText) boundPadText->SetText(KeyLabel(controls.PadOf(action)));
}

void TutorialScreen::LayOutBox() {
    // Pixels at the window's authored size, from the top of the box down.
    float below = 0;
    if (engine::SceneObject* box = sprCaja ? &sprCaja->Object() : nullptr) {
        // The box hangs from a margin below the top of the screen, over the
        // road ahead rather than over the car the window talks about.
        const engine::Device& device = GetScene().GetDevice();
        const engine::SceneObject* fit = box->Parent();
        const float fitScale = fit ? std::max(fit->GetTransform().LocalScale().y, 1e-4f) : 1.0f;
        const float halfScreenPx = static_cast<float>(device.screenHeight) / 2 / fitScale;
        float topPx = halfScreenPx - boxTopMarginPixels;
        engine::Transform& bt = box->GetTransform();
        if (box->ActiveSelf() && tutorialText) {
            // The text is drawn at the window's scale with its object scaled
            // back, so its size times that scale is in the box's pixels.
            const engine::Vec2 textPx = tutorialText->SizePixels() * tutorialText->GetTransform().LocalScale().x;
            const engine::Vec2 boxPx{std::max(minBoxWidthPixels, textPx.x + 2 * boxPaddingPixels),
                                     textPx.y + 2 * boxPaddingPixels};
            // Never over the lifted object: below it, or above it when
            // there is no room below.
            if (const auto marked = fit ? MarkedRect(fit->GetTransform()) : std::nullopt) {
                const float x = bt.LocalPosition().x * engine::kUIPixelsPerUnit;
                const bool across = marked->min.x < x + boxPx.x / 2 && marked->max.x > x - boxPx.x / 2;
                if (across && marked->min.y < topPx && marked->max.y > topPx - boxPx.y) {
                    const float underPx = marked->min.y - belowBoxGapPixels;
                    topPx = underPx - boxPx.y > -halfScreenPx + belowBoxGapPixels
                                ? underPx
                                : marked->max.y + belowBoxGapPixels + boxPx.y;
                }
            }
            sprCaja->SetDimensions(boxPx);
            // The box hangs from its top edge; the text sits in its middle.
            sprCaja->SetPivot({0.5f, 1.0f});
            if (objText)
                objText->GetTransform().SetLocalPosition({bt.LocalPosition().x,
                                                          (topPx - boxPx.y / 2) / engine::kUIPixelsPerUnit,
                                                          objText->GetTransform().LocalPosition().z});
            below = topPx - boxPx.y - belowBoxGapPixels;
        } else {
            below = topPx;
        }
        bt.SetLocalPosition({bt.LocalPosition().x, topPx / engine::kUIPixelsPerUnit, bt.LocalPosition().z});
    }
    auto place = [&below](engine::SceneObject* o, float heightPx) {
        if (!IsActive(o)) return;
        engine::Transform& t = o->GetTransform();
        t.SetLocalPosition({t.LocalPosition().x, (below - heightPx / 2) / engine::kUIPixelsPerUnit, t.LocalPosition().z});
        below -= heightPx + 16;
    };
    constexpr float kHintRowPx = 80;
    constexpr float kConfirmPx = 78;
    // Hints stand under the box when there is no ring to stand beside.
    const bool besideRing = myProps.tutorialObj && myProps.clickable;
    if (!besideRing) {
        place(keyUI, kHintRowPx);
        place(padUI, kHintRowPx);
    }
    place(btnConfirm, kConfirmPx);
}

// ---- The lifted object ----

void TutorialScreen::Lift(engine::SceneObject& object) {
    engine::Transform& t = object.GetTransform();
    originalObjZ = t.Position().z;
    lifted = &object;
    liftedParent = object.Parent();
    if (btnTutorialAction) {
        btnTutorialAction->SetParent(object.Parent(), false);
        btnTutorialAction->GetTransform().SetLocalPosition({0, 0, 0});
        btnTutorialAction->GetTransform().SetLocalRotation(engine::Quat::Identity());
        btnTutorialAction->GetTransform().SetLocalScale({1, 1, 1});
        object.SetParent(btnTutorialAction, true);
    }
    const float bgZ = bg ? bg->GetTransform().Position().z : t.Position().z;
    const engine::Vec3 at = t.Position();
    t.SetPosition({at.x, at.y, bgZ - kLiftInFront});

    // Drawn above the dimming, in its own order.
    liftedDepths.clear();
    int lowest = 0;
    bool any = false;
    for (engine::Sprite* s : object.GetComponentsInChildren<engine::Sprite>(true)) {
        lowest = any ? std::min(lowest, s->Depth()) : s->Depth();
        any = true;
    }
    for (engine::TextMesh* s : object.GetComponentsInChildren<engine::TextMesh>(true)) {
        lowest = any ? std::min(lowest, s->Depth()) : s->Depth();
        any = true;
    }
    const int raise = liftedDepth - lowest;
    for (engine::Sprite* s : object.GetComponentsInChildren<engine::Sprite>(true)) {
        liftedDepths.push_back({engine::Handle<engine::Component>(s), s->Depth()});
        s->SetDepth(s->Depth() + raise);
    }
    for (engine::TextMesh* s : object.GetComponentsInChildren<engine::TextMesh>(true)) {
        liftedDepths.push_back({engine::Handle<engine::Component>(s), s->Depth()});
        s->SetDepth(s->Depth() + raise);
    }

    // A faded control (the run's touch buttons step back while keys drive)
    // shows while the window points at it.
    liftedAlphas.clear();
    for (AlphaControl* fader : object.GetComponentsInChildren<AlphaControl>(true)) {
        liftedAlphas.push_back({engine::Handle<AlphaControl>(fader), fader->GetAlpha()});
        fader->setAlpha(1);
    }

    if (!myProps.clickable) return;
    // A press on the object does what it always does, then closes the window.
    watchedTargets.clear();
    engine::Handle<TutorialScreen> self(this);
    for (engine::PressTarget* target : object.GetComponentsInChildren<engine::PressTarget>(true)) {
        target->RefreshParentLink();
        target->afterPress = [self] {
            if (TutorialScreen* screen = self.Get()) screen->TutorialActionPressed();
        };
        watchedTargets.emplace_back(target);
    }
}

void TutorialScreen::PutBack() {
    for (const auto& target : watchedTargets)
        if (engine::PressTarget* t = target.Get()) t->afterPress = nullptr;
    watchedTargets.clear();
    for (const LiftedDepth& entry : liftedDepths) {
        if (auto* s = dynamic_cast<engine::Sprite*>(entry.item.Get())) s->SetDepth(entry.depth);
        if (auto* s = dynamic_cast<engine::TextMesh*>(entry.item.Get())) s->SetDepth(entry.depth);
    }
    liftedDepths.clear();
    // The faders go back to what they showed, or to what the touch buttons'
    // fade says now.
    if (!liftedAlphas.empty()) {
        for (const LiftedAlpha& entry : liftedAlphas)
            if (AlphaControl* fader = entry.fader.Get()) fader->setAlpha(entry.alpha);
        if (auto* touch = GetScene().FindComponent<TouchControlsFade>()) touch->Apply();
    }
    liftedAlphas.clear();
    engine::SceneObject* object = lifted.Get();
    lifted.Reset();
    if (object && !object->IsBeingDestroyed()) {
        engine::Transform& t = object->GetTransform();
        const engine::Vec3 at = t.Position();
        t.SetPosition({at.x, at.y, originalObjZ});
        engine::SceneObject* parent = liftedParent.Get();
        if (parent && !parent->IsBeingDestroyed()) object->SetParent(parent, true);
    }
    liftedParent.Reset();
    if (btnTutorialAction && !Object().IsBeingDestroyed()) btnTutorialAction->SetParent(&Object(), false);
}

std::optional<engine::UIRect> TutorialScreen::MarkedRect(const engine::Transform& space) {
    engine::SceneObject* object = myProps.tutorialObj.Get();
    auto* target = object ? object->GetComponentInChildren<engine::PressTarget>(true) : nullptr;
    if (!target) return std::nullopt;
    const engine::UIRect rect = target->HitRect();
    const engine::Transform& tt = target->GetTransform();
    const engine::Vec3 a = space.InverseTransformPoint(tt.TransformPoint({rect.min.x, rect.min.y, 0}));
    const engine::Vec3 b = space.InverseTransformPoint(tt.TransformPoint({rect.max.x, rect.max.y, 0}));
    // With the ring's margin and its pulse.
    const float margin = kSelectorMarginPixels * 2;
    return engine::UIRect{{std::min(a.x, b.x) * engine::kUIPixelsPerUnit - margin,
                           std::min(a.y, b.y) * engine::kUIPixelsPerUnit - margin},
                          {std::max(a.x, b.x) * engine::kUIPixelsPerUnit + margin,
                           std::max(a.y, b.y) * engine::kUIPixelsPerUnit + margin}};
}

void TutorialScreen::PlaceSelector() {
    engine::SceneObject* object = myProps.tutorialObj.Get();
    if (!selector || !object || !myProps.clickable) return;
    engine::Transform& st = selector->GetTransform();
    const engine::Vec3 at = object->GetTransform().Position();
    st.SetPosition({at.x, at.y, st.Position().z});
    // The ring takes the size of what is pressed; a long control gets a
    // frame round it instead, which a ring would have to be far too big for.
    auto* target = object->GetComponentInChildren<engine::PressTarget>(true);
    engine::Sprite* ring = selectorRing ? selectorRing : selector->GetComponentInChildren<engine::Sprite>(true);
    if (!target || !ring) return;
    const engine::UIRect rect = target->HitRect();
    const engine::Transform& tt = target->GetTransform();
    const engine::Vec3 a = tt.TransformPoint({rect.min.x, rect.min.y, 0});
    const engine::Vec3 b = tt.TransformPoint({rect.max.x, rect.max.y, 0});
    const engine::Vec3 scale = st.LossyScale();
    const float w = std::abs(b.x - a.x) * engine::kUIPixelsPerUnit / std::max(scale.x, 1e-4f);
    const float h = std::abs(b.y - a.y) * engine::kUIPixelsPerUnit / std::max(scale.y, 1e-4f);
    const bool framed = selectorFrame && std::max(w, h) > kRingAspectLimit * std::max(std::min(w, h), 1.0f);
    if (selectorFrame && selectorFrame->Object().ActiveSelf() != framed) selectorFrame->Object().SetActive(framed);
    if (ring->Object().ActiveSelf() == framed) ring->Object().SetActive(!framed);
    if (framed) {
        const engine::Vec2 framePx{w + 2 * kSelectorMarginPixels, h + 2 * kSelectorMarginPixels};
        selectorFrame->SetDimensions(framePx);
        PlaceHintsBeside(at, framePx.x / 2 * scale.x / engine::kUIPixelsPerUnit);
        return;
    }
    const float side = std::max(w, h) + 2 * kSelectorMarginPixels;
    ring->SetDimensions({side, side});
    PlaceHintsBeside(at, side / 2 * scale.x / engine::kUIPixelsPerUnit);
}

bool TutorialScreen::CoversLiftedGroup(engine::UIRect world) {
    engine::SceneObject* group = liftedParent.Get();
    if (!group) return false;
    auto covers = [&](auto& graphic) {
        // The lifted control itself stands under the action holder.
        if (btnTutorialAction && (&graphic.Object() == btnTutorialAction || graphic.Object().IsDescendantOf(btnTutorialAction)))
            return false;
        if (!graphic.Object().ActiveInHierarchy()) return false;
        const engine::UIRect r = graphic.LocalBounds();
        const engine::Transform& t = graphic.GetTransform();
        const engine::Vec3 a = t.TransformPoint({r.min.x, r.min.y, 0});
        const engine::Vec3 b = t.TransformPoint({r.max.x, r.max.y, 0});
        return std::min(a.x, b.x) < world.max.x && std::max(a.x, b.x) > world.min.x && std::min(a.y, b.y) < world.max.y &&
               std::max(a.y, b.y) > world.min.y;
    };
    for (engine::Sprite* s : group->GetComponentsInChildren<engine::Sprite>())
        if (covers(*s)) return true;
    for (engine::TextMesh* t : group->GetComponentsInChildren<engine::TextMesh>())
        if (covers(*t)) return true;
    return false;
}

void TutorialScreen::PlaceHintsBeside(engine::Vec3 at, float ringRadius) {
    // Beside the ring, on the side toward the middle of the screen, so the
    // key reads as "this button, or this key"; on the other side when that
    // one has no room or would cover the rest of the control's group, and
    // above the ring when neither side has room.
    const engine::Vec3 middle = GetTransform().Position();
    const float halfScreen = static_cast<float>(GetScene().GetDevice().screenWidth) / 2 / engine::kUIPixelsPerUnit;
    const float screenLeft = middle.x - halfScreen;
    const float screenRight = middle.x + halfScreen;
    for (engine::SceneObject* group : {keyUI, padUI}) {
        if (!IsActive(group)) continue;
        engine::Vec2 lo{0, 0}, hi{0, 0};
        bool any = false;
        for (engine::Sprite* s : group->GetComponentsInChildren<engine::Sprite>()) {
            const engine::UIRect r = s->LocalBounds();
            const engine::Transform& t = s->GetTransform();
            for (engine::Vec3 p : {t.TransformPoint({r.min.x, r.min.y, 0}), t.TransformPoint({r.max.x, r.max.y, 0})}) {
                lo = any ? engine::Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)} : engine::Vec2{p.x, p.y};
                hi = any ? engine::Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)} : engine::Vec2{p.x, p.y};
                any = true;
            }
        }
        if (!any) continue;
        engine::Transform& gt = group->GetTransform();
        const engine::Vec3 g = gt.Position();
        const float gap = hintGapPixels / engine::kUIPixelsPerUnit * gt.LossyScale().x;
        const float width = hi.x - lo.x;
        const float height = hi.y - lo.y;
        // Where the group's left edge goes on each side of the ring.
        const float rightSide = at.x + ringRadius + gap;
        const float leftSide = at.x - ringRadius - gap - width;
        const bool towardRight = at.x <= middle.x;
        auto fits = [&](float l) { return l >= screenLeft && l + width <= screenRight; };
        // A side is good when it is on the screen and leaves the rest of
        // the lifted control's group (a price beside a buy button) in sight.
        auto good = [&](float l) {
            return fits(l) && !CoversLiftedGroup({{l, at.y - height / 2}, {l + width, at.y + height / 2}});
        };
        const float first = towardRight ? rightSide : leftSide;
        const float second = towardRight ? leftSide : rightSide;
        float left = good(first) || (fits(first) && !good(second)) ? first : second;
        float y = at.y;
        if (!fits(left)) {
            left = at.x - width / 2;
            y = at.y + ringRadius + gap + height / 2;
        }
        // Move the group so its drawn extent lands there, centred on y.
        gt.SetPosition({g.x + (left - lo.x), g.y + (y - (lo.y + hi.y) / 2), g.z});
    }
}

// ---- Every frame ----

void TutorialScreen::OnFrame() {
    if (closed) return;
    engine::Scene& scene = GetScene();
    // 1. Ease the time scale toward the window's own, on real time.
    const engine::Time& time = scene.GetTime();
    const float k = std::clamp(kTimeScaleEasePerSecond * time.UnscaledDeltaTime(), 0.0f, 1.0f);
    const float scale = time.TimeScale();
    X::SetTimeScale(scene, scale + (myProps.targetTimeScale - scale) * k);
    // 2. The ring follows the object.
    PlaceSelector();
    // 3. The keys.
    HandleKeys();
}

void TutorialScreen::HandleKeys() {
    const engine::Input& input = GetScene().GetInput();
    X* x = X::Instance(GetScene());
    const int step = x ? x->tutorialStep : kNoTutorial;
    // The run's own keys and buttons, as the player has bound them.
    const ControlBindings& controls = AccessSettings::Of(GetScene()).controls;
    const bool left = controls.Down(input, ControlAction::TurnLeft);
    const bool right = controls.Down(input, ControlAction::TurnRight);
    const bool up = controls.Down(input, ControlAction::Nitro);
    if (left) {
        // A left key at a step that refuses it also ends the key checks.
        if (step == kStepLeftTurn || step == kStepPolice) {
            if (game) game->PressTurnLeft();
            Close();
        }
        return;
    }
    if (right) {
        if (step == kStepFirstRightTurn || step == kStepSecondRightTurn || step == kStepPolice) {
            if (game) game->PressTurnRight();
            Close();
        }
        return;
    }
    if (up && (step == kStepFirstWindow || step == kStepNitro || step == kStepRoadBlock)) {
        if (game) game->PressNitro();
        Close();
        return;
    }
    // Enter does what the window asks: its confirm button, or the lifted
    // control (so the garage's windows can be answered from the keyboard);
    // in the garage Space too, as on the garage's own buttons.
    if (input.GetKeyDown(engine::Key::Enter) || input.GetKeyDown(engine::Key::PadSouth) ||
        (step >= kStepGarageFirst && input.GetKeyDown(engine::Key::Space))) {
        if (IsActive(btnConfirm)) {
            Confirm();
        } else if (!watchedTargets.empty()) {
            if (engine::PressTarget* target = watchedTargets.front().Get()) target->Press();
        }
    }
}

void TutorialScreen::OnLateFrame() {
    if (closed) return;
    // After the screen anchors have placed the lifted object for this frame.
    PlaceSelector();
    // The window follows a change of the screen's size.
    const engine::Device& device = GetScene().GetDevice();
    // The text's new wrapping comes a frame later, with the window's scale.
    if (device.screenWidth != laidOutWidth || device.screenHeight != laidOutHeight) {
        laidOutWidth = device.screenWidth;
        laidOutHeight = device.screenHeight;
        relayoutFrames = 2;
    }
    if (relayoutFrames > 0) {
        --relayoutFrames;
        LayOutBox();
    }
}

// ---- Closing ----

void TutorialScreen::Confirm() { Close(); }

void TutorialScreen::TutorialActionPressed() { Close(); }

void TutorialScreen::Close() {
    if (closed) return;
    closed = true;
    engine::Scene& scene = GetScene();
    X* x = X::Instance(scene);
    // 1. No window is open now (the next of a chain opens one again).
    if (x) x->tutorialActive = false;
    // 2. The lifted object goes back where it was.
    PutBack();
    // 3. The next window of the chain, set up while the step is still this one.
    if (x && !chainTutorials.empty()) {
        const TutorialProperties next = chainTutorials.front();
        if (chainTutorials.size() >= 2) {
            const std::vector<TutorialProperties> rest(chainTutorials.begin() + 1, chainTutorials.end());
            x->AddTutorialScreen(next, rest);
        } else {
            x->AddTutorialScreen(next);
        }
    }
    // 4. The game runs again at once.
    X::SetTimeScale(scene, 1);
    if (!x) {
        scene.Destroy(&Object());
        return;
    }
    // 5. What the step needs.
    engine::SceneObject* object = myProps.tutorialObj.Get();
    switch (x->tutorialStep) {
        case kStepFirstRightTurn:
        case kStepSecondRightTurn:
            if (object) object->SetActive(false);
            break;
        case kStepLeftTurn:
            if (game) game->ShowTurnRightButton(true);
            break;
        case kStepPolice:
            if (game) game->ShowTurnRightButton(false);
            break;
        case kStepRoadBlock:
            X::SaveSetBool(scene.Prefs(), profile_keys::kRunTutorialDone, true);
            x->StartGarage();
            break;
        case kStepGarageDone:
            X::SaveSetBool(scene.Prefs(), profile_keys::kGarageTutorialDone, true);
            x->tutorialStep = kNoTutorial;
            break;
        default: break;
    }
    // 6. One step on.
    if (myProps.incrementTutorialStep) {
        ++x->tutorialStep;
        scene.GetLog().Info("actual step " + std::to_string(x->tutorialStep));
    }
    // 7. Gone at the end of the frame.
    scene.Destroy(&Object());
}

void TutorialScreen::OnDisable() {
    if (closed) return;
    // Taken away while open (its root was replaced): the lifted object goes
    // back, and the manager may open windows again.
    PutBack();
    if (X* x = X::Instance(GetScene())) x->tutorialActive = false;
}
