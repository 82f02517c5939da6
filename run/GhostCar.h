// GhostCar: the player's best run of a league drawn as a see-through car that
// drives the road beside the present race. It is only a picture: it has no
// collider, no body and no car logic, so it never touches traffic or the
// player and changes nothing in the race. It follows the recorded path by the
// race's own clock.
#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/template.h"
#include "run/RunRecording.h"

class Game;

class GhostCar : public engine::Component {
    ENGINE_CLASS(GhostCar)
public:
    // How much of the car shows through (alpha of its see-through paint).
    static constexpr float kOpacity = 0.35f;
    // The colour its paint is washed toward, and by how much.
    static constexpr engine::Color kTint = engine::Color(0.70f, 0.90f, 1.0f);
    static constexpr float kTintShare = 0.6f;

    // How much of the ghost shows with its middle at `ghost` and the
    // player's car at `player`: kOpacity where the two cars stand clear of
    // each other, fading to nothing as they overlap, so that a ghost driving
    // the player's own line (every race starts that way) does not draw a
    // double image over the player's car. Measured in car sizes: sideways
    // over a car's width, along the road over its length.
    static float OpacityNear(engine::Vec3 ghost, engine::Vec3 player);
    // The ghost's present opacity (see OpacityNear).
    float Opacity() const { return opacity; }

    // Builds a ghost of `car` under `parent` that follows `path` by the
    // clock of `run`. The car's template is built under an inactive holder,
    // so none of its components ever come alive; its meshes are copied with
    // see-through paint and the holder is thrown away.
    static GhostCar* Create(engine::Scene& scene, const engine::Template& car, engine::SceneObject& parent, Game& run,
                            std::vector<RunRecording::PathPoint> path);

    void OnFrame() override;

private:
    // Sets the paints' alpha for where the player's car is now.
    void FadeNearThePlayer(const Game& run);

    engine::Handle<engine::Component> game;       // the race whose clock the ghost keeps
    std::vector<RunRecording::PathPoint> path;    // where the best run's car was, by race time
    std::size_t next = 0;                         // first point at or after the present time
    std::vector<std::shared_ptr<engine::Material>> paints;  // the see-through paint of each copied mesh
    float opacity = kOpacity;                     // alpha the paints have now, 0..kOpacity
};
