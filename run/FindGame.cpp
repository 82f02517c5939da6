// Finding the run controller by its class description, so the pooled
// objects need nothing of the controller but its header.
#include "run/FindGame.h"

#include "platform/scene_object.h"
#include "run/Game.h"

Game* FindGameAbove(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        for (const auto& component : o->Components())
            if (component->Class().IsA("Game")) return static_cast<Game*>(component.get());
    return nullptr;
}
