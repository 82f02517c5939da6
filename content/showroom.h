// The garage's showroom: a round studio the car stands in. A dark glossy
// floor that lightens toward the middle, a low turntable with a glowing
// rim under the car, a curved backdrop fading from deep blue at the floor
// to a lighter haze above, a ring of light strips high on the backdrop,
// and a warm key light from above the camera's side.
#pragma once

namespace engine {
class SceneObject;
}

// The camera's placement that the showroom is lit for, from the car's
// centre: height, distance and the point it looks at (the car's middle).
inline constexpr float kShowroomCameraHeight = 2.3f;
inline constexpr float kShowroomCameraDistance = 8.6f;
inline constexpr float kShowroomLookHeight = 0.75f;
// The turntable's top is the ground the car stands on (y = 0).
inline constexpr float kTurntableRadius = 3.3f;

// Builds the showroom below `root` (a "Showroom" object with the floor,
// turntable, backdrop and lights); returns that object.
engine::SceneObject* BuildShowroom(engine::SceneObject& root);
