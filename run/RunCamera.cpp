// RunCamera: following the player's car, the nitro view and the collision
// shake.
#include "run/RunCamera.h"

#include <algorithm>

#include "app/X.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "run/Game.h"
#include "vehicles/PlayerCarLow.h"

namespace {

// Distance behind the car, field of view, and how the nitro tremble scales
// with the frame time (its strength is per 1/60 s).
constexpr float kNormalDistanceBehind = 10;
constexpr float kNitroDistanceBehind = 7;
constexpr float kNormalFieldOfView = 45;
constexpr float kNitroFieldOfView = 77;
constexpr float kShakeFramesPerSecond = 60;

// A uniformly drawn point inside the unit sphere.
engine::Vec3 InsideUnitSphere(engine::Random& random) {
    for (;;) {
        engine::Vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (p.Dot(p) <= 1.0f) return p;
    }
}

// Linear interpolation of rotations the short way round, normalised.
engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
    if (a.Dot(b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return engine::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

}  // namespace

void RunCamera::Begin() { authoredZ_ = game_.cameraTransform ? game_.cameraTransform->Position().z : 0.0f; }

void RunCamera::Follow() {
    engine::Transform* camera = game_.cameraTransform;
    if (!camera || !game_.player) return;
    engine::Scene& scene = game_.GetScene();
    engine::Random& random = scene.GetRandom();
    const float dt = scene.GetTime().DeltaTime();
    const float t = engine::Clamp01(dt);

    const engine::Vec3 position = camera->Position();
    float x = position.x;
    float y = position.y;
    engine::Quat targetRotation = camera->Rotation();
    float targetFieldOfView = kNormalFieldOfView;
    if (game_.NitroBurning()) {
        const PlayerCarLow& car = *game_.carScript;
        shake_ = car.nitroCapacity > 0 ? nitroShake_ * car.nitroLevel / car.nitroCapacity : 0.0f;
        distanceBehind_ = engine::Lerp(distanceBehind_, kNitroDistanceBehind, t);
        // Calm: the shake's numbers are still drawn, so the run stays the same.
        const float frames = dt * kShakeFramesPerSecond * (game_.App().access.calm ? 0.0f : 1.0f);
        x += random.Range(-shake_, shake_) * frames;
        const engine::Transform* nitro = game_.nitroCameraTransform;
        const float targetY = nitro ? nitro->Position().y : y;
        y = engine::Lerp(y, targetY, t) + random.Range(-shake_, shake_) * frames;
        targetFieldOfView = kNitroFieldOfView;
        if (nitro) targetRotation = nitro->Rotation();
    } else {
        distanceBehind_ = engine::Lerp(distanceBehind_, kNormalDistanceBehind, t);
        const engine::Transform* normal = game_.normalCameraTransform;
        const float targetY = normal ? normal->Position().y : y;
        y = engine::Lerp(y, targetY, t);
        if (normal) targetRotation = normal->Rotation();
    }
    camera->SetPosition({x, y, game_.PlayerZ() - distanceBehind_});
    camera->SetRotation(Nlerp(camera->Rotation(), targetRotation, t));
    if (engine::Camera* lens = game_.gameCamera)
        lens->fieldOfView = engine::Lerp(lens->fieldOfView, targetFieldOfView, t);
}

void RunCamera::Shake() {
    engine::Transform* camera = game_.cameraTransform;
    if (!camera) return;
    engine::Scene& scene = game_.GetScene();
    // While the game stands still (paused, a tutorial window) the shake
    // waits with it: the pull below would put the camera at its origin, down
    // in the road, for as long as the pause lasts.
    if (scene.GetTime().TimeScale() <= 0) return;
    if (game_.screenShake > 0) {
        // Scaled by the time scale, so a shake left over while the game
        // slows down draws the camera toward its local origin. A time scale
        // above 1 (a fast-forwarded test run) counts as 1: growing the
        // position every frame would throw the camera off into the sky.
        const engine::Vec3 local = camera->LocalPosition();
        const float pull = game_.slowMotionBeat ? 1.0f : std::min(scene.GetTime().TimeScale(), 1.0f);
        const float amount = game_.App().access.calm ? 0.0f : game_.shakeAmount;  // drawn either way
        camera->SetLocalPosition((local + InsideUnitSphere(scene.GetRandom()) * amount) * pull);
        game_.screenShake -= scene.GetTime().DeltaTime() * shakeRunDown_;
    } else {
        game_.screenShake = 0;
    }
}
