// Wheels of radius 1, scaled to each car: a tyre, ten rim designs for the
// player's and the opponents' cars (one mesh per design and side, the face
// turned outward), and a plain steel wheel for traffic. Every mesh is made
// once and shared by all cars, so the renderer draws each design's wheels
// of the whole road as one batch.
#pragma once

#include <memory>
#include <string_view>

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
// The same for far down the road: fewer sides, the rim a plain disc.
std::shared_ptr<engine::Mesh> TrafficWheelFarMesh();

}  // namespace car_wheels
