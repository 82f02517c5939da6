// The interface's shared resources component.
#include "platform/ui/ui_resources.h"

#include "platform/handle.h"
#include "platform/scene.h"

namespace engine {

const ClassInfo& UIResources::StaticClass() {
    static const auto info = DescribeClass<UIResources, Component>("UIResources");
    return info;
}

UIResources* UIResources::Find(Scene& scene) {
    // Every sprite and text asks while it is built (a run root has about a
    // thousand), and a scene holds one of these on a long-lived object, so
    // the last answer is kept while it is still active; otherwise the scene
    // is searched again (the first active one, else the first inactive one).
    thread_local const Scene* lastScene = nullptr;
    thread_local Handle<UIResources> last;
    if (lastScene == &scene)
        if (UIResources* r = last.Get(); r && r->IsActiveAndEnabled()) return r;
    UIResources* found = scene.FindComponent<UIResources>();
    lastScene = &scene;
    last = (found && found->IsActiveAndEnabled()) ? found : nullptr;
    return found;
}

}  // namespace engine
