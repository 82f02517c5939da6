// The small scene effects: the particle snake's length, growth, thickness,
// steering and its hold on the time scale; the constant spin; the shadow
// that lies flat under a turning parent.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_driver.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "tests/run/run_fixture.h"
#include "ui/Fkinpartika.h"
#include "ui/Rotate.h"
#include "ui/ShadowRotationFix.h"

namespace {

struct EffectWorld {
    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    EffectWorld() { scene.GetLog().SetEcho(false); }

    Fkinpartika& Snake() {
        engine::SceneObject* o = scene.CreateObject("Snake");
        auto* particles = o->AddComponent<engine::ParticleSystem>();
        particles->maxParticles = 1200;  // more than the snake's spare buffer
        particles->startSpeed = 0;
        return *o->AddComponent<Fkinpartika>();
    }
};

float Heading(const engine::SceneObject& o) { return o.GetTransform().EulerAngles().y; }

engine::SceneObject* FindBelow(engine::SceneObject& o, std::string_view name) {
    if (o.Name() == name) return &o;
    for (engine::SceneObject* child : o.Children())
        if (engine::SceneObject* found = FindBelow(*child, name)) return found;
    return nullptr;
}

}  // namespace

TEST(ParticleSnake, KeepsTenParticlesUntilFedThenGrowsByFifty) {
    EffectWorld w;
    Fkinpartika& snake = w.Snake();
    EXPECT_EQ(snake.Length(), 10);
    w.driver.RunFrames(30);
    EXPECT_EQ(snake.Length(), 10) << "a particle on, the oldest off, every frame";
    snake.Spawn();
    w.driver.RunFrames(30);
    EXPECT_EQ(snake.Length(), 40);
    w.driver.RunFrame();  // the sizes are set from the count before this frame's growth
    EXPECT_NEAR(snake.Size(), 1 + 41 * 0.005f, 1e-5f);
    w.driver.RunFrames(19);
    EXPECT_EQ(snake.Length(), 60);
    w.driver.RunFrames(20);
    EXPECT_EQ(snake.Length(), 60);
    // Space feeds it too.
    w.driver.Input().KeyTap(engine::Key::Space);
    w.driver.RunFrames(51);
    EXPECT_EQ(snake.Length(), 110);
}

TEST(ParticleSnake, FortyParticlesAllStartAtSize1Point2) {
    EffectWorld w;
    Fkinpartika& snake = w.Snake();
    snake.Spawn();
    w.driver.RunFrames(29);  // 39 live; this frame adds the 40th before the sizes are set
    w.driver.RunFrame();
    const auto& particles = snake.Object().GetComponent<engine::ParticleSystem>()->Particles();
    ASSERT_GE(particles.size(), 40u);
    EXPECT_NEAR(snake.Size(), 1.2f + (particles.size() - 40) * 0.005f, 1e-5f);
}

TEST(ParticleSnake, StopsTheGameWhileShownAndBothButtonsKeepItsHeading) {
    EffectWorld w;
    Fkinpartika& snake = w.Snake();
    EXPECT_FLOAT_EQ(w.scene.GetTime().TimeScale(), 0);
    EXPECT_FLOAT_EQ(w.scene.GetTime().PhysicsStep(), 0);
    const float before = Heading(snake.Object());
    snake.TurnLeftClicked();
    snake.TurnRightClicked();
    w.driver.RunFrames(20);
    EXPECT_NEAR(Heading(snake.Object()), before, 1e-3f);
    snake.TurnRightReleased();
    w.driver.RunFrames(6);  // a tenth of a second of real time: 20 degrees left
    EXPECT_NEAR(std::fmod(Heading(snake.Object()) + 360, 360), 340, 0.5f) << "it turns on real time at scale 0";
    snake.Object().SetActive(false);
    EXPECT_FLOAT_EQ(w.scene.GetTime().TimeScale(), 1) << "the time scale comes back when it goes";
    EXPECT_FLOAT_EQ(w.scene.GetTime().PhysicsStep(), 0.02f);
}

TEST(SceneEffects, RotateSpinsAtItsRateAndTheShadowLiesFlatWithTheHeading) {
    EffectWorld w;
    engine::SceneObject* turntable = w.scene.CreateObject("Turntable");
    turntable->AddComponent<Rotate>()->rotation = {0, 90, 0};
    engine::SceneObject* shadow = w.scene.CreateObject("Shadow", turntable);
    shadow->AddComponent<ShadowRotationFix>();
    w.driver.RunFrames(60);  // a second
    EXPECT_NEAR(Heading(*turntable), 90, 2);
    const engine::Vec3 e = shadow->GetTransform().EulerAngles();
    EXPECT_NEAR(e.x, 270, 0.5f);
    EXPECT_NEAR(e.y, Heading(*turntable), 0.5f);
    EXPECT_NEAR(std::fmod(e.z + 360, 360) < 180 ? std::fmod(e.z + 360, 360) : 360 - std::fmod(e.z + 360, 360), 0, 0.5f);
}

TEST(ParticleSnake, ShownAgainItStartsAfreshWhereItFirstStarted) {
    EffectWorld w;
    Fkinpartika& snake = w.Snake();
    const engine::Vec3 start = snake.GetTransform().Position();  // with its first body laid
    w.driver.RunFrames(30);
    snake.Object().SetActive(false);
    snake.Object().SetActive(true);
    EXPECT_EQ(snake.Length(), 10);
    EXPECT_NEAR((snake.GetTransform().Position() - start).Length(), 0, 1e-4f) << "its first body again";
    EXPECT_FLOAT_EQ(w.scene.GetTime().TimeScale(), 0);
}

// The paused run is dimmed, and nothing but the pause window stands over the
// dimming: no camera draws after the run's 2D camera (the particle snake's
// view once did, a bright streak running under the window).
TEST(PausedRun, NothingDrawsOverTheDimmingButThePauseWindow) {
    runtest::RunWorld world;
    Game& game = world.Start();
    world.Frame();
    game.PauseGame();
    world.Frames(30);
    ASSERT_TRUE(world.Manager().gamePaused);
    const engine::Camera* ui = game.UICameraT ? game.UICameraT->Owner().GetComponent<engine::Camera>() : nullptr;
    ASSERT_NE(ui, nullptr);
    for (const engine::Camera* camera : world.Root().GetComponentsInChildren<engine::Camera>())
        if (camera != ui && camera->IsActiveAndEnabled())
            EXPECT_LT(camera->depth, ui->depth) << camera->Object().Name() << " draws over the paused run's dimming";
}
