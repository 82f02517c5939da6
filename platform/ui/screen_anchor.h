// Screen anchor: keeps its object at a side or corner of the 2D camera's
// view on any window size, so the interface built under it (buttons in the
// corners, a centred title) stays on screen. It reads the screen size every
// frame; its children keep their offsets from it. Content names these
// objects "Anchor (LowerLeft)" and so on (AnchorObjectName).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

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

    // Places the object now.
    void Apply();

    void OnEnable() override;
    void OnLateFrame() override;

private:
    Camera* ResolveCamera();
    Handle<UICamera> uiCamera_;
};

}  // namespace engine
