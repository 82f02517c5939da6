// The 2D camera convention: an orthographic camera that maps 100 screen
// pixels to one unit whatever the window size, looking along +z with +x to
// the right and +y up, so a child at local (x, y) sits x × 100 pixels right
// of the screen centre. It alone draws the layer "UI"; 2D items (sprites,
// text meshes) live on that layer.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Camera;
class Scene;
class SceneObject;
struct Device;

inline constexpr float kUIPixelsPerUnit = 100.0f;
inline constexpr std::string_view kUILayerName = "UI";

// Index of the "UI" layer, named on first use.
int UILayer(Scene& scene);
std::uint32_t UILayerMask(Scene& scene);

// The visible rectangle of a 2D camera, in the camera object's own units
// (centre at 0, 0): half width and half height.
struct UIViewExtent {
    float halfWidth = 0;
    float halfHeight = 0;
};

// Keeps its object's Camera on the 2D convention every frame (the window may
// be resized at any time) and keeps the "UI" layer out of every other camera.
class UICamera : public Component {
    ENGINE_CLASS(UICamera)
public:
    // The camera on this object (added when missing).
    Camera& GetCamera();
    // Applies the convention to the camera now, from the device's screen size.
    void Refresh();
    // View half sizes in units, after a Refresh.
    UIViewExtent Extent();

    void OnCreate() override;
    void OnEnable() override;
    void OnLateFrame() override;

private:
    void ClaimUILayer();
    Camera* camera_ = nullptr;
    std::size_t componentCountSeen_ = 0;
};

// Makes `object` a 2D camera: adds the Camera and the UICamera, puts the
// object on the "UI" layer. `depth` orders it among cameras (2D on top:
// draw it after the 3D cameras). Returns the camera.
Camera& SetUpUICamera(SceneObject& object, float depth = 10);
// Creates a 2D camera object.
SceneObject* CreateUICamera(Scene& scene, std::string_view name = "2D Camera", SceneObject* parent = nullptr,
                            float depth = 10);
// Removes the "UI" layer from a 3D camera's culling mask.
void ExcludeUILayer(Camera& camera);

// Geometry of any orthographic camera (the 2D camera among them) on a
// device, from its current orthographic size and viewport.
UIViewExtent OrthographicExtent(const Camera& camera, const Device& device);
// World point under a screen position (pixels, origin lower-left) in the
// camera's own plane; the camera's forward axis gives the view direction.
Vec3 OrthographicScreenToWorld(const Camera& camera, const Device& device, Vec2 screenPixels);
// Screen pixels of a world point.
Vec2 OrthographicWorldToScreen(const Camera& camera, const Device& device, Vec3 world);
// Pixel size of the camera's viewport on a device.
Vec2 ViewportPixels(const Camera& camera, const Device& device);
// Orthographic size that keeps 100 pixels per unit on that viewport.
float UIOrthographicSize(const Camera& camera, const Device& device);

}  // namespace engine
