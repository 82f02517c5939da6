// The interface's shared resources component.
#include "platform/ui/ui_resources.h"

#include "platform/scene.h"

namespace engine {

const ClassInfo& UIResources::StaticClass() {
    static const auto info = DescribeClass<UIResources, Component>("UIResources");
    return info;
}

UIResources* UIResources::Find(Scene& scene) { return scene.FindComponent<UIResources>(); }

}  // namespace engine
