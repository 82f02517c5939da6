// CarLightBar: the flashing light bar on a police car's roof. It switches
// its red and blue lamp objects in a quick double-flash pattern, red and
// blue in turn, while the car is on the road; nothing else drives it. The
// pattern follows the scene's scaled clock, so it stops with a paused game.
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
    float period = 0.8f;  // seconds for one red and one blue double flash

    // Which lamp is lit `t` seconds into the pattern: each half of the
    // period flashes one colour twice.
    struct Lit {
        bool red = false, blue = false;
    };
    static Lit PatternAt(float t, float period);

    void OnFrame() override;
};
