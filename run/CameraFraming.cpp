// CameraFraming: see CameraFraming.h.
#include "run/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "run/Game.h"

const engine::ClassInfo& CameraFraming::StaticClass() {
    static const auto info = engine::DescribeClass<CameraFraming, engine::Component>("CameraFraming", [](auto& c) {
        c.Field("carHeight", &CameraFraming::carHeight);
        c.Field("shift", &CameraFraming::shift);
    });
    return info;
}

float CameraFraming::GoalShift() const {
    const engine::Camera* camera = game ? game->gameCamera : nullptr;
    if (!camera || camera->orthographic || !game->player) return 0;
    // The back of the car at road level, straight ahead of the camera: the
    // lowest point of the car the frame must keep, whatever lane it is in.
    const engine::Transform& car = game->player->GetTransform();
    float back = 0;
    if (const auto* box = game->player->GetComponent<engine::BoxCollider>()) back = box->center.z - box->size.z / 2;
    const engine::Vec3 eye = camera->GetTransform().Position();
    const engine::Vec3 point{eye.x, car.Position().y, car.Position().z + back};
    // Its height on the unshifted picture, in half heights from the middle.
    engine::Mat4 projection = engine::Mat4::Perspective(camera->VerticalFieldOfView(), camera->Aspect(),
                                                         camera->nearClip, camera->farClip);
    const engine::Vec4 clip = projection * camera->ViewMatrix() * engine::Vec4{point.x, point.y, point.z, 1};
    if (clip.w <= 1e-4f) return 0;
    const float y = clip.y / clip.w;
    return std::max(0.0f, y - (carHeight * 2 - 1));
}

void CameraFraming::OnLateFrame() {
    engine::Camera* camera = game ? game->gameCamera : nullptr;
    if (!camera) return;
    const float goal = GoalShift();
    if (!placed) {
        shift = goal;
        placed = true;
    } else {
        const float t = std::min(1.0f, GetScene().GetTime().UnscaledDeltaTime() * follow);
        shift += (goal - shift) * t;
    }
    camera->lensShiftY = shift;
}
