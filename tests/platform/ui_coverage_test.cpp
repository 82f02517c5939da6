// Sprites draw only what shows: the quads of a sprite on the 2D camera
// leave out the transparent parts of its picture (with the margin smooth
// filtering needs at its size on screen), a fully transparent sprite or
// text draws nothing, and none of it changes where a sprite is, how large
// it is, or what a press on it reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_driver.h"
#include "platform/headless/recording_renderer.h"
#include "platform/render_queue.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_draw_stats.h"

namespace {

using namespace engine;

// Pictures with transparent parts of every kind: a ring (a hole and
// corners), a dot in a wide margin, a frame (an empty 9-slice middle), and
// a solid square that has nothing to leave out.
void AddTestSprites(SpriteAtlasBuilder& b) {
    b.Add("ring", 256, 256, [](SpriteCanvas& c) { c.Fill(shapes::Ring(c.Centre(), 120, 7), Color::White()); });
    b.Add("dot", 64, 48, [](SpriteCanvas& c) { c.Fill(shapes::Circle({40, 30}, 6), Color(1, 0, 0)); });
    b.Add(
        "frame", 48, 48,
        [](SpriteCanvas& c) {
            auto outer = shapes::RoundedRect({0, 0}, c.Size(), 16);
            c.Fill(shapes::Subtract(outer, shapes::Grow(outer, -4)), Color::White());
        },
        SpriteBorder::All(18));
    b.Add("solid", 32, 32, [](SpriteCanvas& c) { c.Clear(Color::White()); });
}

std::shared_ptr<SpriteAtlas> TestAtlas(bool trim) {
    SpriteAtlasBuilder builder;
    builder.trimTransparent = trim;
    AddTestSprites(builder);
    return builder.Build(trim ? "trimmed" : "whole");
}

// Alpha of the sprite's texel (x, y), or 0 outside the texture.
int AlphaAt(const SpriteAtlas& atlas, const SpriteDef& def, int x, int y) {
    const Texture& t = *atlas.GetTexture();
    const int ax = def.rect.x + x, ay = def.rect.y + y;
    if (ax < 0 || ay < 0 || ax >= t.width || ay >= t.height) return 0;
    return t.rgba[(static_cast<std::size_t>(ay) * t.width + ax) * 4 + 3];
}

bool Inside(const SpriteCoverage::TexelRect& r, float x, float y) {
    return x >= static_cast<float>(r.x0) && x <= static_cast<float>(r.x1) && y >= static_cast<float>(r.y0) &&
           y <= static_cast<float>(r.y1);
}

TEST(SpriteCoverageTest, KeepsEveryTexelWithinItsMarginOfAnythingThatShowsAndNothingTwice) {
    auto atlas = TestAtlas(true);
    for (const char* name : {"ring", "dot", "frame", "solid"}) {
        const SpriteDef& def = *atlas->Find(name);
        ASSERT_NE(def.coverage, nullptr) << name;
        for (int level = 0; level < SpriteCoverage::kLevels; ++level) {
            const auto& rects = def.coverage->rects[static_cast<std::size_t>(level)];
            const int margin = SpriteCoverage::kMarginTexels[static_cast<std::size_t>(level)];
            // Side by side, never over each other: a blended part drawn twice would darken.
            long area = 0;
            for (std::size_t i = 0; i < rects.size(); ++i) {
                const auto& a = rects[i];
                EXPECT_TRUE(a.x0 >= 0 && a.y0 >= 0 && a.x1 <= def.rect.width && a.y1 <= def.rect.height) << name;
                area += static_cast<long>(a.x1 - a.x0) * (a.y1 - a.y0);
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const auto& b = rects[j];
                    EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0)
                        << name << " level " << level << ": rectangles " << i << " and " << j << " overlap";
                }
            }
            // Every texel centre that any showing texel within the margin could colour is kept.
            for (int y = 0; y < def.rect.height; ++y)
                for (int x = 0; x < def.rect.width; ++x) {
                    bool near = false;
                    for (int dy = -margin; dy <= margin && !near; ++dy)
                        for (int dx = -margin; dx <= margin && !near; ++dx)
                            near = AlphaAt(*atlas, def, x + dx, y + dy) != 0;
                    if (!near) continue;
                    const bool kept = std::any_of(rects.begin(), rects.end(), [&](const auto& r) {
                        return Inside(r, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    });
                    ASSERT_TRUE(kept) << name << " level " << level << ": texel " << x << ", " << y << " left out";
                }
            const long whole = static_cast<long>(def.rect.width) * def.rect.height;
            if (std::string(name) == "solid") {
                EXPECT_FALSE(def.coverage->trims[static_cast<std::size_t>(level)]);
                EXPECT_EQ(area, whole);
            } else if (std::string(name) != "frame" || level == 0) {  // a small frame shrunk far keeps its middle
                EXPECT_TRUE(def.coverage->trims[static_cast<std::size_t>(level)]) << name;
                EXPECT_LT(area, whole) << name;
            }
        }
    }
    // The ring leaves out its hole and corners at its own size: well over half.
    const auto& ring = atlas->Find("ring")->coverage->rects[0];
    long ringArea = 0;
    for (const auto& r : ring) ringArea += static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
    EXPECT_LT(ringArea, 256 * 256 / 3);
    // The frame keeps its edges and drops its middle.
    const auto& frame = atlas->Find("frame")->coverage->rects[0];
    EXPECT_TRUE(std::none_of(frame.begin(), frame.end(), [](const auto& r) { return Inside(r, 24, 24); }));
    EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [](const auto& r) { return Inside(r, 1, 24); }));
    EXPECT_EQ(TestAtlas(false)->Find("ring")->coverage, nullptr);
}

