// Press target: a rectangle of the 2D interface that calls a game operation
// by name when the player presses it (mouse button released over it, or a
// tap), through the class registry of the component that offers it:
//
//   auto* t = button->AddComponent<PressTarget>();
//   t->SetTarget(*game, "TurnLeftClicked");   // or leave the target empty:
//   t->operation = "BackClicked";              // found on this object or above
//
// The rectangle is in local units; left at zero size it is the bounds of
// the sprite (or else the text mesh) on the same object, or of the first
// one below it (a button whose graphics are children). While held, the
// object shrinks a little (pressedScale) as feedback. The UIManager finds
// the targets under the pointer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/ui_geometry.h"

namespace engine {

class PressTarget : public Component {
    ENGINE_CLASS(PressTarget)
public:
    // Hit rectangle in local units (centre and size); zero size: the
    // sprite's or text's bounds.
    Vec2 rectCenter{0, 0};
    Vec2 rectSize{0, 0};

    // Who is called: the target component; else the first component of the
    // target object that has the operation; else the first one on this
    // object or an ancestor.
    Handle<Component> targetComponent;
    Handle<SceneObject> targetObject;
    std::string operation;
    std::vector<std::string> arguments;
    // Called on every press, before the operation (for code-built screens).
    std::function<void()> onPress;
    // Called on every press after the operation (for an overlay that waits
    // for the player to press this control); it may clear itself.
    std::function<void()> afterPress;
    // An audio event posted when a press has run its operation (a click of
    // a window's button); empty: the press makes no sound. The event
    // middleware's root gates it like every event, so the sound setting
    // silences it.
    std::string pressEvent;

    // Local scale factor while held.
    float pressedScale = 0.92f;

    void SetTarget(Component& component, std::string op, std::vector<std::string> args = {});
    void SetTarget(SceneObject& object, std::string op, std::vector<std::string> args = {});

    UIRect HitRect();
    // Sorting order of what this target draws (its sprite or text), for
    // choosing the topmost target.
    int DrawOrder() const;

    // What a click or a tap does; returns whether an operation ran.
    virtual bool Press();
    // Pressed feedback on or off.
    void SetHeld(bool held);
    bool IsHeld() const { return held_; }

    // Forgets the component found above this object, so that the next press
    // looks again (after the object was moved under another parent).
    void RefreshParentLink();

    void OnDisable() override;

protected:
    Component* ResolveTarget();
    UIRect InOwnSpace(UIRect rect, const Component& graphic) const;

private:
    bool RunOperation();
    Handle<Component> foundAbove_;
    bool held_ = false;
    Vec3 scaleBeforeHeld_{1, 1, 1};
};

}  // namespace engine
