// The pause window's particle snake; see particle_snake.h.
#include "content/particle_snake.h"

#include "content/window_widgets.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "ui/Fkinpartika.h"

namespace {

using engine::Color;
using engine::SceneObject;
using widgets::Node;

// Far below the road, where no other camera looks; its camera draws the
// default layer there (no layer of its own is named: the layers' numbers are
// the physics' collision groups).
constexpr engine::Vec3 kSnakePlace{0, -5200, 0};
constexpr int kSnakeLayer = 0;
// 20 pixels a unit on a 720-pixel screen: the snake's step of 0.3 a frame
// makes a lively pace.
constexpr float kViewHalfHeight = 18;
// The snake turns about its own up axis, so its field is turned to face the camera.
constexpr engine::Vec3 kFieldPosition{0, 0, 30};
constexpr engine::Vec3 kFieldEuler{-90, 0, 0};
constexpr engine::Vec3 kSnakeStart{-14, 0, -13};  // lower left, heading right
constexpr Color kSnakeHead = Color::FromBytes(255, 230, 150);
constexpr Color kSnakeTail = Color(1.0f, 0.45f, 0.1f, 0.35f);

}  // namespace

SceneObject* BuildParticleSnake(SceneObject& parent, float cameraDepth) {
    SceneObject* group = Node(parent, "ParticleSnake", kSnakePlace);
    auto* camera = Node(*group, "SnakeView")->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kViewHalfHeight;
    camera->nearClip = 1;
    camera->farClip = 100;
    camera->depth = cameraDepth;
    camera->clearColor = false;
    camera->cullingMask = 1u << kSnakeLayer;
    SceneObject* field = Node(*group, "SnakeField", kFieldPosition);
    field->GetTransform().SetLocalEulerAngles(kFieldEuler);
    SceneObject* snake = Node(*field, "Snake", kSnakeStart);
    snake->SetLayer(kSnakeLayer);
    auto* particles = snake->AddComponent<engine::ParticleSystem>();
    particles->maxParticles = 1200;  // more than the snake's spare buffer of 1000
    particles->startSpeed = 0;
    particles->spread = 0;
    particles->startColor = kSnakeHead;
    particles->endColor = kSnakeTail;
    snake->AddComponent<Fkinpartika>();
    group->SetActive(false);
    return group;
}
