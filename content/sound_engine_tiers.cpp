// The engine voicing table; see sound_engine_tiers.h.
#include "content/sound_engine_tiers.h"

#include <algorithm>
#include <array>

namespace sound {

namespace {

// Field order: firings per revolution, harmonics 1..6, detune cents,
// sub-harmonic, noise, noise cutoff and its rise with revs, drive, idle and
// full loudness; gear shift points ("RPM" values), revs at a shift, top-gear
// revs per unit, idle revs; load loudness and drive; crackle pops per second
// and level.
constexpr std::array<engine::EngineTimbre, kEngineTierCount> kEngineTimbres = {{
    // Small four-cylinder: bright odd harmonics, buzzy, a lot of intake
    // noise; revs high and shifts early, a light crackle.
    {2, {1.00f, 0.55f, 0.45f, 0.30f, 0.22f, 0.15f}, 8, 0.00f, 0.16f, 500, 0.35f, 2.2f, 0.28f, 0.50f,
     {1400, 2100, 2800}, 6800, 1.20f, 900, 0.25f, 0.6f, 10, 0.35f},
    // Six-cylinder: rounder, fewer high harmonics, smoother noise.
    {3, {1.00f, 0.60f, 0.30f, 0.18f, 0.10f, 0.06f}, 5, 0.10f, 0.10f, 350, 0.25f, 1.6f, 0.30f, 0.55f,
     {1500, 2200, 2900}, 6200, 1.05f, 800, 0.25f, 0.5f, 12, 0.45f},
    // Big eight-cylinder: heavy fundamental, uneven firing lope, dark
    // rumble; low revs, long gears and a lot of popping on a lift-off.
    {4, {1.00f, 0.75f, 0.35f, 0.20f, 0.08f, 0.04f}, 4, 0.45f, 0.12f, 220, 0.15f, 1.8f, 0.34f, 0.60f,
     {1600, 2400, 3200}, 5600, 0.90f, 700, 0.30f, 0.6f, 18, 0.60f},
}};

}  // namespace

const engine::EngineTimbre& EngineTimbreForTier(int tier) {
    return kEngineTimbres[static_cast<std::size_t>(std::clamp(tier, 1, kEngineTierCount) - 1)];
}

}  // namespace sound
