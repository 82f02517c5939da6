// The voicings of the three synthesized car engines: a buzzy small four,
// a smooth six and a deep eight. The run template's engine sound events
// carry them to the audio backend.
#pragma once

#include "platform/audio.h"

namespace sound {

inline constexpr int kEngineTierCount = 3;
// The voicing of tier 1, 2 or 3 (others clamp to the nearest).
const engine::EngineTimbre& EngineTimbreForTier(int tier);

}  // namespace sound
