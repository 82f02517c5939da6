// The run's sound captions as the run template authors them: a dark strip
// with a line of text above the middle of the screen's bottom, clear of
// the turn and nitro buttons, hidden until a sound with a caption plays.
#pragma once

namespace engine {
class SceneObject;
}

// Builds the captions below the run's 2D camera; gives their anchor.
engine::SceneObject* BuildSoundCaptions(engine::SceneObject& camera2D);
