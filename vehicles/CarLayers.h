// The physics layers of the road's cars and barriers, and which of them
// touch. The run sets the collision matrix up at its start, so it never
// depends on what an earlier root of the same scene left behind.
#pragma once

#include <string_view>

namespace engine {
class Scene;
}

namespace car_layers {
// Traffic, police and opponent cars, and the player's car too, so that the
// computer-driven cars see it with their look-ahead.
inline constexpr std::string_view kTraffic = "traffic";
// A car that touches traffic without wrecking it.
inline constexpr std::string_view kPlayerTraffic = "player_traffic";
// Where a blinking car flickers to: never drawn, and it wrecks no traffic.
inline constexpr std::string_view kNoRender = "no_render";
// The road blocks of the barrier modes.
inline constexpr std::string_view kBarrier = "barrier";
}  // namespace car_layers

// Names the four layers and sets their collision matrix: every car layer
// touches every car layer and the barriers; barriers never touch barriers.
// Pairs with other layers keep what the scene has.
void SetUpCarLayers(engine::Scene& scene);