TEST(SpriteCoverageTest, TheLevelFollowsHowFarTheSpriteIsShrunk) {
    struct Case {
        float texelsPerPixel;
        int level;
    };
    const Case cases[] = {{0.25f, 0}, {0.85f, 0}, {1.0f, 1}, {1.28f, 1}, {1.7f, 1}, {2.0f, 2},
                          {3.4f, 2},  {4.0f, 3},  {6.5f, 3}, {7.5f, -1}, {20, -1},  {0, -1}};
    for (const Case& c : cases) EXPECT_EQ(CoverageLevel(c.texelsPerPixel), c.level) << c.texelsPerPixel;
}

// A 1280 × 720 scene whose renderer records draws, with the trimmed atlas
// (or the whole one) on a 2D camera.
class SpriteTrimTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneServices services;
        services.device.screenWidth = 1280;
        services.device.screenHeight = 720;
        auto recorder = std::make_unique<RecordingRenderer>();
        recorder_ = recorder.get();
        services.renderer = std::move(recorder);
        scene_ = std::make_unique<Scene>(std::move(services));
        scene_->GetLog().SetEcho(false);
        driver_ = std::make_unique<HeadlessDriver>(*scene_);
        camera_ = CreateUICamera(*scene_, "2D Camera");
        manager_ = camera_->AddComponent<UIManager>();
    }

    Sprite* Add(const std::shared_ptr<SpriteAtlas>& atlas, const char* sprite, Vec2 sizePx, Vec3 at = {0, 0, 5}) {
        SceneObject* o = scene_->CreateObject(std::string(sprite) + "_" + atlas->Name(), camera_);
        o->GetTransform().SetLocalPosition(at);
        auto* s = o->AddComponent<Sprite>();
        s->SetAtlas(atlas);
        s->SetSprite(sprite);
        s->SetDimensions(sizePx);
        return s;
    }

    UIDrawStats Drawn() {
        driver_->RunFrame();
        return MeasureUIPasses(recorder_->Queue());
    }

    std::unique_ptr<Scene> scene_;
    std::unique_ptr<HeadlessDriver> driver_;
    RecordingRenderer* recorder_ = nullptr;
    SceneObject* camera_ = nullptr;
    UIManager* manager_ = nullptr;
};

// Where the untrimmed sprite's picture maps a local point: its texture coordinate.
Vec2 WholeMapping(const UIQuad& whole, Vec2 p) {
    return {whole.uvMin.x + (whole.uvMax.x - whole.uvMin.x) * (p.x - whole.min.x) / (whole.max.x - whole.min.x),
            whole.uvMin.y + (whole.uvMax.y - whole.uvMin.y) * (p.y - whole.min.y) / (whole.max.y - whole.min.y)};
}

