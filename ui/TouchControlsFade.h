// TouchControlsFade: the on-screen turn and nitro buttons step back once
// the player drives with a keyboard or a controller (whose buttons arrive as
// the same keys): they fade out so that they no longer stand over the car
// in the outer lanes. A touch or a mouse press brings them back at once to
// full strength; they keep answering presses while faded, so a first tap
// on a faded button still changes lane.
#pragma once

#include <vector>

#include "platform/component.h"

class AlphaControl;

class TouchControlsFade : public engine::Component {
    ENGINE_CLASS(TouchControlsFade)
public:
    // The faders of the buttons, their lists collected (set when the
    // display is built).
    std::vector<AlphaControl*> controls;
    // Seconds from shown to faded (and back).
    float fadeSeconds = 0.5f;
    // How strong the buttons stay once faded, 0..1.
    float fadedAlpha = 0;

    // 1 while the buttons show, falling to `fadedAlpha` while keys drive.
    float Alpha() const { return alpha; }
    bool KeysDriving() const { return keysDriving; }

    void OnFrame() override;
    // Gives the buttons the strength they should have now (after something
    // else showed one for a moment).
    void Apply();

private:
    float alpha = 1;  // the buttons' opacity now, fadedAlpha..1
    bool keysDriving = false;  // keys drove last; a touch or click ends it
};
