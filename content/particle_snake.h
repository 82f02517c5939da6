// The particle snake of the pause window: a little toy to steer with the
// arrow keys (Space feeds it) while the run stands still. Built out of
// sight of every other camera, with an orthographic camera of its own.
#pragma once

namespace engine {
class SceneObject;
}

// Builds the snake with its camera below `parent` (an unscaled object), put
// away; `cameraDepth` orders its camera over the 2D interface's.
engine::SceneObject* BuildParticleSnake(engine::SceneObject& parent, float cameraDepth);
