// Kinds of car on the road and their driving direction. The car's type picks
// which driving, sensing and collision rules apply to it.
#pragma once

enum class WehicleType { PLAYER = 1, TRAFFIC = 2, POLICE = 3, OPPONENT = 4 };

// Every car is spawned NORMAL (driving along +z); OPOSITE is kept for
// content that may one day drive against the traffic.
enum class Direction { NORMAL = 1, OPOSITE = 2 };
