// Rotate: spins its object at a constant rate about its own axes (a
// windmill's sails, a turntable), on the game's smoothed frame time, so it
// slows and stops with the game.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

class Rotate : public engine::Component {
    ENGINE_CLASS(Rotate)
public:
    engine::Vec3 rotation{0, 0, 0};  // degrees per second about the local x, y and z axes

    void OnFrame() override;
};
