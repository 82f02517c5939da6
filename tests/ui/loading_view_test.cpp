// The loading view on every kind of screen: it shows the hint the manager
// drew, everything it draws lies on the screen, and the hint stays legible.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/LoadingText.h"
#include "app/X.h"
#include "content/common_template.h"
#include "tests/app/app_fixture.h"
#include "platform/ui/ui.h"

using apptest::App;

TEST(LoadingView, ShowsTheHintOnScreenOnSmallLargeAndUprightScreens) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{800, 600}, Case{1280, 720}, Case{3840, 2160}, Case{720, 1280}, Case{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Device device;
        device.screenWidth = c.width;
        device.screenHeight = c.height;
        App app(nullptr, device);
        X& x = app.Boot(apptest::WithFirstRunTutorial());  // a first start loads the tutorial run behind the view
        app.Driver().RunFrames(3);
        ASSERT_TRUE(x.loadingCamera->ActiveInHierarchy());

        engine::SceneObject* hintObject = x.loadingCamera->FindChild("Anchor (MiddleCenter)/LoadingFit/" +
                                                                     std::string(kLoadingTextObjectName));
        ASSERT_NE(hintObject, nullptr);
        auto* hint = hintObject->GetComponent<engine::TextMesh>();
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->GetText().empty());
        EXPECT_EQ(hint->GetText(), x.loadingTxt->Text());
        EXPECT_GE(hint->FontSize() * hint->GetTransform().LossyScale().y, 18.0f) << "legible";

        // Everything but the soft glow behind it lies on the screen.
        const engine::Transform& camera = x.loadingCamera->GetTransform();
        const float halfW = c.width / 2.0f / engine::kUIPixelsPerUnit;
        const float halfH = c.height / 2.0f / engine::kUIPixelsPerUnit;
        auto onScreen = [&](const engine::Component& item, engine::UIRect local) {
            for (engine::Vec2 corner : {local.min, local.max}) {
                const engine::Vec3 p =
                    camera.InverseTransformPoint(item.GetTransform().TransformPoint({corner.x, corner.y, 0}));
                EXPECT_LE(std::fabs(p.x), halfW + 1e-3f) << item.Object().Name();
                EXPECT_LE(std::fabs(p.y), halfH + 1e-3f) << item.Object().Name();
            }
        };
        int drawn = 0;
        for (engine::Sprite* s : x.loadingCamera->GetComponentsInChildren<engine::Sprite>())
            if (s->Object().Name() != "Glow") {
                EXPECT_NE(s->Definition(), nullptr) << s->SpriteName() << " is in the view's atlas";
                onScreen(*s, s->LocalBounds());
                ++drawn;
            }
        for (engine::TextMesh* t : x.loadingCamera->GetComponentsInChildren<engine::TextMesh>()) {
            EXPECT_FALSE(t->GetText().empty()) << t->Object().Name();
            onScreen(*t, t->LocalBounds());
            ++drawn;
        }
        EXPECT_GE(drawn, 6);

        // The view goes once the run is there.
        app.Driver().RunSeconds(apptest::kPastLoading);
        EXPECT_FALSE(x.loadingCamera->ActiveInHierarchy());
    }
}
