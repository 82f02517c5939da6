// Screen anchor: keeps its object at a side or corner of the 2D camera's
// view on any window size, so the interface built under it (buttons in the
// corners, a centred title) stays on screen. It reads the screen size every
// frame; its children keep their offsets from it. Content names these
// objects "Anchor (LowerLeft)" and so on (AnchorObjectName).
//
// An anchor may also scale its group with the screen (UIScaleRule: laid out
// for a 720-pixel shorter side), offsets included, so a corner's buttons
// keep their proportions from a small window to a 4K monitor; and it may
// take another side and offset on a view taller than wide, for groups that
// would otherwise stand over the car on a phone held upright.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/screen_scale.h"

namespace engine {

class Camera;
class UICamera;

enum class AnchorSide : std::uint8_t {
    LowerLeft, LowerCenter, LowerRight,
    MiddleLeft, Center, MiddleRight,
    UpperLeft, UpperCenter, UpperRight,
};

// "LowerLeft", "Center", ...
std::string_view AnchorSideName(AnchorSide side);
// "Anchor (LowerLeft)"; the centre is named "Anchor (MiddleCenter)".
std::string AnchorObjectName(AnchorSide side);
// The point of a side on a view of that half width and height, from its centre.
Vec2 AnchorPoint(AnchorSide side, float halfWidth, float halfHeight);

class ScreenAnchor : public Component {
    ENGINE_CLASS(ScreenAnchor)
public:
    AnchorSide side = AnchorSide::Center;
    // Pixels from the edges the side touches, inward (x from the left or
    // right edge, y from the lower or upper edge); along a centre axis the
    // value is added as it is (right, up).
    Vec2 offsetPixels{0, 0};
    // The camera whose view it follows; none: the camera it sits under, else
    // the scene's 2D camera.
    Handle<Camera> camera;

    // Scaling: off, the group keeps its pixel sizes and its object's scale.
    bool scaleWithScreen = false;
    UIScaleRule scaleRule;
    // How much larger than the rule the group is drawn, offsets included
    // (the game's layout sets it from the player's display size).
    float growth = 1;

    // The placement on a view taller than wide, when set.
    bool hasPortraitPlacement = false;
    AnchorSide portraitSide = AnchorSide::Center;
    Vec2 portraitOffsetPixels{0, 0};

    // Places the object now.
    void Apply();
    // After Apply: the scale given to the group (1 when not scaling) and
    // whether the portrait placement was used.
    float CurrentScale() const { return scale_; }
    bool InPortrait() const { return portrait_; }
    // The side and offset in use after Apply.
    AnchorSide CurrentSide() const { return portrait_ && hasPortraitPlacement ? portraitSide : side; }

    void OnEnable() override;
    void OnLateFrame() override;

private:
    Camera* ResolveCamera();
    Handle<UICamera> uiCamera_;
    float scale_ = 1;
    bool portrait_ = false;
};

}  // namespace engine
