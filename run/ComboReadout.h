// ComboReadout: the dial's multiplier ("3x") and its "COMBO" label show
// only while a combo runs. With no combo the multiplier would read "0x",
// which tells a player nothing; the readout fades in with the first
// overtake of a combo and out again when the combo time has run out.
#pragma once

#include "platform/component.h"

class AlphaControl;
class Game;

class ComboReadout : public engine::Component {
    ENGINE_CLASS(ComboReadout)
public:
    Game* game = nullptr;  // the run whose combo is shown
    // The fader of the multiplier and its label (set when the display is built).
    AlphaControl* fader = nullptr;
    // Seconds of real time from hidden to shown (and back).
    float fadeSeconds = 0.2f;

    // 0 while no combo runs, rising to 1 while one does.
    float Alpha() const { return alpha; }

    void OnCreate() override;
    void OnFrame() override;

private:
    void Apply();
    float alpha = 0;  // the readout's strength now, 0 (hidden) to 1
    bool applied = false;  // the fader has been given the current alpha
};
