// Finding the run controller above a pooled run object (segments and
// barriers live below the run root that carries it).
#pragma once

namespace engine {
class SceneObject;
}
class Game;

// The Game on this object or its nearest ancestor that has one, or null.
Game* FindGameAbove(const engine::SceneObject& object);
