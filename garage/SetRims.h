// SetRims: one rims swatch of the wheels panel: a picture of the rims set
// `id` (the wheel set "wheel_set_<id>" of every car model) and a lock mark.
// A press fits the set on the model; an owned set is kept at once, one not
// owned opens the buy dialog with its price. The selected swatch is full
// size and opaque, the others smaller and half transparent.
#pragma once

#include "platform/component.h"

namespace engine {
class Sprite;
}

class Garage;

class SetRims : public engine::Component {
    ENGINE_CLASS(SetRims)
public:
    static constexpr float kUnselectedScale = 0.9f;
    static constexpr float kUnselectedAlpha = 0.5f;

    int id = 1;  // scene: the rims set, from 1
    Garage* garage = nullptr;  // the garage that acts on the button
    engine::Sprite* sprite = nullptr;      // the first child's: the picture
    engine::Sprite* spriteLock = nullptr;  // the second child's: the lock mark

    // The button.
    void setColor();
    void Select(bool select);

    void OnCreate() override;
    void OnFirstFrame() override;
};
