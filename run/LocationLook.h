// LocationLook: the sky, haze and sunlight of the run's location. It sits on
// the run root's sky object, which carries one backdrop per location (sky
// gradient and far silhouettes). At creation it picks the entry of the
// manager's location, colours the camera's clear colour and the fog with
// it, turns and tints the sun, and builds that location's backdrop; every
// frame the backdrop follows the camera along the road, so it always stands
// on the horizon. The stretch of road behind the start of that location is
// built too (at the run's setup, never during the run). The ambient light stays as the run controller sets it.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/template.h"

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
    // By location index (the lists may be shorter): the backdrop, built
    // below this object, and the road behind the start, built beside it at
    // z -32; only the run's location is built.
    std::vector<engine::Template> backdrops;
    std::vector<engine::Template> leadIns;  // (see above) the road behind the start, by location
    engine::Camera* camera = nullptr;  // the run camera: clear colour and fog
    engine::DirectionalLight* sun = nullptr;  // the sunlight, turned and tinted per location

    // The location whose look is shown; -1 before creation.
    int Location() const { return location; }
    engine::SceneObject* Backdrop() const { return backdrop; }
    engine::SceneObject* LeadIn() const { return leadIn; }

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Apply(const LocationSky& sky);
    int location = -1;  // the location shown, -1 before creation
    engine::SceneObject* backdrop = nullptr;  // the built backdrop below this object, or none
    engine::SceneObject* leadIn = nullptr;  // the built road behind the start, or none
};
