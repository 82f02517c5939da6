// Interface manager: turns the scene's mouse and touch input into presses
// of the 2D interface. A press target is held while a button or finger is
// down on it and pressed when it is released still over it; of several
// targets under the pointer the topmost wins (highest sorting order, then
// nearest the camera, then the last created). Switching the component off
// switches every 2D button off.
#pragma once

#include <array>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Camera;
class PressTarget;

class UIManager : public Component {
    ENGINE_CLASS(UIManager)
public:
    // The camera presses go through; none: the camera on this object or an
    // ancestor, else the scene's 2D camera.
    Handle<Camera> camera;

    // Presses whatever is topmost under a screen position (pixels, origin
    // lower-left), as a tap would; false when switched off or nothing is there.
    bool PressAt(Vec2 screenPixels);
    // Presses the target on the active object of that name (or the first
    // one below it), as the automation console's "press" does; false when
    // switched off or there is none.
    bool PressObject(std::string_view objectName);
    // The topmost active target under a screen position, or null.
    PressTarget* TargetAt(Vec2 screenPixels);
    // Whether a screen position is over any target (for game controls that
    // must ignore taps on buttons).
    bool IsOverTarget(Vec2 screenPixels) { return TargetAt(screenPixels) != nullptr; }
    Camera* GetCamera();

    void OnFrame() override;
    void OnDisable() override;

private:
    // Mouse (id -1) and fingers holding a target.
    struct Pointer {
        int id = 0;
        bool down = false;
        Handle<PressTarget> target;
    };
    static constexpr int kMouseId = -1;
    Pointer* PointerFor(int id, bool create);
    void Begin(int id, Vec2 position);
    void Move(Pointer& p, Vec2 position);
    // `untrackedTaps`: a release with no pointer down before it (a touch
    // that began and ended within one frame) still presses.
    void End(int id, Vec2 position, bool press, bool untrackedTaps);
    bool Contains(PressTarget& target, Camera& cam, Vec2 screenPixels, float* viewDepth);

    std::array<Pointer, 11> pointers_{};
};

}  // namespace engine
