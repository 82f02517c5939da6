// The console overlay in a real window (Xvfb with Mesa's software GL): SDL's
// text input is on only while the overlay is open, SDL key and text events
// reach it through the host's ordinary event loop, and its panel darkens the
// top third of the drawn frame and nothing below it.
#include "platform/console_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gl/gl_renderer.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/sdl/desktop_host.h"
#include "platform/sdl/sdl_test_events.h"

namespace {

namespace sdltest = engine::sdltest;

constexpr int kWidth = 480;
constexpr int kHeight = 270;

class OverlayWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetEcho(false);
        options.rendererFactory = [] { return engine::CreateGlRenderer(); };
        options.windowWidth = kWidth;
        options.windowHeight = kHeight;
        options.audio = false;
        options.vsync = false;
        options.onFrameDrawn = [this](engine::DesktopHost& drawn, engine::Scene&) {
            ASSERT_TRUE(drawn.ReadFrame(rgba, width, height));
        };
        host = std::make_unique<engine::DesktopHost>(options, log);
        ASSERT_TRUE(host->Open()) << (log.Lines().empty() ? "" : log.Lines().back().text);
        sdltest::FlushEvents();
        scene = std::make_unique<engine::Scene>(host->Services());
        scene->GetLog().SetEcho(false);
        auto* cam = scene->CreateObject("Camera")->AddComponent<engine::Camera>();
        cam->backgroundColor = engine::Color::FromBytes(200, 200, 200);
        overlay = scene->CreateObject("Console Overlay")->AddComponent<engine::ConsoleOverlay>();
    }
    void TearDown() override {
        scene.reset();  // before the host: the renderer needs the GL context
        host.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(host->RunOneFrame(*scene));
    }
    void TapKey(const char* sdlName) {
        ASSERT_TRUE(sdltest::PushKey(sdlName, true));
        ASSERT_TRUE(sdltest::PushKey(sdlName, false));
        Frames(1);
    }
    // Red channel of a drawn pixel (origin lower-left).
    int RedAt(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }

    engine::Log log;
    engine::DesktopOptions options;
    std::unique_ptr<engine::DesktopHost> host;
    std::unique_ptr<engine::Scene> scene;
    engine::ConsoleOverlay* overlay = nullptr;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
};

TEST_F(OverlayWindowTest, TextEventsReachTheOverlayWhileItIsOpen) {
    Frames(2);
    EXPECT_FALSE(sdltest::TextInputActive()) << "the host stops the text input SDL starts by itself";

    TapKey("`");
    ASSERT_TRUE(overlay->IsOpen());
    Frames(1);
    EXPECT_TRUE(sdltest::TextInputActive());

    sdltest::PushText("echo h");
    sdltest::PushText("\xC3\xA9llo");  // "éllo": text events carry UTF-8
    Frames(1);
    EXPECT_EQ(overlay->InputLine(), "echo h\xC3\xA9llo");
    TapKey("Return");
    Frames(1);
    const std::vector<std::string> shown = overlay->ShownLines();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), "h\xC3\xA9llo");

    // The panel covers the top third of the frame: darker there, untouched below.
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    EXPECT_LT(RedAt(kWidth - 4, kHeight - 4), 90);
    EXPECT_LT(RedAt(kWidth / 2, kHeight - kHeight / 3 + 4), 90);
    EXPECT_NEAR(RedAt(kWidth / 2, kHeight - kHeight / 3 - 4), 200, 3);
    EXPECT_NEAR(RedAt(kWidth / 2, 4), 200, 3);

    TapKey("Escape");
    EXPECT_FALSE(overlay->IsOpen());
    Frames(1);
    EXPECT_FALSE(sdltest::TextInputActive());
    EXPECT_NEAR(RedAt(kWidth - 4, kHeight - 4), 200, 3) << "nothing is drawn once it is closed";
}

}  // namespace
