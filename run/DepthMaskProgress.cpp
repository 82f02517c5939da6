// DepthMaskProgress: the gauge's turn toward its progress.
#include "run/DepthMaskProgress.h"

#include <cmath>

#include "platform/math.h"
#include "platform/scene.h"

namespace {

// Degrees brought into -180..180.
float ShortestAngle(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10, and -270 becomes 90.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a < -180.0f) a += 360.0f;
    return a;
}

// Share of the remaining turn made per second of frame time.
constexpr float kTurnRate = 10.0f;

}  // namespace

const engine::ClassInfo& DepthMaskProgress::StaticClass() {
    static const auto info = engine::DescribeClass<DepthMaskProgress, engine::Component>(
        "DepthMaskProgress", [](auto& c) {
            c.Field("minAngle", &DepthMaskProgress::minAngle);
            c.Field("maxAngle", &DepthMaskProgress::maxAngle);
            c.Field("progress", &DepthMaskProgress::progress);
        });
    return info;
}

float DepthMaskProgress::TargetAngle(float minAngle, float maxAngle, float progress) {
    // From 350 to 10 the difference of -340 wraps to 20, so half progress gives 360. The result
    // may leave 0..360; OnFrame wraps the difference again.
    return minAngle + engine::Clamp01(progress) * ShortestAngle(maxAngle - minAngle);
}

void DepthMaskProgress::OnFrame() {
    engine::Transform& t = GetTransform();
    const float current = t.LocalEulerAngles().z;
    const float target = TargetAngle(minAngle, maxAngle, progress);
    // Clamped to 1 so that a frame longer than 0.1 s lands on the target instead of turning past
    // it.
    const float step = engine::Clamp01(GetScene().GetTime().DeltaTime() * kTurnRate);
    t.SetLocalEulerAngles({0, 0, current + ShortestAngle(target - current) * step});
}
