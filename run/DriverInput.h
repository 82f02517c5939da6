// DriverInput: how the player drives a run: the keys that press the turn
// and nitro buttons, the swipe gesture that changes lanes in swipe mode,
// the nitro button itself, the tilt value and its calibration. The run
// controller owns it and forwards the buttons' operations to it; the input
// flags the other parts read are the controller's fields.
#pragma once

#include "platform/math.h"
#include "platform/routine.h"

namespace engine {
class SceneObject;
}

class Game;

class DriverInput {
public:
    explicit DriverInput(Game& game) : game_(game) {}

    // The nitro button: fires a full tank (in the tutorial only once the
    // tutorial asks for it), with a rumble and the burst sound.
    void PressNitro();
    // Swipe steering on or off; it hides the turn buttons.
    void SetSwipe(bool value);
    // The calibrated sideways tilt, within ±0.5.
    float Tilt() const;
    // Three seconds of tilt readings: the position held reads 0 from then on.
    void Calibrate();
    // The input step of a frame: the keys, and unless the car is in its
    // crash ending the touches and the swipe gesture.
    void Update();
    // A horizontal swipe this far (pixels) changes one lane in swipe mode:
    // a share of the screen width, never less than a minimum.
    float SwipeThresholdPixels() const;

private:
    void UpdateTouch();
    void UpdateSwipeGesture();
    void UpdateKeyboard();
    void PressVisibleButton(engine::SceneObject* button);
    engine::Routine CalibrationRoutine();

    Game& game_;                        // the run controller that owns this input
    bool swipeTracking_ = false;        // a pointer is being followed for a swipe
    bool swipeIgnored_ = false;         // the followed pointer went down on a button
    bool swipeDone_ = false;            // the followed pointer has changed a lane already
    int swipePointer_ = 0;              // the followed pointer: -1 the mouse, else a finger id
    engine::Vec2 swipeStart_{};         // where the followed pointer went down, pixels
    engine::RoutineHandle calibration_;  // the tilt calibration under way, if any
};
