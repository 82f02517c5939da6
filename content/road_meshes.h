// The road's own meshes in a segment: asphalt and verge strips, markings,
// guard rails, street lamps, the bridge and river, the crossing road and the
// sign gantry. Each is built once per location (road_kit.h).
#pragma once

#include <initializer_list>

#include "content/road_kit.h"

namespace road_kit {

// A flat ground strip from x0 to x1 at height y, along z0 to z1.
MeshPtr Strip(float x0, float x1, float y, const char* name, float z0 = 0, float z1 = kSegmentLength);
// Dashed lines between the lanes and solid lines at both edges.
MeshPtr Markings();
// Guard rails on posts at ±kRailX along the given stretches of z, both
// sides in one mesh. The far stand-in keeps only the faces that look at
// the road (beam, lip, posts) and leaves the reflectors out.
MeshPtr GuardRails(std::initializer_list<Vec2> stretches, const char* name, Detail detail = Detail::Near);
// Street lamps along both sides: a pole, an arm over the road and the lamp
// head; their lenses and the soft light around each head.
MeshPtr LampRows(const char* name);
MeshPtr LampLenses(const char* name, Color lamp);
MeshPtr LampHalos(const char* name, Color lamp);
// The bridge over the river, and the river on one side (-1 left, +1 right).
MeshPtr Bridge(const LocationStyle& s);
MeshPtr River(float side, const LocationStyle& s);
// One side of the crossing road, and where it meets the highway.
MeshPtr SideRoad(float side);
MeshPtr RoadCrossing(float side);
// A sign gantry across the road, and the lit lettering of its boards.
MeshPtr Gantry(const LocationStyle& s);
MeshPtr GantryGlow();

}  // namespace road_kit
