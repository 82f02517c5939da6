// ActivateRandomChild: a roadside decoration that shows one of its children
// chosen at random (or each child with a chance), so pooled road segments
// do not all look alike. The choice is made once, when the object is first
// active, and kept for every reuse of the segment.
#pragma once

#include <vector>

#include "platform/component.h"

namespace engine {
class SceneObject;
}

class ActivateRandomChild : public engine::Component {
    ENGINE_CLASS(ActivateRandomChild)
public:
    bool activateOne = true;  // exactly one child, else each by spawnChance
    float spawnChance = 1;    // 0 to 1, per child when activateOne is off

    int RandomChild() const { return randomChild; }

    void OnCreate() override;

private:
    std::vector<engine::SceneObject*> childList;  // the children at creation, in order; all hidden but the chosen
    int randomChild = -1;  // the child shown with activateOne; -1 for none
};
