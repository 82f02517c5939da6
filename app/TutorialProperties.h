// TutorialProperties: one tutorial window as the tutorials ask for it: the
// text, the interface object to lift above the dimmed screen and point at,
// whether pressing that object is what closes the window, the time scale
// the game eases to while it is open, and whether closing it counts as a
// tutorial step.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/handle.h"
#include "platform/scene_object.h"

// The text ID of a window that has no speech box, only the lifted object.
inline constexpr std::string_view kTutorialNoText = "NULL";

struct TutorialProperties {
    TutorialProperties(std::string text, engine::SceneObject* object, bool isClickable, float timeScale,
                       bool incrementStep)
        : TEXT(std::move(text)),
          tutorialObj(object),
          clickable(isClickable),
          targetTimeScale(timeScale),
          incrementTutorialStep(incrementStep) {}

    std::string TEXT;                               // text ID, or "NULL" for no speech box
    engine::Handle<engine::SceneObject> tutorialObj;  // lifted and pointed at; none for a plain window
    bool clickable;              // the lifted object itself is pressed to go on (no confirm button)
    float targetTimeScale;       // 0 stops the game while the window is open
    bool incrementTutorialStep;  // closing adds 1 to the manager's tutorialStep
};
