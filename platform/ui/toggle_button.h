// Toggle button: a press target with an on/off state. A press flips the
// state, shows it (the on or off sprite on its Sprite, and the on or off
// objects), then calls its operation, so the handler already reads the new
// state. SetOn shows a state without calling anything.
#pragma once

#include <string>

#include "platform/ui/press_target.h"

namespace engine {

class Sprite;

class ToggleButton : public PressTarget {
    ENGINE_CLASS(ToggleButton)
public:
    // Sprite names for the two states (empty: leave the sprite alone).
    std::string onSprite;
    std::string offSprite;
    // The sprite that shows the state; none: the Sprite on this object.
    Handle<Sprite> sprite;
    // Objects shown only in one state (a check mark, a crossed-out icon).
    Handle<SceneObject> onObject;
    Handle<SceneObject> offObject;

    bool IsOn() const { return on_; }
    void SetOn(bool on);
    bool Press() override;

    void OnCreate() override;

private:
    void Show();
    bool on_ = false;
};

}  // namespace engine
