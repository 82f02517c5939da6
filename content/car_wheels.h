// Wheels of radius 1, scaled to each car: a tyre, ten rim designs for the
// player's and the opponents' cars (one mesh per design and side, the face
// turned outward), and a plain steel wheel for traffic. Every mesh is made
// once and shared by all cars, so the renderer draws each design's wheels
// of the whole road as one batch.
#pragma once

#include <memory>
#include <string_view>

#include "content/low_poly.h"
#include "platform/math.h"
#include "platform/render.h"

namespace car_wheels {

inline constexpr int kRimDesignCount = 10;
// Half the tyre's width at radius 1.
inline constexpr float kHalfWidth = 0.31f;

// The tyre: a dark ring with flat sides.
std::shared_ptr<engine::Mesh> TyreMesh();
// Rim design `design` (1 to 10; others give design 1) on the outer face
// of a wheel on the right side (side +1) or the left (side -1).
std::shared_ptr<engine::Mesh> RimMesh(int design, float side);
// What each design looks like, for names and tests.
std::string_view RimDesignName(int design);
// Tyre and steel rim in one mesh, both faces, for traffic cars.
std::shared_ptr<engine::Mesh> TrafficWheelMesh();

// A still wheel built into a car's far shell, where the wheel's own
// renderers are hidden (a spinning wheel a dozen pixels high looks the same
// as one standing still): a tyre of `sides` sides with a plain rim disc on
// its outer face, or, with `sides` 0, for a car further still, the tyre as
// a dark block of which only the back, front and outer faces are built.
// `side` is -1 for a wheel on the left, +1 on the right.
void AddFarWheel(lowpoly::MeshBuilder& b, engine::Vec3 centre, float radius, float side, int sides);

}  // namespace car_wheels
