// CameraNearCull: keeps the cars of the run out of the camera's near plane.
// A car that comes so close to the camera that its body would be cut open
// by the near plane (a truck overtaken in the lane under the camera, a car
// pressed past it during nitro) is not drawn until it has gone by; drawn cut
// open it would show as a flat slab across the bottom of the screen.
//
// It looks after the run controller's traffic, police and opponent pools
// and runs after every car and the camera have moved for the frame.
#pragma once

#include <vector>

#include "platform/component.h"

namespace engine {
class Camera;
class MeshRenderer;
class SceneObject;
}  // namespace engine

class Game;

class CameraNearCull : public engine::Component {
    ENGINE_CLASS(CameraNearCull)
public:
    Game* game = nullptr;  // the run controller, whose car pools are watched
    // A car is hidden while any of its meshes comes nearer to the camera
    // than its near plane plus this distance in metres (along the view axis).
    float margin = 0.6f;
    // No part of any car reaches farther than this from its root (a bus is
    // about 12 long): a car whose root is this much beyond the near plane
    // needs no closer look.
    static constexpr float kLongestCarReach = 10.0f;

    // Whether the car's meshes are hidden now.
    bool IsHidden(const engine::SceneObject& car) const;
    // The nearest view depth of any mesh of the object (its bounds), for
    // the camera; huge when it has no mesh.
    static float NearestDepth(const engine::Camera& camera, const std::vector<engine::MeshRenderer*>& renderers);

    void OnLateFrame() override;

private:
    struct Car {
        engine::SceneObject* object = nullptr;
        std::vector<engine::MeshRenderer*> renderers;
        bool hidden = false;
    };
    void Collect();
    void Show(Car& car, bool show);
    std::vector<Car> cars_;  // every pooled car with its renderers and whether it is hidden
    bool collected_ = false;  // the pools' cars have been collected
};
