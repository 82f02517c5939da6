// Barrier: a pooled row of road blocks across the five lanes. In the first
// barrier mode it shows every block but one (a gap to drive through), in the
// second a single block; it returns to the pool once the camera has passed.
#pragma once

#include <vector>

#include "platform/component.h"

namespace engine {
class SceneObject;
}
class Game;

class Barrier : public engine::Component {
    ENGINE_CLASS(Barrier)
public:
    // The run controller; found among the parents at creation when unset.
    Game* game = nullptr;

    const std::vector<engine::SceneObject*>& Children() const { return children; }

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    std::vector<engine::SceneObject*> children;  // the blocks
};
