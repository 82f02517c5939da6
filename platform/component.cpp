// Component: enable flag, routines and the base class description.
#include "platform/component.h"

#include "platform/scene.h"

namespace engine {

Component::~Component() = default;

// Neither accessor checks object_, so the component must already belong to an object when they are
// called.
Transform& Component::GetTransform() const { return object_->GetTransform(); }
Scene& Component::GetScene() const { return object_->GetScene(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    // Setting the current value again stops here, so no repeated enable or disable is sent.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored by now; under an inactive object only that value changes and
    // nothing is sent.
    if (!object_ || !object_->ActiveInHierarchy()) return;
    if (enabled)
        GetScene().SendEnable(*this);
    else
        GetScene().SendDisable(*this);
}

const ClassInfo& Component::StaticClass() {
    // Built once, on the first call, then shared by later calls.
    static const ClassInfo info = DescribeClass<Component>("Component");
    return info;
}

const ClassInfo& Component::Class() const { return StaticClass(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_) return {};
    // Tests the object alone, not enabled_, so a disabled component on an active object can still
    // start a routine.
    if (!object_->ActiveInHierarchy()) {
        GetScene().GetLog().Warning("a routine cannot start on the inactive object \"" + object_->Name() + "\"");
        return {};
    }
    return GetScene().Routines().Start(std::move(routine), *this);
}

void Component::StopRoutine(const RoutineHandle& routine) { routine.Stop(); }

void Component::StopAllRoutines() { GetScene().Routines().StopHostedBy(*this); }

}  // namespace engine
