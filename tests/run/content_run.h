// Runs built from the game's own car and road content, for the tests of
// road streaming and traffic.
#pragma once

#include "content/road_templates.h"
#include "content/run_template.h"
#include "run/Barrier.h"
#include "run/Segment.h"
#include "run_fixture.h"

namespace runtest {

inline StartSceneTemplates WithContent() {
    StartSceneTemplates templates;
    templates.game = RunRootTemplate(DefaultRunTemplates());
    return templates;
}

// The player's car held at z with no speed and no target, so the camera
// stands exactly 10 behind it once the next frame has placed it.
inline void HoldPlayerAt(Game& game, float z) {
    PlayerCarLow& car = *game.carScript;
    car.SetTargetSpeed(0);
    car.RB->SetVelocity({0, 0, 0});
    engine::Vec3 p = car.GetTransform().Position();
    car.GetTransform().SetPosition({p.x, p.y, z});
}

inline float CameraZ(const Game& game) { return game.cameraTransform->Position().z; }

}  // namespace runtest
