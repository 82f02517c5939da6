// LocationLook: the sky, haze and sunlight of the run's location. It sits on
// the run root's sky object, which carries one backdrop per location (sky
// gradient and far silhouettes). At creation it picks the entry of the
// manager's location, colours the camera's clear colour and the fog with
// it, turns and tints the sun, and builds that location's backdrop; every
// frame the backdrop follows the camera along the road, so it always stands
// on the horizon. The stretch of road behind the start of that location is
// built too (at the run's setup, never during the run). The ambient light stays as the run controller sets it.
//
// The camera sees no farther than the haze: everything past the haze's end
// would be drawn in the haze colour alone, so it is not drawn at all. The
// backdrop is built far away; it is drawn shrunk toward the eye (and so
// looks exactly the same from there) until its nearest shapes stand just
// past the haze's end, and the camera's far plane lies just behind its
// farthest ones. The cheap graphics levels pull the haze in closer, and
// with it how far the camera sees.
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
    // How far ahead of this object, in the backdrops' own units, their
    // nearest shapes stand. 0 (not set): the backdrop is drawn at its built
    // size and the camera's far plane is left alone.
    float backdropNear = 0;
    float backdropFar = 0;  // (see above) and how deep along the view their farthest ones lie
    // Space between the haze's end and the backdrop's nearest shapes, and
    // between its farthest ones and the camera's far plane, in metres.
    static constexpr float kBackdropGap = 2;
    static constexpr float kFarPlaneGap = 3;

    // The location whose look is shown; -1 before creation.
    int Location() const { return location; }
    engine::SceneObject* Backdrop() const { return backdrop; }
    engine::SceneObject* LeadIn() const { return leadIn; }
    // The size the backdrop is drawn at (1: as built).
    float BackdropScale() const { return backdropScale; }
    // Where this object stands for an eye at `eye`: below it, on the road's
    // line, lifted by what the shrinking takes away, so that the shrunk
    // backdrop looks from the eye exactly as the full one would from the
    // ground under it.
    engine::Vec3 PlaceFor(engine::Vec3 eye) const { return {eye.x, eye.y * (1 - backdropScale), eye.z}; }

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Apply(const LocationSky& sky, float hazeScale);
    int location = -1;  // the location shown, -1 before creation
    float backdropScale = 1;  // the size the backdrop is drawn at
    engine::SceneObject* backdrop = nullptr;  // the built backdrop below this object, or none
    engine::SceneObject* leadIn = nullptr;  // the built road behind the start, or none
};
