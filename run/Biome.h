// Roadside biomes of the road plan, one per segment and side.
#pragma once

enum class Biome { MEADOW = 0, HILL = 1, HILL_TO_MEADOW = 2, MEADOW_TO_HILL = 3, HOUSE = 4, CROSSING = 5, RIVER = 6 };
