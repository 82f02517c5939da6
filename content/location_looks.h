// The four locations of a run, one entry each: the sky, haze and sunlight,
// and the palette the road and roadside are built from. Index 0 is the
// snowy pine forest, 1 the green countryside (where every run from the
// garage drives), 2 the desert canyon, 3 the city edge at dusk.
#pragma once

#include <array>

#include "platform/math.h"
#include "run/LocationLook.h"

namespace engine {
class SceneObject;
class Camera;
class DirectionalLight;
}  // namespace engine

inline constexpr int kLocationCount = 4;

enum class LocationKind { Snow, Countryside, Canyon, City };

struct LocationStyle {
    const char* name;
    LocationKind kind;
    LocationSky sky;
    engine::Color skyTop;       // top of the sky gradient behind the horizon
    engine::Color farBack;      // farthest silhouettes of the backdrop
    engine::Color farFront;     // nearer silhouettes of the backdrop
    engine::Color asphalt;
    engine::Color marking;
    engine::Color shoulder;
    engine::Color ground;       // the verge beyond the shoulders
    engine::Color groundAlt;    // patches and fields on it
    engine::Color foliage;
    engine::Color foliageDark;
    engine::Color trunk;
    engine::Color rock;
    engine::Color water;
    engine::Color bank;         // river banks and dirt tracks
    engine::Color wall;         // houses
    engine::Color roof;
    engine::Color accent;       // barns, awnings, signs
    engine::Color lamp;         // lit windows and lamps
    bool carLampsGlow = false;  // the light is low: cars' lamps throw a soft halo
};

// One entry per location index.
const std::array<LocationStyle, kLocationCount>& LocationStyles();
// Whether the cars' lamps glow at that location (false outside the table).
bool CarLampsGlowAt(int location);

// The sky object of a run root: a LocationLook with every location's look
// and backdrop (sky gradient, far silhouettes, the sun), of which the
// run's location is shown.
engine::SceneObject* BuildLocationSky(engine::SceneObject& root, engine::Camera* camera,
                                      engine::DirectionalLight* sun);
