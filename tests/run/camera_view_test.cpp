// What the run's camera shows: no car is ever drawn cut open by the near
// plane, and the player's car and all five lanes stay in view on every
// screen shape from a tall phone held upright to a wide monitor, cruising
// and under nitro.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bench/run/crowded_run.h"
#include "content_run.h"
#include "platform/headless/recording_renderer.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "run/CameraNearCull.h"
#include "vehicles/Wehicle.h"

namespace {

using runtest::RunWorld;

// The view depth of a point for the camera's pass.
float Depth(const engine::CameraPass& pass, engine::Vec3 world) { return (world - pass.eye).Dot(pass.forward); }

TEST(RunCameraView, NoDrawnCarCrossesTheNearPlaneInACrowdedRun) {
    auto recorder = std::make_unique<engine::RecordingRenderer>();
    engine::RecordingRenderer* recording = recorder.get();
    bench::CrowdedRunOptions options;
    options.renderer = std::move(recorder);
    options.seed = 7;
    bench::CrowdedRun run(std::move(options));
    Game& game = run.GetGame();
    int carsNearTheCamera = 0;
    // Twenty seconds with the road full: cars in every lane fall behind the
    // camera, and the player weaves from lane to lane under it.
    for (int frame = 0; frame < 1200; ++frame) {
        run.KeepCrowded();
        if (frame % 90 == 0) game.carScript->MoveToLane((frame / 90) % 5);
        run.Frame();
        for (const engine::CameraPass& pass : recording->Queue().Passes()) {
            if (pass.camera != game.gameCamera) continue;
            const float nearClip = pass.camera->nearClip;
            for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
                const engine::DrawItem& item = recording->Queue().Items()[i];
                if (item.kind != engine::DrawItemKind::Mesh || !item.mesh) continue;
                const engine::SceneObject& object = item.source->Object();
                const Wehicle* car = object.GetComponentInParent<Wehicle>();
                if (!car || car->wehicleType == WehicleType::PLAYER) continue;
                float nearest = 1e9f;
                for (const engine::Vec3& v : item.mesh->positions)
                    nearest = std::min(nearest, Depth(pass, item.model->TransformPoint(v)));
                ASSERT_GE(nearest, nearClip) << "frame " << frame << ": " << object.Name()
                                             << " is drawn across the near plane";
                if (nearest < nearClip + 3) ++carsNearTheCamera;
            }
        }
    }
    // The run did bring cars right up to the camera.
    EXPECT_GT(carsNearTheCamera, 0);
}

// The screen position of world points stays inside the window.
struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{720, 1680}, {720, 1280}, {1080, 2400}, {900, 1200},
                             {800, 600},  {1280, 720}, {2560, 1080}, {2520, 1080}};

TEST(RunCameraView, PlayerCarAndEveryLaneStayInViewOnEveryScreenShape) {
    for (const Shape& shape : kShapes) {
        for (bool nitro : {false, true}) {
            for (int lane : {0, 4}) {
                SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                             (nitro ? " nitro" : " cruising") + " lane " + std::to_string(lane));
                RunWorld world{runtest::WithContent()};
                world.GetScene().GetDevice().screenWidth = shape.width;
                world.GetScene().GetDevice().screenHeight = shape.height;
                Game& game = world.Start();
                world.Frames(60);
                game.carScript->MoveToLane(lane);
                if (nitro) {
                    game.carScript->nitroLevel = game.carScript->nitroCapacity;
                    game.carScript->ActivateNitro();
                }
                // The lane change done and the camera settled on its
                // placement (nitro lasts at least 3 s).
                world.Frames(150);
                const engine::Camera& camera = *game.gameCamera;
                const engine::Vec3 car = game.player->GetTransform().Position();
                auto inView = [&](engine::Vec3 p, const std::string& what) {
                    const engine::Vec3 s = camera.WorldToScreenPoint(p);
                    EXPECT_GT(s.z, camera.nearClip) << what;
                    EXPECT_GE(s.x, 0.0f) << what;
                    EXPECT_LE(s.x, static_cast<float>(shape.width)) << what;
                    EXPECT_GE(s.y, 0.0f) << what;
                    EXPECT_LE(s.y, static_cast<float>(shape.height)) << what;
                };
                // The car's box, from its collider.
                auto* box = game.player->GetComponent<engine::BoxCollider>();
                ASSERT_NE(box, nullptr);
                for (int corner = 0; corner < 8; ++corner) {
                    const engine::Vec3 local{box->center.x + (corner & 1 ? 0.5f : -0.5f) * box->size.x,
                                             box->center.y + (corner & 2 ? 0.5f : -0.5f) * box->size.y,
                                             box->center.z + (corner & 4 ? 0.5f : -0.5f) * box->size.z};
                    inView(game.player->GetTransform().TransformPoint(local), "car corner " + std::to_string(corner));
                }
                // Both edges of every lane, level with the car and ahead of it.
                for (float x : Wehicle::kLaneX)
                    for (float side : {-1.25f, 1.25f})
                        for (float ahead : {0.0f, 30.0f})
                            inView({x + side, 0, car.z + ahead},
                                   "lane edge x " + std::to_string(x + side) + " ahead " + std::to_string(ahead));
            }
        }
    }
}

