// Components: the behaviour attached to scene objects. The scene calls the
// virtual callbacks at fixed moments of the frame (see scene.h for the order).
#pragma once

#include <type_traits>

#include "platform/handle.h"
#include "platform/registry.h"
#include "platform/routine.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;
class BoxCollider;
struct Contact;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // The class description: name, operations callable by name, fields for
    // inspection. Component classes that expose anything override it through
    // ENGINE_CLASS (registry.h).
    virtual const ClassInfo& Class() const;
    static const ClassInfo& StaticClass();

    // Starts a routine hosted by this component. Its first step runs inside
    // this call. It ends by itself, when stopped, or when this component's
    // object is deactivated or destroyed. Starting on an inactive object
    // logs a warning and runs nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // ---- Callbacks, called by the engine only ----
    // Once, the first time the object is active in the hierarchy.
    virtual void OnCreate() {}
    // When enabled-and-active becomes true / false (disable also before destroy).
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Once, before the first OnFrame.
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    // Once, when the component is destroyed after having been created.
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnContactEnter(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactExit(const Contact&) {}
    virtual void OnTriggerEnter(BoxCollider& /*other*/) {}
    virtual void OnTriggerExit(BoxCollider& /*other*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;      // OnCreate has run
    bool enableSent_ = false;   // OnEnable has run without a matching OnDisable
    bool started_ = false;      // OnFirstFrame has run
    bool destroyed_ = false;    // OnDestroy has run; the memory goes at the end of the frame
    // Whether its class has any of the first-frame, physics-step, per-frame
    // or late callbacks; those without (most renderers, sprites, colliders)
    // stay out of the frame's passes. Unknown classes count as having them.
    bool runsEachFrame_ = true;
};

// Whether class T, or a class between it and Component, overrides any of the
// frame callbacks. A callback still declared by Component has the member
// pointer type of Component; one declared out of reach (private) counts as
// an override, which only costs a call.
template <class T>
constexpr bool kRunsEachFrame =
    !(requires { requires std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>; } &&
      requires { requires std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>; } &&
      requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>; } &&
      requires { requires std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>; });

}  // namespace engine
