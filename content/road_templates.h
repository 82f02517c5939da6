// The road content built by code: one road segment template per location
// and the barrier row of the barrier modes.
//
// A segment is 32 units long from its origin along +z: five lanes of
// asphalt (centres at x = -5, -2.5, 0, 2.5, 5) with dashed lane markings
// and solid edge lines, gravel shoulders, and on each side a meadow with
// decorations (trees, bushes, a grass patch) that vary per pooled segment.
// The other roadside pieces (hills, houses, crossings, rivers) are there but
// switched off, as the road plan only ever asks for meadows.
#pragma once

#include <string_view>
#include <vector>

#include "platform/template.h"

namespace road_names {
// Layer of the barrier blocks; the cars' look-ahead stops for it.
inline constexpr std::string_view kBarrierLayer = "barrier";
inline constexpr std::string_view kMeadowLeft = "MeadowLeft";
inline constexpr std::string_view kMeadowRight = "MeadowRight";
}  // namespace road_names

inline constexpr int kLocationCount = 4;

// Segment of each location 0 to 3 (meadow, sunny plain, coast, canyon).
std::vector<engine::Template> RoadSegmentTemplates();
// A row of five blocks, one per lane, each with its own collider.
engine::Template BarrierTemplate();
