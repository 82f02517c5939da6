// Screen scale: the interface's size from the screen's shorter side.
#include "platform/ui/screen_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"

namespace engine {

// Derives the interface scale from the shorter side of the screen, and keeps an object's local
// scale on it from enabling on and in every late frame. ScreenScale multiplies the rule's result
// by the device's interfaceScale, after the limits are applied.
float UIScaleRule::For(float screenWidth, float screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0 || referenceShortSide <= 0) return 1;
    // With the default rule 3840x2160 gives 2160 / 720 = 3, while 800x450 gives 0.625 and is
    // raised to 0.75.
    const float s = std::min(screenWidth, screenHeight) / referenceShortSide;
    // std::clamp needs its lower limit not above its upper one, so a maxScale below minScale
    // counts as minScale.
    return std::clamp(s, minScale, std::max(minScale, maxScale));
}

float UIScaleRule::For(const Device& device) const {
    return For(static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight));
}

const ClassInfo& ScreenScale::StaticClass() {
    static const auto info = DescribeClass<ScreenScale, Component>("ScreenScale", [](auto& c) {
        c.Operation("Apply", &ScreenScale::Apply);
        c.Field("scale", &ScreenScale::scale_);
    });
    return info;
}

void ScreenScale::Apply() {
    // The player's display scale comes on top of the screen's.
    scale_ = rule.For(GetScene().GetDevice()) * GetScene().GetDevice().interfaceScale;
    Transform& t = GetTransform();
    const Vec3 current = t.LocalScale();
    if (std::abs(current.x - scale_) > 1e-5f || std::abs(current.y - scale_) > 1e-5f) t.SetLocalScale({scale_, scale_, 1});
}

void ScreenScale::OnEnable() { Apply(); }

void ScreenScale::OnLateFrame() { Apply(); }

}  // namespace engine
