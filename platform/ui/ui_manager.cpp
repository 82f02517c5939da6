// Interface manager: pointer tracking and hit tests through the 2D camera.
#include "platform/ui/ui_manager.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/ui/press_target.h"
#include "platform/ui/ui_camera.h"

namespace engine {

// Turns mouse and touch input into presses on the scene's PressTarget components. OnFrame passes
// pointer changes to Begin, Move and End, which share the slots in pointers_; a slot ties a
// pointer that is down to the target it went down on. TargetAt picks the winning target by running
// Contains on the active ones, through the camera GetCamera finds. PressAt and PressObject press
// at once, without a slot or held feedback.
const ClassInfo& UIManager::StaticClass() {
    static const auto info = DescribeClass<UIManager, Component>("UIManager", [](auto& c) {
        c.Operation("PressAt", std::function<bool(UIManager&, std::span<const std::string>)>(
                                   [](UIManager& m, std::span<const std::string> args) {
                                       if (args.size() != 2) return false;
                                       auto x = detail::ParseArg<float>(args[0]);
                                       auto y = detail::ParseArg<float>(args[1]);
                                       if (!x || !y) return false;
                                       // The result is dropped: the operation returns true once
                                       // both numbers parse, even if no target is there.
                                       m.PressAt({*x, *y});
                                       return true;
                                   }));
        c.Operation("SetInputEnabled", std::function<bool(UIManager&, std::span<const std::string>)>(
                                           [](UIManager& m, std::span<const std::string> args) {
                                               auto on = args.size() == 1 ? detail::ParseArg<bool>(args[0])
                                                                          : std::nullopt;
                                               if (on) m.SetEnabled(*on);
                                               return on.has_value();
                                           }));
        c.Field("enabled", std::function<FieldValue(const UIManager&)>([](const UIManager& m) { return m.Enabled(); }));
    });
    return info;
}

// Looks in the parents first, then for a UICamera in the scene. A failed search stores null, so
// the next call searches again.
Camera* UIManager::GetCamera() {
    if (Camera* c = camera.Get()) return c;
    Camera* found = Object().GetComponentInParent<Camera>();
    if (!found)
        if (UICamera* ui = GetScene().FindComponent<UICamera>()) found = &ui->GetCamera();
    camera = found;
    return found;
}

// Meets the ray with the plane z = 0 of the target's local space, so a moved, turned or scaled
// target needs no special case. viewDepth is written only on a hit.
bool UIManager::Contains(PressTarget& target, Camera& cam, Vec2 screen, float* viewDepth) {
    const Transform& ct = cam.GetTransform();
    Vec3 origin = OrthographicScreenToWorld(cam, GetScene().GetDevice(), screen);
    Vec3 direction = ct.Forward();
    // The pointer's ray through the camera, met with the target's own plane.
    const Transform& t = target.GetTransform();
    Vec3 o = t.InverseTransformPoint(origin);
    // Two transformed points are subtracted because the direction must not pick up the target's
    // translation.
    Vec3 d = t.InverseTransformPoint(origin + direction) - o;
    // A ray parallel to the plane never meets it, and the division below would blow up.
    if (std::fabs(d.z) < 1e-6f) return false;
    // With o.z = -10 and d.z = 2 the factor is 5, which brings z to 0.
    Vec3 p = o + d * (-o.z / d.z);
    if (!target.HitRect().Contains({p.x, p.y})) return false;
    // Depth of the target's origin along the view direction, not of the point hit.
    if (viewDepth) *viewDepth = (t.Position() - ct.Position()).Dot(direction);
    return true;
}

PressTarget* UIManager::TargetAt(Vec2 screen) {
    Camera* cam = GetCamera();
    if (!cam) return nullptr;
    if (auto* ui = cam->Object().GetComponent<UICamera>()) ui->Refresh();
    PressTarget* best = nullptr;
    int bestOrder = 0;
    float bestDepth = 0;
    for (PressTarget* target : GetScene().ComponentsOf<PressTarget>()) {
        if (!target->IsActiveAndEnabled() || target->Object().IsBeingDestroyed()) continue;
        float depth = 0;
        if (!Contains(*target, *cam, screen, &depth)) continue;
        int order = target->DrawOrder();
        // Later in creation order draws later, so it wins ties.
        if (!best || order > bestOrder || (order == bestOrder && depth <= bestDepth)) {
            best = target;
            bestOrder = order;
            bestDepth = depth;
        }
    }
    return best;
}

bool UIManager::PressAt(Vec2 screen) {
    if (!IsActiveAndEnabled()) return false;
    PressTarget* target = TargetAt(screen);
    if (!target) return false;
    target->Press();
    return true;
}

// Makes no hit test, so a target covered by another is pressed too.
bool UIManager::PressObject(std::string_view objectName) {
    if (!IsActiveAndEnabled()) return false;
    SceneObject* o = GetScene().Find(objectName);
    PressTarget* target = o ? o->GetComponentInChildren<PressTarget>() : nullptr;
    if (!target || !target->IsActiveAndEnabled()) return false;
    target->Press();
    return true;
}

// An id counts only while its slot is down, so a released slot never matches. Returns null when
// creating and every slot is taken.
UIManager::Pointer* UIManager::PointerFor(int id, bool create) {
    for (Pointer& p : pointers_)
        if (p.down && p.id == id) return &p;
    if (!create) return nullptr;
    for (Pointer& p : pointers_)
        if (!p.down) {
            p.id = id;
            p.down = true;
            p.target.Reset();
            return &p;
        }
    return nullptr;
}

void UIManager::Begin(int id, Vec2 position) {
    Pointer* p = PointerFor(id, true);
    if (!p) return;
    PressTarget* target = TargetAt(position);
    // The slot is kept even with no target, so a finger that lands on empty space and slides onto
    // a target is not taken for an untracked tap in End.
    p->target = target;
    if (target) target->SetHeld(true);
}

// The target stays the one from Begin: sliding off drops the held state, sliding back restores it.
void UIManager::Move(Pointer& p, Vec2 position) {
    PressTarget* target = p.target.Get();
    if (!target) return;
    // The feedback follows whether the pointer is still over its target.
    Camera* cam = GetCamera();
    target->SetHeld(cam && target->IsActiveAndEnabled() && Contains(*target, *cam, position, nullptr));
}

void UIManager::End(int id, Vec2 position, bool press, bool untrackedTaps) {
    Pointer* p = PointerFor(id, false);
    PressTarget* held = p ? p->target.Get() : nullptr;
    if (p) {
        // The slot is freed before SetHeld and Press run; held was read first because the reset
        // clears it.
        p->down = false;
        p->target.Reset();
    }
    if (held) held->SetHeld(false);
    // A cancelled touch ends here, with the held state dropped and nothing pressed.
    if (!press) return;
    if (p) {
        // Pressed only when released over the target it went down on.
        if (held && TargetAt(position) == held) held->Press();
    } else if (untrackedTaps) {
        // A finger put down and lifted within one frame.
        if (PressTarget* target = TargetAt(position)) target->Press();
    }
}

void UIManager::OnFrame() {
    Input& in = GetScene().GetInput();
    // Some hosts report a tap both as a touch and as a mouse click; while
    // fingers are on the screen (or just lifted) the mouse is left alone so
    // that a tap presses once.
    if (in.TouchCount() == 0) {
        Vec2 mouse = in.MousePosition();
        // Down, move and up are checked in this order so that a click that starts and ends within
        // one frame still presses.
        if (in.GetMouseButtonDown(MouseButton::Left)) Begin(kMouseId, mouse);
        if (Pointer* p = PointerFor(kMouseId, false); p && in.GetMouseButton(MouseButton::Left)) Move(*p, mouse);
        if (in.GetMouseButtonUp(MouseButton::Left)) End(kMouseId, mouse, true, false);
    }

    for (const Touch& t : in.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began: Begin(t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (Pointer* p = PointerFor(t.fingerId, false)) Move(*p, t.position);
                break;
            case TouchPhase::Ended: End(t.fingerId, t.position, true, true); break;
            case TouchPhase::Canceled: End(t.fingerId, t.position, false, false); break;
        }
    }
}

// Drops the held state and frees the slots, since a disabled manager should leave no target
// looking held.
void UIManager::OnDisable() {
    for (Pointer& p : pointers_) {
        if (PressTarget* t = p.target.Get()) t->SetHeld(false);
        p.down = false;
        p.target.Reset();
    }
}

}  // namespace engine
