// ScoreFade: one floating text of the run's display ("NITRO +50",
// "=BOOST="). Shown where the player's car is on screen, it rises and fades
// out over a second and then puts itself away for the pool to reuse.
#pragma once

#include "platform/component.h"

namespace engine {
class TextMesh;
}
class AlphaControl;

class ScoreFade : public engine::Component {
    ENGINE_CLASS(ScoreFade)
public:
    engine::TextMesh* _txt = nullptr;  // authored: the text shown

    float Duration() const { return duration; }

    // Takes the fader of its own object (adding one when the template has
    // none) and collects the branch it fades.
    void OnCreate() override;
    // Fully opaque and timed from zero each time it is shown.
    void OnEnable() override;
    void OnFrame() override;

private:
    AlphaControl* alpha = nullptr;  // the fader of this object, found or added at creation
    float duration = 0;        // seconds shown so far
    float targetDuration = 1;  // seconds until it is put away
    float speed = 2;           // rise in units of the 2D camera per second
};
