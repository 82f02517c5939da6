// ShowHideObject: a label of the 2D interface that slides and fades into
// view whenever its text changes, stays while the text keeps changing, and
// slides and fades out again after a quiet time. It waits a moment after its
// creation before it reacts, so that the texts filled in at start-up do not
// pop it up.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace engine {
class TextMesh;
}  // namespace engine

class AlphaControl;

class ShowHideObject : public engine::Component {
    ENGINE_CLASS(ShowHideObject)
public:
    // Seconds the label stays shown after the last change of its text.
    float hideTimeout = 3;
    // Scene: the watched text.
    engine::Handle<engine::TextMesh> stringValue;

private:
    std::string lastStringValue;  // the text seen at the end of the previous frame
    float initDelay = 1;          // seconds after creation without reacting
    float lastChange = 0;         // seconds left before the label hides
    float stepDuration = 1;       // kept with the label's fields; nothing uses it

public:
    // Scene: local position of the shown label.
    engine::Vec3 targetPosition;

    AlphaControl* Fader() const { return alphaControl; }
    // Where the label rests when hidden: its local position at creation.
    engine::Vec3 StartPosition() const { return startPosition; }

    // Records the hidden position and adds the label's own fader; the
    // authored alpha is left as it is.
    void OnCreate() override;
    // Watches the text and moves the label one frame on.
    void OnFrame() override;

private:
    // One frame of the movement towards `goal`; `moving` is the flag of this
    // direction and `other` the flag of the opposite one.
    void Step(engine::Vec3 goal, float duration, bool& moving, bool& other, bool fadingIn, float dt);

    engine::Vec3 startPosition;  // local position at creation: hidden
    bool showing = false;  // moving into view
    bool hiding = false;  // moving out of view
    float showDuration = 0.3f;  // seconds the move into view takes
    float hideDuration = 1;  // seconds the move out takes
    AlphaControl* alphaControl = nullptr;  // the label's own fader
    float animDuration = 0;  // seconds into the current movement
    engine::Vec3 animStartPosition;  // local position where the current move began
};
