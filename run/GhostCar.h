// GhostCar: the player's best run of a league drawn as a see-through car that
// drives the road beside the present race. It is only a picture: it has no
// collider, no body and no car logic, so it never touches traffic or the
// player and changes nothing in the race. It follows the recorded path by the
// race's own clock.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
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

    // Builds a ghost of `car` under `parent` that follows `path` by the
    // clock of `run`. The car's template is built under an inactive holder,
    // so none of its components ever come alive; its meshes are copied with
    // see-through paint and the holder is thrown away.
    static GhostCar* Create(engine::Scene& scene, const engine::Template& car, engine::SceneObject& parent, Game& run,
                            std::vector<RunRecording::PathPoint> path);

    void OnFrame() override;

private:
    engine::Handle<engine::Component> game;       // the race whose clock the ghost keeps
    std::vector<RunRecording::PathPoint> path;    // where the best run's car was, by race time
    std::size_t next = 0;                         // first point at or after the present time
};
