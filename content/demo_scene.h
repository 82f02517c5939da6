// Demo scene: a small world that shows the engine's drawing at a glance on
// the desktop: a five-lane road strip with markings and verges, three cars
// built from boxes, and the 2D interface on top (a 9-sliced panel with a
// text in several scripts' letters, a progress bar clipped at 40 % and a
// toggle button). The desktop test draws it in a real window and checks
// the picture against the layout below.
#pragma once

#include <memory>

#include "platform/math.h"

namespace engine {
class Camera;
class Scene;
class SceneObject;
class Sprite;
class TextMesh;
class ToggleButton;
}  // namespace engine

// Where the 2D items sit: pixels from the screen centre (x right, y up),
// so the layout holds on any window at least 720 × 420 pixels.
struct DemoLayout {
    static constexpr engine::Vec2 kPanelCenter{0, 120};
    static constexpr engine::Vec2 kPanelSize{560, 110};
    static constexpr const char* kText = "Straße Ñandú Ça";
    static constexpr float kTextSize = 46;
    static constexpr engine::Vec2 kBarCenter{-60, -150};
    static constexpr engine::Vec2 kBarSize{400, 24};
    static constexpr float kBarFill = 0.4f;
    static constexpr engine::Vec2 kToggleCenter{240, -150};
    static constexpr engine::Vec2 kToggleSize{96, 56};
};

// Colours the test looks for.
struct DemoColors {
    static constexpr engine::Color kPanel = engine::Color(0.10f, 0.16f, 0.32f, 0.88f);
    static constexpr engine::Color kText = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    static constexpr engine::Color kBarTrack = engine::Color(0.12f, 0.12f, 0.14f, 0.85f);
    static constexpr engine::Color kBarFill = engine::Color(1.0f, 0.55f, 0.05f, 1.0f);
    static constexpr engine::Color kSky = engine::Color(0.55f, 0.75f, 0.95f, 1.0f);
};

struct DemoScene {
    engine::Camera* worldCamera = nullptr;
    engine::Camera* uiCamera = nullptr;
    engine::Sprite* panel = nullptr;
    engine::TextMesh* text = nullptr;
    engine::Sprite* barTrack = nullptr;
    engine::Sprite* barFill = nullptr;
    engine::ToggleButton* toggle = nullptr;
};

// Builds the demo into `scene`: world, lights, cameras, the interface's
// resources (default sprite atlas, DejaVu Sans) and the 2D items.
DemoScene BuildDemoScene(engine::Scene& scene);
