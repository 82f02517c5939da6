// ActiveWithObject: shows its target exactly while another object is shown
// (a piece that belongs with a window but must not take the window's scale).
// Put it on an object that stays active; it follows late in each frame.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
class SceneObject;
}

class ActiveWithObject : public engine::Component {
    ENGINE_CLASS(ActiveWithObject)
public:
    engine::Handle<engine::SceneObject> watched;  // the object whose being shown is followed
    engine::Handle<engine::SceneObject> target;  // the object shown and hidden with it

    void OnLateFrame() override;
};
