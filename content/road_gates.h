// The things that stand across the road: the barrier rows of the barrier
// modes (striped A-frame barriers with blinking lamps), the police road
// block of the run tutorial (two patrol cars with their light bars, cones
// and barriers), the checkpoint gantry with its banner, and the start and
// finish gantries with the chequered line on the asphalt.
#pragma once

#include "platform/template.h"

namespace engine {
class SceneObject;
}

// The police road block: on the barrier layer, so the overtake trigger
// notices it, with a collider for each piece that blocks a lane.
engine::Template PoliceRoadBlockTemplate();

// The checkpoint gate of the endless runs, as a child of the run root at
// the road's start (the gate moves itself ahead); returns its object.
engine::SceneObject* BuildCheckpointGate(engine::SceneObject& root);

// A chequered line across the road at the object's origin with a gantry
// over it carrying a chequered banner (start and finish of a race).
void BuildRaceLine(engine::SceneObject& line, bool finish);