TEST_F(SpriteTrimTest, TrimmedQuadsLieOnTheWholePictureWithItsMappingAndKeepItsBounds) {
    struct Case {
        const char* sprite;
        Vec2 sizePx;
        Vec2 scale;
        float fill;
        SpriteMode mode;
    };
    const Case cases[] = {
        {"ring", {156, 156}, {1, 1}, 1, SpriteMode::Plain},
        {"ring", {400, 400}, {1, 1}, 1, SpriteMode::Plain},
        {"ring", {156, 156}, {-1, 1}, 1, SpriteMode::Plain},   // mirrored
        {"ring", {156, 100}, {1, -1}, 0.6f, SpriteMode::Plain},  // flipped and clipped
        {"dot", {64, 48}, {1, 1}, 1, SpriteMode::Plain},
        {"frame", {200, 96}, {1, 1}, 1, SpriteMode::Sliced},
    };
    auto trimmed = TestAtlas(true);
    auto whole = TestAtlas(false);
    for (const Case& c : cases) {
        Sprite* a = Add(trimmed, c.sprite, c.sizePx);
        Sprite* b = Add(whole, c.sprite, c.sizePx);
        for (Sprite* s : {a, b}) {
            s->SetScale(c.scale);
            s->SetMode(c.mode);
            s->SetFillAmount(c.fill);
        }
        driver_->RunFrame();
        ASSERT_GE(a->CoverageLevelDrawn(), 0) << c.sprite;
        // Same place and size, so the same press rectangle.
        EXPECT_EQ(a->LocalBounds().min, b->LocalBounds().min) << c.sprite;
        EXPECT_EQ(a->LocalBounds().max, b->LocalBounds().max) << c.sprite;

        // The whole sprite's quads, as drawn before trimming.
        std::vector<UIQuad> wholeQuads, trimmedQuads;
        BuildSpriteQuads(*b->Definition(), b->Shape(), Color::White(), wholeQuads);
        BuildSpriteQuads(*a->Definition(), a->Shape(), Color::White(), trimmedQuads, a->CoverageLevelDrawn());
        const Mesh& mesh = *a->GetMesh();
        ASSERT_EQ(mesh.positions.size(), trimmedQuads.size() * 4) << c.sprite;
        float trimmedArea = 0, wholeArea = 0;
        for (const UIQuad& q : wholeQuads) wholeArea += (q.max.x - q.min.x) * (q.max.y - q.min.y);
        for (const UIQuad& q : trimmedQuads) {
            trimmedArea += (q.max.x - q.min.x) * (q.max.y - q.min.y);
            // Each corner lies in one of the whole quads and takes its texture coordinate from it.
            for (Vec2 corner : {q.min, q.max, Vec2{q.min.x, q.max.y}, Vec2{q.max.x, q.min.y}}) {
                const Vec2 uv{corner.x == q.min.x ? q.uvMin.x : q.uvMax.x, corner.y == q.min.y ? q.uvMin.y : q.uvMax.y};
                bool found = false;
                for (const UIQuad& w : wholeQuads) {
                    const float lx = std::min(w.min.x, w.max.x), hx = std::max(w.min.x, w.max.x);
                    const float ly = std::min(w.min.y, w.max.y), hy = std::max(w.min.y, w.max.y);
                    if (corner.x < lx - 1e-5f || corner.x > hx + 1e-5f || corner.y < ly - 1e-5f || corner.y > hy + 1e-5f)
                        continue;
                    const Vec2 expected = WholeMapping(w, corner);
                    if (std::fabs(expected.x - uv.x) < 1e-5f && std::fabs(expected.y - uv.y) < 1e-5f) found = true;
                }
                EXPECT_TRUE(found) << c.sprite << ": a corner at " << corner.x << ", " << corner.y
                                   << " is off the whole picture's mapping";
            }
        }
        EXPECT_LT(trimmedArea, wholeArea) << c.sprite;
        scene_->Destroy(&a->Object());
        scene_->Destroy(&b->Object());
        driver_->RunFrame();
    }
}

TEST_F(SpriteTrimTest, ShrinkingTheGroupTakesWiderMarginsAndTurningItDrawsItWhole) {
    auto atlas = TestAtlas(true);
    Sprite* ring = Add(atlas, "ring", {256, 256});
    driver_->RunFrame();
    const int atSize = ring->CoverageLevelDrawn();
    EXPECT_EQ(atSize, 1) << "shown at its size: within a texel per pixel, with the slack";
    ring->Object().GetTransform().SetLocalScale({0.4f, 0.4f, 1});
    driver_->RunFrame();
    EXPECT_EQ(ring->CoverageLevelDrawn(), 2);
    ring->Object().GetTransform().SetLocalScale({0.1f, 0.1f, 1});
    driver_->RunFrame();
    EXPECT_EQ(ring->CoverageLevelDrawn(), -1) << "shrunk this far, nothing is left out";
    EXPECT_EQ(ring->GetMesh()->indices.size(), 6u);
    ring->Object().GetTransform().SetLocalScale({1, 1, 1});
    ring->Object().GetTransform().SetLocalEulerAngles({0, 0, 30});
    driver_->RunFrame();
    EXPECT_EQ(ring->CoverageLevelDrawn(), -1) << "a turned sprite is drawn whole";
    ring->Object().GetTransform().SetLocalEulerAngles({0, 0, 0});
    driver_->RunFrame();
    EXPECT_EQ(ring->CoverageLevelDrawn(), atSize);
    EXPECT_GT(ring->GetMesh()->indices.size(), 6u);
}

