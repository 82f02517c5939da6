// AccessSettings: the settings that let more players play, as the store
// keeps them and the game reads them.
//   - calm: no camera shake and nothing that flashes (police lamps and the
//     siren indicators burn steadily, a car knocked through stays in view,
//     no nitro shimmer); the shake still draws its random numbers, so a
//     seeded run plays the same with it on or off;
//   - colourSafe: every cue that colour alone told apart also has a shape or
//     a word (the police lamps' two sides, the race places, a full nitro);
//   - captions: the sounds that carry meaning (siren, pull-over call,
//     countdown) are also written on screen;
//   - interfaceScale: windows, dialogs, score texts and the run's display
//     drawn larger, in percent (a window grows as far as it still fits the
//     screen, the display along the edges as far as it has room);
//   - controls: the keys and controller buttons of the run's actions.
#pragma once

#include <array>
#include <string_view>

#include "app/ControlBindings.h"

namespace engine {
class PreferenceStore;
class Scene;
}  // namespace engine

struct AccessSettings {
    static constexpr std::array<int, 3> kScales = {100, 125, 150};

    bool calm = false;
    bool colourSafe = false;
    bool captions = false;
    int interfaceScale = 100;  // one of kScales
    ControlBindings controls;

    // The next display scale after `percent`, round to the first.
    static int NextScale(int percent);

    void Load(engine::PreferenceStore& prefs);
    void Save(engine::PreferenceStore& prefs) const;
    // The display scale into the device, where the interface reads it.
    void ApplyScale(engine::Scene& scene) const;

    // What the scene's application manager holds, or the defaults when
    // there is none (a bare test scene).
    static const AccessSettings& Of(engine::Scene& scene);
};