// On a tall screen the frame slides down until the back of the car stands
// 30 % of the way up; wide screens, where it already stands that low,
// keep the picture centred on the view.
TEST(RunCameraView, TallScreensShowTheRoadAheadRatherThanTheRoadUnderTheCamera) {
    struct Case {
        Shape shape;
        bool shifted;
    };
    const Case cases[] = {{{720, 1280}, true}, {{1080, 2400}, true}, {{900, 1200}, true},
                          {{1280, 720}, false}, {{2560, 1080}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height));
        RunWorld world{runtest::WithContent()};
        world.GetScene().GetDevice().screenWidth = c.shape.width;
        world.GetScene().GetDevice().screenHeight = c.shape.height;
        Game& game = world.Start();
        world.Frames(120);
        const engine::Camera& camera = *game.gameCamera;
        auto* box = game.player->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        const engine::Vec3 car = game.player->GetTransform().Position();
        const engine::Vec3 back{camera.GetTransform().Position().x, car.y, car.z + box->center.z - box->size.z / 2};
        const float height = camera.WorldToScreenPoint(back).y / static_cast<float>(c.shape.height);
        if (c.shifted) {
            EXPECT_GT(camera.lensShiftY, 0.05f);
            EXPECT_NEAR(height, 0.3f, 0.02f);
        } else {
            EXPECT_EQ(camera.lensShiftY, 0);
            EXPECT_LT(height, 0.3f);
        }
        // A point and its screen position still lead back to each other.
        const engine::Vec3 ahead{2.5f, 0, car.z + 20};
        const engine::Vec3 screen = camera.WorldToScreenPoint(ahead);
        const engine::Vec3 back2 = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(back2.x, ahead.x, 1e-2f);
        EXPECT_NEAR(back2.y, ahead.y, 1e-2f);
        EXPECT_NEAR(back2.z, ahead.z, 1e-2f);
    }
}

TEST(RunCameraView, UprightScreensKeepTheWideScreensWidthAndWideOnesTheirHeight) {
    struct Case {
        float aspect, expectedVertical;
    };
    // 45 degrees high at 16:9 is 72.73 degrees wide.
    const Case cases[] = {{16.0f / 9, 45}, {21.0f / 9, 45}, {9.0f / 16, 105.25f}, {1.0f, 72.73f}};
    for (const Case& c : cases) {
        const float vertical = engine::Camera::VerticalFieldOfViewFor(45, 16.0f / 9, c.aspect);
        EXPECT_NEAR(vertical, c.expectedVertical, 0.05f) << c.aspect;
        const float horizontal = 2 * std::atan(std::tan(vertical * engine::kDegToRad / 2) * c.aspect) / engine::kDegToRad;
        EXPECT_GE(horizontal, 72.7f) << c.aspect;
    }
    // Off: the vertical field whatever the shape.
    EXPECT_FLOAT_EQ(engine::Camera::VerticalFieldOfViewFor(45, 0, 9.0f / 16), 45);
}

// A knock's shake left over as the game stops (a pause right after a
// contact) waits with the game: the camera stays where it was instead of
// being pulled to its origin in the road.
TEST(RunCameraView, APauseDuringTheShakeOfAKnockLeavesTheCameraWhereItWas) {
    RunWorld world{runtest::WithContent()};
    Game& game = world.Start();
    world.Frames(60);
    game.ShakeCamera(0.4f, 0.1f);
    world.Frames(2);
    const engine::Vec3 before = game.cameraTransform->Position();
    game.PauseGame();
    world.Frames(30);
    ASSERT_GT(game.screenShake, 0) << "the shake should wait through the pause";
    EXPECT_NEAR((game.cameraTransform->Position() - before).Length(), 0, 0.3f)
        << "the camera moved to " << game.cameraTransform->Position().y << " high";
}

}  // namespace
