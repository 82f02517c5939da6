// CarLightBar: the flashing light bar on a police car's roof. It switches
// its red and blue lamp objects in a quick double-flash pattern, red and
// blue in turn, while the car is on the road; nothing else drives it. The
// pattern follows the scene's scaled clock, so it stops with a paused game.
// With the colour-safe setting the two sides also differ in rhythm (red
// flashes twice, blue once long) and a white beacon on top strobes between
// them, so the bar reads as police without telling red from blue. With
// calm every lamp burns steadily.
#pragma once

#include "platform/component.h"

namespace engine {
class SceneObject;
}

class CarLightBar : public engine::Component {
    ENGINE_CLASS(CarLightBar)
public:
    engine::SceneObject* red = nullptr;
    engine::SceneObject* blue = nullptr;
    engine::SceneObject* strobe = nullptr;  // the white beacon, shown only with colour-safe cues
    float period = 0.8f;  // seconds for one red and one blue double flash

    // Which lamp is lit `t` seconds into the pattern: each half of the
    // period flashes one colour twice; colour-safe, blue flashes once long
    // and the white beacon strobes after each colour's flashes.
    struct Lit {
        bool red = false, blue = false, strobe = false;
    };
    static Lit PatternAt(float t, float period, bool colourSafe = false);

    void OnFrame() override;
};
