// ShadowRotationFix: the shadow lies flat with its parent's heading.
#include "ui/ShadowRotationFix.h"

#include "platform/scene_object.h"

namespace {
// A quad that faces the camera by default lies on the ground turned by this.
constexpr float kLyingFlat = 270;
}  // namespace

const engine::ClassInfo& ShadowRotationFix::StaticClass() {
    static const auto info =
        engine::DescribeClass<ShadowRotationFix, engine::Component>("ShadowRotationFix", [](auto&) {});
    return info;
}

void ShadowRotationFix::OnFrame() {
    const engine::SceneObject* parent = Object().Parent();
    const float heading = parent ? parent->GetTransform().EulerAngles().y : 0.0f;
    GetTransform().SetEulerAngles({kLyingFlat, heading, 0});
}
