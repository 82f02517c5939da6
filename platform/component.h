// Components: the behaviour attached to scene objects. The scene calls the
// virtual callbacks at fixed moments of the frame (see scene.h for the order).
#pragma once

#include <cstdint>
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

// The frame callbacks a class may have, one bit each.
enum FramePass : std::uint8_t {
    kFirstFramePass = 1,
    kPhysicsStepPass = 2,
    kUpdatePass = 4,
    kLatePass = 8,
    kEveryPass = 15,
};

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
    // Which of the first-frame, physics-step, per-frame and late callbacks
    // its class has (FramePass bits). Those without any (most
    // renderers, sprites, colliders) stay out of the frame's passes, and
    // each pass walks only the components with its own callback. Unknown
    // classes count as having all four.
    std::uint8_t frameCallbacks_ = kEveryPass;
};

// Whether class T, or a class between it and Component, overrides the
// callback `member` names. A callback still declared by Component has the
// member pointer type of Component; one declared out of reach (private)
// counts as an override, which only costs a call.
#define ENGINE_OVERRIDES_FRAME_CALLBACK(T, member) \
    (!requires { requires std::is_same_v<decltype(&T::member), void (Component::*)()>; })

// The FramePass bits of the callbacks class T overrides.
template <class T>
constexpr std::uint8_t kFrameCallbacks = static_cast<std::uint8_t>(
    (ENGINE_OVERRIDES_FRAME_CALLBACK(T, OnFirstFrame) ? kFirstFramePass : 0) |
    (ENGINE_OVERRIDES_FRAME_CALLBACK(T, OnPhysicsStep) ? kPhysicsStepPass : 0) |
    (ENGINE_OVERRIDES_FRAME_CALLBACK(T, OnFrame) ? kUpdatePass : 0) |
    (ENGINE_OVERRIDES_FRAME_CALLBACK(T, OnLateFrame) ? kLatePass : 0));
#undef ENGINE_OVERRIDES_FRAME_CALLBACK

}  // namespace engine
