// ActiveWithObject: the target follows the watched object's visibility.
#include "ui/ActiveWithObject.h"

#include "platform/scene_object.h"

// Copies, late in each frame, the watched object's active state, parents included, onto the
// target's own flag, writing just on a difference; while either handle is empty nothing changes.
const engine::ClassInfo& ActiveWithObject::StaticClass() {
    static const auto info = engine::DescribeClass<ActiveWithObject, engine::Component>("ActiveWithObject", [](auto&) {});
    return info;
}

void ActiveWithObject::OnLateFrame() {
    engine::SceneObject* w = watched.Get();
    engine::SceneObject* t = target.Get();
    if (!w || !t) return;
    const bool shown = w->ActiveInHierarchy();
    if (t->ActiveSelf() != shown) t->SetActive(shown);
}
