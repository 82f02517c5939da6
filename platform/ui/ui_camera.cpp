// The 2D camera convention: orthographic size from the screen height, the
// "UI" layer kept for 2D cameras, and the screen/world mapping of
// orthographic cameras.
#include "platform/ui/ui_camera.h"

#include "platform/render.h"
#include "platform/scene.h"

namespace engine {

int UILayer(Scene& scene) { return scene.AddLayer(kUILayerName); }

std::uint32_t UILayerMask(Scene& scene) {
    int layer = UILayer(scene);
    // Layer 5 gives 32. A negative index gives an empty mask, so clearing it from a camera changes
    // nothing.
    return layer < 0 ? 0u : (1u << layer);
}

Vec2 ViewportPixels(const Camera& camera, const Device& device) {
    return {device.screenWidth * camera.viewportW, device.screenHeight * camera.viewportH};
}

float UIOrthographicSize(const Camera& camera, const Device& device) {
    // The orthographic size is half the view height in units, hence the 2: a viewport 1080 pixels
    // high gives 1080 / 200 = 5.4.
    return ViewportPixels(camera, device).y / (2.0f * kUIPixelsPerUnit);
}

UIViewExtent OrthographicExtent(const Camera& camera, const Device& device) {
    Vec2 px = ViewportPixels(camera, device);
    // A viewport without height falls back to a square aspect instead of dividing by zero.
    float aspect = px.y > 0 ? px.x / px.y : 1.0f;
    return {camera.orthographicSize * aspect, camera.orthographicSize};
}

Vec3 OrthographicScreenToWorld(const Camera& camera, const Device& device, Vec2 screen) {
    Vec2 px = ViewportPixels(camera, device);
    UIViewExtent e = OrthographicExtent(camera, device);
    float vx = device.screenWidth * camera.viewportX, vy = device.screenHeight * camera.viewportY;
    // -1..1 across the viewport.
    float nx = px.x > 0 ? (screen.x - vx) / px.x * 2 - 1 : 0;
    float ny = px.y > 0 ? (screen.y - vy) / px.y * 2 - 1 : 0;
    const Transform& t = camera.GetTransform();
    return t.Position() + t.Right() * (nx * e.halfWidth) + t.Up() * (ny * e.halfHeight);
}

// The inverse mapping: 4.8 units to the right gives 4.8 / 9.6 = 0.5 and then pixel 1440. Only the
// parts along the camera's right and up axes count, so distance along its view direction has no
// effect.
Vec2 OrthographicWorldToScreen(const Camera& camera, const Device& device, Vec3 world) {
    Vec2 px = ViewportPixels(camera, device);
    UIViewExtent e = OrthographicExtent(camera, device);
    const Transform& t = camera.GetTransform();
    Vec3 d = world - t.Position();
    float nx = e.halfWidth > 0 ? d.Dot(t.Right()) / e.halfWidth : 0;
    float ny = e.halfHeight > 0 ? d.Dot(t.Up()) / e.halfHeight : 0;
    float vx = device.screenWidth * camera.viewportX, vy = device.screenHeight * camera.viewportY;
    return {vx + (nx + 1) * 0.5f * px.x, vy + (ny + 1) * 0.5f * px.y};
}

// ---- UICamera ----

const ClassInfo& UICamera::StaticClass() {
    static const auto info = DescribeClass<UICamera, Component>("UICamera", [](auto& c) {
        c.Operation("Refresh", &UICamera::Refresh);
    });
    return info;
}

Camera& UICamera::GetCamera() {
    // Looked up once and then kept, since Refresh asks for it every frame.
    if (!camera_) {
        camera_ = Object().GetComponent<Camera>();
        if (!camera_) camera_ = Object().AddComponent<Camera>();
    }
    return *camera_;
}

void UICamera::Refresh() {
    Camera& cam = GetCamera();
    cam.orthographic = true;
    float size = UIOrthographicSize(cam, GetScene().GetDevice());
    // With a zero screen height, the last usable size stays instead of collapsing the view to
    // nothing.
    if (size > 0) cam.orthographicSize = size;
}

UIViewExtent UICamera::Extent() {
    Refresh();
    return OrthographicExtent(GetCamera(), GetScene().GetDevice());
}

void UICamera::OnCreate() { Refresh(); }

void UICamera::OnEnable() {
    Refresh();
    ClaimUILayer();
}

void UICamera::OnLateFrame() {
    Refresh();
    ClaimUILayer();
}

void UICamera::ClaimUILayer() {
    // Cameras only come with new components, so the scan runs only when the
    // scene's component list has changed since the last one.
    Scene& scene = GetScene();
    std::size_t count = scene.Components().size();
    if (count == componentCountSeen_) return;
    componentCountSeen_ = count;
    std::uint32_t mask = UILayerMask(scene);
    for (Camera* cam : scene.ComponentsOf<Camera>()) {
        // Cameras that carry a UICamera keep the layer, so several 2D cameras can exist side by
        // side.
        if (cam->Object().GetComponent<UICamera>()) continue;
        // Clears just the one bit; the other layers each camera draws are left as they were.
        cam->cullingMask &= ~mask;
    }
}

// ---- Set-up helpers ----

Camera& SetUpUICamera(SceneObject& object, float depth) {
    Scene& scene = object.GetScene();
    Camera* cam = object.GetComponent<Camera>();
    if (!cam) cam = object.AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = UIOrthographicSize(*cam, scene.GetDevice());
    // 2D items sit in front of the camera and may also sit at its own depth
    // (a window placed at local z 0), so the clip range reaches behind it.
    cam->nearClip = -100;
    cam->farClip = 1000;
    cam->depth = depth;
    // Keeps the picture of the cameras drawn before this one, so the interface lies over it.
    cam->clearColor = false;
    // Assigned outright, so this camera draws nothing but the "UI" layer.
    cam->cullingMask = UILayerMask(scene);
    int layer = UILayer(scene);
    if (layer >= 0) object.SetLayer(layer);
    // Added only when missing, like the Camera above, so the helper can be called again on the
    // same object.
    if (!object.GetComponent<UICamera>()) object.AddComponent<UICamera>();
    return *cam;
}

SceneObject* CreateUICamera(Scene& scene, std::string_view name, SceneObject* parent, float depth) {
    SceneObject* object = scene.CreateObject(std::string(name), parent);
    SetUpUICamera(*object, depth);
    return object;
}

void ExcludeUILayer(Camera& camera) { camera.cullingMask &= ~UILayerMask(camera.GetScene()); }

}  // namespace engine
