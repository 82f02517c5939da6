// The view of the notice that progress is not being saved: a dark banner
// across the top of the screen, drawn over every other view.
#pragma once

namespace engine {
class SceneObject;
}
class SaveNotice;

// Builds the view under `parent` (an object of the start scene, so that it
// outlives every root) and returns the notice component, hidden.
SaveNotice* BuildSaveNotice(engine::SceneObject& parent);
