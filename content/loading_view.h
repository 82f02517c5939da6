// The loading view shown while the game switches between the garage and a
// run: a dark blue screen with the game's emblem and name, a turning wheel
// beside "Loading...", and a hint in a panel below, all fitted to the
// screen from a small window to 4K and on an upright phone.
#pragma once

namespace engine {
class SceneObject;
}
class LoadingText;

// Builds the view under `loadingCamera` (which it makes a 2D camera drawn
// over every other one); `sprite` gets the emblem, `hint` the text object
// the manager writes the hint into.
void BuildLoadingView(engine::SceneObject& loadingCamera, engine::SceneObject& sprite, engine::SceneObject& hint,
                      LoadingText& hintSource);
