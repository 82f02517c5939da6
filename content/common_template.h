// The start scene: the object "Common" that carries the application manager
// X with its authored values (price tables, music, templates of the roots and
// cars), and the loading view (a camera object with the hint text).
#pragma once

#include <vector>

#include "content/run_template.h"
#include "platform/template.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

// Stand-ins for the garage root, the run root and the car templates, until
// the garage and the cars build their own (the run root is built by
// RunRootTemplate). Each root has its 2D camera child, which the manager
// looks up after a switch.
engine::Template PlaceholderGarageRootTemplate();
engine::Template PlaceholderRunRootTemplate();
// One garage car model per car of the garage, named "Car_0" to "Car_11",
// each with the car's stat levels on its PlayerCar.
std::vector<engine::Template> CarTemplateSlots();

// The templates the manager switches between.
struct StartSceneTemplates {
    engine::Template garage = PlaceholderGarageRootTemplate();
    engine::Template game = RunRootTemplate();
    std::vector<engine::Template> cars = CarTemplateSlots();
};

// Object names of the loading view, below "Common".
inline constexpr const char* kLoadingCameraObjectName = "LoadingCamera";
inline constexpr const char* kLoadingSpriteObjectName = "LoadingSprite";  // child of the loading camera
inline constexpr const char* kLoadingTextObjectName = "LoadingText";      // child of the loading camera
inline constexpr const char* kAudioEventsObjectName = "AudioEvents";
// Carries what a hosting web page calls when the browser window loses or
// regains focus.
inline constexpr const char* kBrowserFocusObjectName = "WebGL";

// The builder of "Common".
engine::Template CommonTemplate(StartSceneTemplates templates = {});

// Builds the start scene's "Common" object. The manager boots inside this
// call. A start scene's object is not a copy, so it keeps the name "Common"
// (by which everyone finds the manager) rather than a clone's name.
engine::SceneObject* InstantiateStartScene(engine::Scene& scene, const engine::Template& common = CommonTemplate());