TEST_F(SpriteTrimTest, ATransparentSpriteOrTextDrawsNothingButStillTakesPresses) {
    auto atlas = TestAtlas(true);
    Sprite* button = Add(atlas, "ring", {156, 156});
    auto* target = button->Object().AddComponent<PressTarget>();
    int presses = 0;
    target->onPress = [&] { ++presses; };
    auto* text = scene_->CreateObject("Label", camera_)->AddComponent<TextMesh>();
    text->SetFont(Font::LoadDefault(scene_->GetLog()));
    text->SetText("GO");
    text->SetEffect(TextEffect::Shadow);

    const UIDrawStats shown = Drawn();
    const std::size_t glyphVertices = text->GetMesh()->positions.size();
    ASSERT_GT(shown.Pixels(), 0);
    ASSERT_GT(glyphVertices, 0u);
    const UIRect bounds = button->LocalBounds();

    button->SetAlpha(0);
    text->SetColor(text->GetColor().WithAlpha(0));
    EXPECT_EQ(Drawn().Pixels(), 0) << "a faded-out sprite or text is not drawn";
    EXPECT_TRUE(button->GetMesh()->indices.empty());
    EXPECT_TRUE(text->GetMesh()->indices.empty());
    EXPECT_EQ(button->LocalBounds().min, bounds.min);
    EXPECT_EQ(button->LocalBounds().max, bounds.max);
    // The ring's hole is transparent, but the press rectangle is the whole sprite.
    EXPECT_TRUE(manager_->PressAt({640, 360}));
    EXPECT_TRUE(manager_->PressAt({640 + 70, 360 + 70}));
    EXPECT_EQ(presses, 2);

    // A nearly gone one still draws, and so does one faded back in.
    button->SetAlpha(0.01f);
    EXPECT_GT(Drawn().blendedPixels, 0);
    button->SetAlpha(1);
    text->SetColor(text->GetColor().WithAlpha(1));
    const UIDrawStats back = Drawn();
    EXPECT_DOUBLE_EQ(back.Pixels(), shown.Pixels());
    EXPECT_EQ(text->GetMesh()->positions.size(), glyphVertices);
    EXPECT_FLOAT_EQ(text->GetMesh()->colors.front().a, 0.7f) << "the shadow keeps its own alpha";
}

TEST_F(SpriteTrimTest, TheSameSpritesCoverFarFewerPixelsTrimmed) {
    for (bool trim : {false, true}) {
        auto atlas = TestAtlas(trim);
        Sprite* ring = Add(atlas, "ring", {156, 156}, {-3, 0, 5});
        Sprite* frame = Add(atlas, "frame", {200, 96}, {3, 0, 5});
        frame->SetMode(SpriteMode::Sliced);
        const UIDrawStats stats = Drawn();
        if (!trim) {
            EXPECT_NEAR(stats.blendedPixels, 156.0 * 156 + 200.0 * 96, 1.0);
        } else {
            EXPECT_LT(stats.blendedPixels, 0.5 * (156.0 * 156 + 200.0 * 96));
        }
        EXPECT_EQ(stats.drawCalls, 1u);
        scene_->Destroy(&ring->Object());
        scene_->Destroy(&frame->Object());
        driver_->RunFrame();
    }
}

}  // namespace

namespace {

TEST_F(SpriteTrimTest, ItemsOfOneTextureShareADrawWhereNothingBetweenCoversThem) {
    auto a = TestAtlas(true);
    auto b = TestAtlas(false);  // another texture: another draw state
    // Drawn in this order: a, b, a, b side by side, nothing over anything.
    Sprite* first = Add(a, "solid", {60, 60}, {-4, 0, 5});
    Sprite* second = Add(b, "solid", {60, 60}, {-2, 0, 5});
    Sprite* third = Add(a, "dot", {60, 60}, {0, 0, 5});
    Sprite* fourth = Add(b, "dot", {60, 60}, {2, 0, 5});
    int depth = 0;
    for (Sprite* s : {first, second, third, fourth}) s->SetDepth(depth++);
    EXPECT_EQ(Drawn().drawCalls, 2u) << "one draw per texture";

    // The second one over the third: the third must still draw after it.
    second->Object().GetTransform().SetLocalPosition({0.2f, 0, 5});
    driver_->RunFrame();
    const auto draws = recorder_->Draws();
    ASSERT_EQ(MeasureUIPasses(recorder_->Queue()).drawCalls, 3u);
    // By the items' order: first (a), second (b), then third (a) and fourth (b)
    // with the one it does not cover.
    const RenderQueue& queue = recorder_->Queue();
    std::vector<const Component*> order;
    for (const CameraPass& pass : queue.Passes())
        for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i)
            order.push_back(queue.Items()[i].source);
    auto at = [&](const Sprite* s) { return std::find(order.begin(), order.end(), s->Renderer()) - order.begin(); };
    EXPECT_LT(at(first), at(second));
    EXPECT_LT(at(second), at(third)) << "an item never moves back past one that covers it";
    EXPECT_FALSE(draws.empty());
}

}  // namespace
