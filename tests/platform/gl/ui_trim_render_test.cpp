// Trimmed sprites on the GL renderer (Mesa's software renderer): the same
// sprites drawn from an atlas that measured their coverage and from one that
// did not give the same picture, pixel for pixel, at every size the margins
// are chosen for, mirrored, clipped and sliced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_renderer.h"
#include "platform/gl/offscreen_context.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

std::shared_ptr<SpriteAtlas> Atlas(bool trim) {
    SpriteAtlasBuilder b;
    b.trimTransparent = trim;
    b.Add("ring", 256, 256, [](SpriteCanvas& c) { c.Fill(shapes::Ring(c.Centre(), 120, 7), Color::White()); });
    b.Add("dot", 64, 48, [](SpriteCanvas& c) { c.Fill(shapes::Circle({40, 30}, 6), Color(1, 0.3f, 0)); });
    b.Add(
        "frame", 48, 48,
        [](SpriteCanvas& c) {
            auto outer = shapes::RoundedRect({0, 0}, c.Size(), 16);
            c.Fill(shapes::Subtract(outer, shapes::Grow(outer, -4)), Color::White());
        },
        SpriteBorder::All(18));
    // A neighbour with solid edges, so that shrunk sprites read the padding.
    b.Add("block", 64, 64, [](SpriteCanvas& c) { c.Clear(Color(0.2f, 0.9f, 0.4f)); });
    return b.Build(trim ? "trimmed" : "whole");
}

// Draws the same layout of sprites from `atlas` and returns the pixels.
std::vector<std::uint8_t> Draw(OffscreenGlContext& context, const std::shared_ptr<SpriteAtlas>& atlas) {
    SceneServices services;
    services.device.screenWidth = kWidth;
    services.device.screenHeight = kHeight;
    auto renderer = CreateGlRenderer({context.Framebuffer(), false});
    GlRenderer* gl = renderer.get();
    services.renderer = std::move(renderer);
    Scene scene(std::move(services));
    scene.GetLog().SetEcho(false);
    // A camera that only clears the screen, under the 2D one.
    auto* clear = scene.CreateObject("Clear")->AddComponent<Camera>();
    clear->cullingMask = 0;
    clear->depth = 0;
    clear->backgroundColor = Color(0.3f, 0.35f, 0.5f);
    SceneObject* camera = CreateUICamera(scene, "2D Camera");
    struct Piece {
        const char* sprite;
        Vec2 at;  // pixels from the screen's centre
        Vec2 sizePx;
        Vec2 scale;
        float fill;
        SpriteMode mode;
        Color color;
    };
    const Piece pieces[] = {
        {"ring", {-220, 60}, {300, 300}, {1, 1}, 1, SpriteMode::Plain, Color(1, 1, 1, 0.75f)},     // enlarged
        {"ring", {-20, 90}, {156, 156}, {1, 1}, 1, SpriteMode::Plain, Color(1, 0.8f, 0.2f, 1)},    // a turn button's rim
        {"ring", {110, 120}, {84, 84}, {-1, 1}, 1, SpriteMode::Plain, Color(1, 1, 1, 0.75f)},      // pause rim, mirrored
        {"ring", {200, 130}, {60, 60}, {1, 1}, 1, SpriteMode::Plain, Color::White()},               // shrunk further
        {"ring", {270, 130}, {40, 40}, {1, 1}, 1, SpriteMode::Plain, Color::White()},
        {"ring", {60, -60}, {164, 164}, {1, -1}, 0.55f, SpriteMode::Plain, Color(0.3f, 0.8f, 1, 0.9f)},  // clipped
        {"dot", {-60, -110}, {128, 96}, {1, 1}, 1, SpriteMode::Plain, Color(1, 1, 1, 0.6f)},
        {"frame", {200, -40}, {200, 96}, {1, 1}, 1, SpriteMode::Sliced, Color(0.55f, 0.68f, 1, 0.35f)},
        {"frame", {220, -130}, {92, 32}, {1, 1}, 1, SpriteMode::Sliced, Color::White()},
        {"block", {-250, -130}, {40, 40}, {1, 1}, 1, SpriteMode::Plain, Color::White()},
    };
    int depth = 0;
    for (const Piece& p : pieces) {
        SceneObject* o = scene.CreateObject(p.sprite, camera);
        o->GetTransform().SetLocalPosition({p.at.x / kUIPixelsPerUnit, p.at.y / kUIPixelsPerUnit, 5});
        auto* s = o->AddComponent<Sprite>();
        s->SetAtlas(atlas);
        s->SetSprite(p.sprite);
        s->SetMode(p.mode);
        s->SetDimensions(p.sizePx);
        s->SetScale(p.scale);
        s->SetFillAmount(p.fill);
        s->SetColor(p.color);
        s->SetDepth(depth++);
    }
    scene.RunFrame(1.0 / 60);
    scene.RunFrame(1.0 / 60);
    context.Finish();
    std::vector<std::uint8_t> pixels;
    EXPECT_TRUE(gl->ReadPixels(0, 0, kWidth, kHeight, pixels));
    return pixels;
}

TEST(UITrimRender, TrimmedSpritesDrawTheSamePictureAsWholeOnes) {
    std::string error;
    auto context = OffscreenGlContext::Create(kWidth, kHeight, &error);
    ASSERT_NE(context, nullptr) << "no offscreen GL context: " << error;
    context->MakeCurrent();
    const std::vector<std::uint8_t> whole = Draw(*context, Atlas(false));
    const std::vector<std::uint8_t> trimmed = Draw(*context, Atlas(true));
    ASSERT_EQ(whole.size(), trimmed.size());
    // Texture coordinates interpolated over smaller triangles may round a
    // filtered texel one step the other way; nothing more.
    int worst = 0, differing = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const int d = std::abs(static_cast<int>(whole[i]) - static_cast<int>(trimmed[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    if (worst > 1) {
        const std::string dir = ::testing::TempDir();
        WritePng(dir + "trim_whole.png", kWidth, kHeight, whole);
        WritePng(dir + "trim_trimmed.png", kWidth, kHeight, trimmed);
        std::printf("[ image    ] %strim_whole.png and trim_trimmed.png\n", dir.c_str());
    }
    EXPECT_LE(worst, 1) << differing << " channel values differ";
    // The layout is not empty: the sprites are there.
    int lit = 0;
    for (std::size_t i = 0; i < whole.size(); i += 4) lit += whole[i] > 200;
    EXPECT_GT(lit, 2000);
}

}  // namespace
