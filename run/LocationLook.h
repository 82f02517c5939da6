// LocationLook: the sky, haze and sunlight of the run's location. It sits on
// the run root's sky object, which carries one backdrop per location (sky
// gradient and far silhouettes). At creation it picks the entry of the
// manager's location, colours the camera's clear colour and the fog with
// it, turns and tints the sun, and shows that location's backdrop; every
// frame the backdrop follows the camera along the road, so it always stands
// on the horizon. The stretch of road behind the start of that location is
// shown too. The ambient light stays as the run controller sets it.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class Camera;
class DirectionalLight;
class SceneObject;
}  // namespace engine

// How one location's sky and light look (authored per location).
struct LocationSky {
    engine::Color horizon;    // clear colour and fog colour
    float fogStart = 40;      // distance from the eye where the haze begins
    float fogEnd = 120;       // and where it hides everything
    engine::Color sunColor = engine::Color::White();
    float sunIntensity = 1;
    engine::Vec3 sunEuler{50, -30, 0};
};

class LocationLook : public engine::Component {
    ENGINE_CLASS(LocationLook)
public:
    std::vector<LocationSky> looks;                  // by location index
    std::vector<engine::SceneObject*> backdrops;     // by location index; may be shorter
    std::vector<engine::SceneObject*> leadIns;       // the road behind the start, by location index
    engine::Camera* camera = nullptr;
    engine::DirectionalLight* sun = nullptr;

    // The location whose look is shown; -1 before creation.
    int Location() const { return location; }

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Apply(const LocationSky& sky);
    int location = -1;
};
