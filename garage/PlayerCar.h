// PlayerCar: the car model of one car of the garage, on the root of every
// garage car template. It holds the car's stat levels (default and highest
// reachable by upgrades), which the garage and the run read from the
// template built once at boot, and, when a model is shown, finds its
// paintable parts by their names, adapts their shaders to the graphics
// quality and shows one of its wheel sets.
//
// Naming contract of a model's direct children: "body_" (the painted body,
// the first one), "matte_" (the second paint part), "glass_" (windows; those
// also named "light" are lamp covers), "wheel_set_<id>" (rims sets 1 to 10,
// every child of a set a rim renderer painted with the rims colour).
#pragma once

#include <vector>

#include "app/CarPart.h"
#include "app/QualityMode.h"
#include "platform/component.h"
#include "platform/math.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

class PlayerCar : public engine::Component {
    ENGINE_CLASS(PlayerCar)
public:
    // ---- Authored: the car's levels ----
    int defaultSpeed = 1;
    int defaultHandling = 1;
    int defaultNitro = 1;
    int maxSpeed = 1;
    int maxHandling = 1;
    int maxNitro = 1;

    // ---- Found at creation ----
    engine::MeshRenderer* carBody = nullptr;
    engine::MeshRenderer* carBody2 = nullptr;
    engine::MeshRenderer* carGlass = nullptr;
    std::vector<engine::Transform*> wheelSet;

    // ---- Colours last applied ----
    engine::Color bodyColor{};
    engine::Color body2Color{};
    engine::Color glassColor{};
    engine::Color rimsColor = engine::Color::White();
    int rimSetId = 0;

    // Shows wheel set `id` (its object is named "wheel_set_" + id) and hides
    // the others; an id the model lacks hides every set.
    void SetRims(int id);
    // Paints every rim of every set (hidden ones too) with rimsColor.
    void UpdateRimsColor();
    // Paints one part. A preview changes only the model; otherwise the
    // colour also becomes the selected car's saved colour, the garage shows
    // its saving indicator and the profile is saved half a second later.
    // The body is shown 1.5 times brighter below the high quality level
    // (its cheaper shaders are darker); the saved colour is the one given.
    void SetPartColor(CarPart part, engine::Color color, bool preview);
    // How much brighter the body is shown than its colour at a quality level.
    static float BodyBrightness(QualityMode quality);

    void OnCreate() override;
};
