// The road content built by code: one road segment template per location
// and the barrier row of the barrier modes.
//
// A segment is 32 units long from its origin along +z: five lanes of
// asphalt (centres at x = -5, -2.5, 0, 2.5, 5) with dashed lane markings
// and solid edge lines, shoulders, guard rails, and the verge of the
// location on each side. Its scenery is one of six layouts chosen once per
// pooled segment: four open stretches (each side an independent choice of
// the location's roadside biomes: groves, farms, fields, hills...), a river
// under a bridge, or a crossing road. The location's look (sky, haze, sun)
// is in content/location_looks.h; the barrier row is built in
// content/road_gates.cpp.
#pragma once

#include <string_view>
#include <vector>

#include "content/location_looks.h"
#include "platform/template.h"

namespace road_names {
// Layer of the barrier blocks; the cars' look-ahead stops for it.
inline constexpr std::string_view kBarrierLayer = "barrier";
inline constexpr std::string_view kMeadowLeft = "MeadowLeft";
inline constexpr std::string_view kMeadowRight = "MeadowRight";
// The segment's layout choice and its five layouts.
inline constexpr std::string_view kScenery = "Scenery";
inline constexpr std::string_view kOpenLayout = "Open";
inline constexpr std::string_view kRiverLayout = "River";
inline constexpr std::string_view kCrossingLayout = "Crossing";
// Below each open layout: one roadside biome chosen per side.
inline constexpr std::string_view kLeftSide = "LeftSide";
inline constexpr std::string_view kRightSide = "RightSide";
}  // namespace road_names

// Segment of each location 0 to 3 (snowy forest, countryside, canyon, city).
std::vector<engine::Template> RoadSegmentTemplates();
// One segment length of plain road of a location, laid behind the start:
// the camera starts behind the car and would otherwise look at nothing
// below the first segment.
engine::Template RoadLeadInTemplate(int location);
// A row of five blocks, one per lane, each with its own collider.
engine::Template BarrierTemplate();
