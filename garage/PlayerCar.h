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
#include "vehicles/CarModelStats.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

class PlayerCar : public engine::Component, public CarModelStatsSource {
    ENGINE_CLASS(PlayerCar)
public:
    // ---- Authored: the car's levels ----
    int defaultSpeed = 1;  // speed level with no upgrade
    int defaultHandling = 1;  // handling level with no upgrade
    int defaultNitro = 1;  // nitro level with no upgrade
    int maxSpeed = 1;  // highest speed level upgrades reach
    int maxHandling = 1;  // highest handling level
    int maxNitro = 1;  // highest nitro level

    // ---- Found at creation ----
    engine::MeshRenderer* carBody = nullptr;  // the body's renderer (first colour)
    engine::MeshRenderer* carBody2 = nullptr;  // the trim's renderer (second colour)
    engine::MeshRenderer* carGlass = nullptr;  // the windows' renderer
    std::vector<engine::Transform*> wheelSet;  // the "wheel_set_" children, one per rims set

    // ---- Colours last applied ----
    engine::Color bodyColor{};  // body colour
    engine::Color body2Color{};  // trim colour
    engine::Color glassColor{};  // window colour
    engine::Color rimsColor = engine::Color::White();  // rims colour
    int rimSetId = 0;  // the rims set shown (the number of its "wheel_set_" child)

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

    // The levels above, as the run reads them (CarModelStatsSource).
    CarModelStats ModelStats() const override {
        return {defaultSpeed, defaultHandling, defaultNitro, maxSpeed, maxHandling, maxNitro};
    }

    void OnCreate() override;
};
