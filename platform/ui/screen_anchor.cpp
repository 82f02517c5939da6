// Screen anchor: placement at a side of the 2D camera's view.
#include "platform/ui/screen_anchor.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/ui/ui_camera.h"

namespace engine {

// Places an object at a side, corner or the centre of a camera's view and repeats this on enabling
// and in every late frame, so it follows changes of the view. Apply finds the camera, measures the
// view in units, picks the normal or portrait placement, and turns side and pixel offset into a
// point on the camera's right and up axes. The arithmetic on sides relies on the enum running in
// rows of three from the lower left.
std::string_view AnchorSideName(AnchorSide side) {
    switch (side) {
        case AnchorSide::LowerLeft: return "LowerLeft";
        case AnchorSide::LowerCenter: return "LowerCenter";
        case AnchorSide::LowerRight: return "LowerRight";
        case AnchorSide::MiddleLeft: return "MiddleLeft";
        case AnchorSide::Center: return "Center";
        case AnchorSide::MiddleRight: return "MiddleRight";
        case AnchorSide::UpperLeft: return "UpperLeft";
        case AnchorSide::UpperCenter: return "UpperCenter";
        case AnchorSide::UpperRight: return "UpperRight";
    }
    return "Center";
}

std::string AnchorObjectName(AnchorSide side) {
    if (side == AnchorSide::Center) return "Anchor (MiddleCenter)";
    return "Anchor (" + std::string(AnchorSideName(side)) + ")";
}

Vec2 AnchorPoint(AnchorSide side, float halfWidth, float halfHeight) {
    // UpperLeft has the value 6: 6 % 3 - 1 is -1 and 6 / 3 - 1 is 1, which gives (-halfWidth,
    // halfHeight).
    auto i = static_cast<int>(side);
    float fx = static_cast<float>(i % 3 - 1);  // left, centre, right
    float fy = static_cast<float>(i / 3 - 1);  // lower, middle, upper
    return {fx * halfWidth, fy * halfHeight};
}

const ClassInfo& ScreenAnchor::StaticClass() {
    static const auto info = DescribeClass<ScreenAnchor, Component>("ScreenAnchor", [](auto& c) {
        c.Operation("Apply", &ScreenAnchor::Apply);
        c.Field("side", &ScreenAnchor::side);
    });
    return info;
}

Camera* ScreenAnchor::ResolveCamera() {
    if (Camera* c = camera.Get()) return c;
    Camera* found = Object().GetComponentInParent<Camera>();
    if (!found)
        if (UICamera* ui = GetScene().FindComponent<UICamera>()) found = &ui->GetCamera();
    // Kept in the public handle, so later calls skip the search for as long as that camera lives.
    camera = found;
    uiCamera_ = found ? found->Object().GetComponent<UICamera>() : nullptr;
    return found;
}

void ScreenAnchor::Apply() {
    Camera* cam = ResolveCamera();
    // Without a camera the object stays where it is, and the next late frame tries again.
    if (!cam) return;
    // The camera's own size may not have caught up with a resize yet.
    if (UICamera* ui = uiCamera_.Get()) ui->Refresh();
    UIViewExtent e = OrthographicExtent(*cam, GetScene().GetDevice());
    // Must be set before CurrentSide is called, which reads it to choose between the two sides.
    portrait_ = e.halfHeight > e.halfWidth;
    const AnchorSide placedSide = CurrentSide();
    const Vec2 offset = portrait_ && hasPortraitPlacement ? portraitOffsetPixels : offsetPixels;
    // The view's own pixels, so a camera with a viewport scales by what it shows.
    scale_ = scaleWithScreen ? scaleRule.For(2 * e.halfWidth * kUIPixelsPerUnit, 2 * e.halfHeight * kUIPixelsPerUnit) *
                                   growth
                             : 1.0f;
    Vec2 point = AnchorPoint(placedSide, e.halfWidth, e.halfHeight);
    // Offsets point inward from the side they are on.
    auto i = static_cast<int>(placedSide);
    // LowerRight has the value 2, so inX is -1 and inY is 1: an offset of (20, 10) moves the point
    // 20 pixels left and 10 up, times the scale. On a centre axis the factor is 0 and the offset
    // is added unchanged.
    float inX = static_cast<float>(1 - i % 3), inY = static_cast<float>(1 - i / 3);
    point.x += (inX == 0 ? offset.x : inX * offset.x) * scale_ / kUIPixelsPerUnit;
    point.y += (inY == 0 ? offset.y : inY * offset.y) * scale_ / kUIPixelsPerUnit;

    const Transform& ct = cam->GetTransform();
    Transform& t = GetTransform();
    Vec3 forward = ct.Forward();
    // Keep the object's own distance in front of the camera.
    float depth = (t.Position() - ct.Position()).Dot(forward);
    Vec3 world = ct.Position() + ct.Right() * point.x + ct.Up() * point.y + forward * depth;
    // Tiny differences are left alone, so an anchor at rest does not write its transform every
    // frame.
    if ((world - t.Position()).LengthSquared() > 1e-10f) t.SetPosition(world);
    if (scaleWithScreen) {
        const Vec3 current = t.LocalScale();
        if (std::abs(current.x - scale_) > 1e-5f || std::abs(current.y - scale_) > 1e-5f)
            t.SetLocalScale({scale_, scale_, 1});
    }
}

void ScreenAnchor::OnEnable() { Apply(); }

void ScreenAnchor::OnLateFrame() { Apply(); }

}  // namespace engine
