// Pieces of the run's display that follow something else: the arc of a
// round gauge follows the gauge's turn, a badge shows only while its text
// says something.
#include <gtest/gtest.h>

#include "platform/headless/headless_driver.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "run/DepthMaskProgress.h"
#include "run/GaugeArc.h"
#include "ui/TextBadge.h"

namespace {

class HudPiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.GetLog().SetEcho(false);
        scene.GetDevice().screenWidth = 1280;
        scene.GetDevice().screenHeight = 720;
        camera = engine::CreateUICamera(scene, "2D Camera");
    }

    engine::Scene scene;
    engine::HeadlessDriver driver{scene};
    engine::SceneObject* camera = nullptr;
};

}  // namespace

TEST_F(HudPiecesTest, ArcFillsAsFarRoundAsTheGaugeHasTurned) {
    // The display's gauges sweep half a turn, from the left over the top.
    engine::SceneObject* dial = scene.CreateObject("Dial", camera);
    engine::SceneObject* turning = scene.CreateObject("Gauge", dial);
    auto* gauge = turning->AddComponent<DepthMaskProgress>();
    gauge->minAngle = 90;
    gauge->maxAngle = -90;
    turning->GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto* ring = scene.CreateObject("Fill", dial)->AddComponent<engine::Sprite>();
    ring->SetFillDirection(engine::FillDirection::Radial);
    auto* arc = dial->AddComponent<GaugeArc>();
    arc->gauge = gauge;
    arc->arc = ring;
    arc->sweepFraction = 0.5f;

    struct Case {
        float progress, shown;
    };
    // A full gauge ends half a turn round, where -90 and 270 meet; more than
    // full or less than empty shows full or empty.
    const Case cases[] = {{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}, {1.5f, 1}, {0.75f, 0.75f}, {-0.2f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        gauge->progress = c.progress;
        driver.RunFrames(240);  // the gauge has caught up
        EXPECT_NEAR(arc->ShownProgress(), c.shown, 2e-3f);
        EXPECT_NEAR(ring->FillAmount(), c.shown * 0.5f, 1e-3f);
    }

    // On its way the arc shows where the gauge is, not where it goes.
    gauge->progress = 0;
    driver.RunFrames(240);
    gauge->progress = 1;
    driver.RunFrame();
    EXPECT_GT(ring->FillAmount(), 0.0f);
    EXPECT_LT(ring->FillAmount(), 0.4f);
}

TEST_F(HudPiecesTest, BadgeShowsOnlyWhileItsTextSaysSomething) {
    engine::SceneObject* holder = scene.CreateObject("Checkpoints", camera);
    engine::SceneObject* badge = scene.CreateObject("Badge", holder);
    auto* text = scene.CreateObject("Text", holder)->AddComponent<engine::TextMesh>();
    auto* follow = holder->AddComponent<TextBadge>();
    follow->text = text;
    follow->badge = badge;

    for (const char* shown : {"", "1x", "12x", ""}) {
        text->SetText(shown);
        driver.RunFrame();
        EXPECT_EQ(badge->ActiveSelf(), *shown != '\0') << '"' << shown << '"';
    }
}
