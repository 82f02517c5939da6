// Press target: hit rectangle, target resolution through the class
// registry, pressed feedback.
#include "platform/ui/press_target.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_mesh.h"

namespace engine {

// Turns a press into a call of a named operation found through the class registry. Press runs
// onPress, resolves a component, calls the operation on it with the string arguments, and then
// runs afterPress whether or not an operation ran. A component found by walking up the parents is
// kept in foundAbove_ until RefreshParentLink drops it or it is no longer above this object. The
// other methods give the area that can be hit, the order it draws in and the shrinking while held.
const ClassInfo& PressTarget::StaticClass() {
    static const auto info = DescribeClass<PressTarget, Component>("PressTarget", [](auto& c) {
        c.Operation("Press", &PressTarget::Press);
        c.Operation("RefreshParentLink", &PressTarget::RefreshParentLink);
        c.Field("operation", &PressTarget::operation);
    });
    return info;
}

void PressTarget::SetTarget(Component& component, std::string op, std::vector<std::string> args) {
    targetComponent = &component;
    targetObject.Reset();
    operation = std::move(op);
    arguments = std::move(args);
}

void PressTarget::SetTarget(SceneObject& object, std::string op, std::vector<std::string> args) {
    targetComponent.Reset();
    targetObject = &object;
    operation = std::move(op);
    arguments = std::move(args);
}

UIRect PressTarget::HitRect() {
    // One non-zero side is enough for the explicit rectangle to win over the graphics. Sizes count
    // by magnitude, so centre (0, 0) with size (-4, 2) gives (-2, -1) to (2, 1).
    if (rectSize.x != 0 || rectSize.y != 0) {
        Vec2 half(std::fabs(rectSize.x) * 0.5f, std::fabs(rectSize.y) * 0.5f);
        return {rectCenter - half, rectCenter + half};
    }
    if (auto* sprite = Object().GetComponent<Sprite>()) return sprite->LocalBounds();
    if (auto* text = Object().GetComponent<TextMesh>()) return text->LocalBounds();
    // A button whose picture sits on a child: that picture's rectangle, in
    // this object's space.
    if (auto* sprite = Object().GetComponentInChildren<Sprite>()) return InOwnSpace(sprite->LocalBounds(), *sprite);
    if (auto* text = Object().GetComponentInChildren<TextMesh>()) return InOwnSpace(text->LocalBounds(), *text);
    return {};
}

UIRect PressTarget::InOwnSpace(UIRect rect, const Component& graphic) const {
    const Transform& from = graphic.GetTransform();
    const Transform& to = GetTransform();
    // Starts inside out, so that the first corner sets both min and max. All four corners are
    // needed because a turned child can have its extremes at any of them; the result is the
    // upright box around them.
    UIRect out{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (Vec2 corner : {rect.min, rect.max, Vec2{rect.min.x, rect.max.y}, Vec2{rect.max.x, rect.min.y}}) {
        Vec3 p = to.InverseTransformPoint(from.TransformPoint({corner.x, corner.y, 0}));
        out.min = {std::min(out.min.x, p.x), std::min(out.min.y, p.y)};
        out.max = {std::max(out.max.x, p.x), std::max(out.max.y, p.y)};
    }
    return out;
}

int PressTarget::DrawOrder() const {
    if (auto* sprite = Object().GetComponentInChildren<Sprite>()) return sprite->Depth();
    if (auto* text = Object().GetComponentInChildren<TextMesh>()) return text->Depth();
    if (auto* r = Object().GetComponent<MeshRenderer>()) return r->sortingOrder;
    return 0;
}

namespace {
// Components are tried in the object's own order and the first whose class has the operation wins.
Component* WithOperation(const SceneObject& object, const std::string& op) {
    for (const auto& c : object.Components())
        if (c->Class().FindOperation(op)) return c.get();
    return nullptr;
}
}  // namespace

Component* PressTarget::ResolveTarget() {
    if (Component* c = targetComponent.Get()) return c;
    if (SceneObject* o = targetObject.Get()) return WithOperation(*o, operation);
    // The component found above stays valid while it is still above.
    if (Component* c = foundAbove_.Get(); c && (&c->Object() == &Object() || Object().IsDescendantOf(&c->Object())))
        return c;
    // The walk begins on this object, so a component here wins over one on an ancestor, and a near
    // ancestor over a far one.
    for (SceneObject* o = &Object(); o; o = o->Parent())
        if (Component* c = WithOperation(*o, operation)) {
            foundAbove_ = c;
            return c;
        }
    return nullptr;
}

bool PressTarget::Press() {
    const bool ran = RunOperation();
    if (afterPress) {
        // A copy: the call may replace or clear the watcher.
        const std::function<void()> watcher = afterPress;
        watcher();
    }
    return ran;
}

bool PressTarget::RunOperation() {
    // Runs before the operation name is read, so the callback may still choose the operation or
    // target of this same press.
    if (onPress) onPress();
    if (operation.empty()) return false;
    Log& log = GetScene().GetLog();
    Component* target = ResolveTarget();
    if (!target) {
        log.Warning("Press on " + Object().Name() + ": no component offers the operation " + operation);
        return false;
    }
    // A target set as a component comes back from ResolveTarget without a look at its operations,
    // so the name can still be missing here.
    const ClassInfo::Operation* op = target->Class().FindOperation(operation);
    if (!op) {
        log.Warning("Press on " + Object().Name() + ": " + target->Class().name + " has no operation " + operation);
        return false;
    }
    if (!(*op)(*target, arguments)) {
        log.Warning("Press on " + Object().Name() + ": " + target->Class().name + "." + operation +
                    " refused its arguments");
        return false;
    }
    // Reached after the operation has accepted its arguments; a press that only ran onPress has
    // already returned false and posts no event.
    if (!pressEvent.empty()) GetScene().Audio().PostEvent(pressEvent, Object().InstanceId());
    return true;
}

void PressTarget::SetHeld(bool held) {
    // A repeated call must stop here: a second true would save the shrunken scale as the one to
    // restore, and a scale of 1 would come back as 0.92 on release.
    if (held == held_) return;
    held_ = held;
    Transform& t = GetTransform();
    if (held) {
        scaleBeforeHeld_ = t.LocalScale();
        t.SetLocalScale(scaleBeforeHeld_ * pressedScale);
    } else {
        t.SetLocalScale(scaleBeforeHeld_);
    }
}

void PressTarget::RefreshParentLink() { foundAbove_.Reset(); }

// Gives the object its full scale back if it is disabled in the middle of a press.
void PressTarget::OnDisable() { SetHeld(false); }

}  // namespace engine
