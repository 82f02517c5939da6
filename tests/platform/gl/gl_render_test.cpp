// The GL renderer on an offscreen context (Mesa's software renderer): draws
// small scenes and checks the pixels that come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gl/gl_renderer.h"
#include "platform/gl/offscreen_context.h"
#include "platform/heap_counter.h"
#include "platform/image.h"
#include "platform/render.h"
#include "platform/scene.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

std::shared_ptr<Mesh> MakeCube() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "cube";
    const Vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : axes) {
        Vec3 n = face[0], u = face[1], v = face[2];
        auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
            mesh->positions.push_back((n + u * c.x + v * c.y) * 0.5f);
            mesh->normals.push_back(n);
            mesh->uv0.push_back({c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f});
        }
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(base + i);
    }
    return mesh;
}

std::shared_ptr<Material> MakeMaterial(ShaderRole role, Color color) {
    auto m = std::make_shared<Material>();
    m->shader = role;
    m->color = color;
    return m;
}

struct Rgb {
    int r, g, b;
};

// One offscreen context for the whole suite; each test gets a fresh scene
// with its own renderer.
class GlRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        context_ = OffscreenGlContext::Create(kWidth, kHeight, &error).release();
        if (!context_) contextError_ = error;
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(context_, nullptr) << "no offscreen GL context: " << contextError_;
        context_->MakeCurrent();
        SceneServices services;
        services.device.screenWidth = kWidth;
        services.device.screenHeight = kHeight;
        auto renderer = CreateGlRenderer({context_->Framebuffer(), false});
        renderer_ = renderer.get();
        services.renderer = std::move(renderer);
        scene_ = std::make_unique<Scene>(std::move(services));
        scene_->GetRenderSettings().fog = false;
        scene_->GetRenderSettings().ambientColor = Color(0.35f, 0.37f, 0.42f);

        SceneObject* cam = scene_->CreateObject("camera");
        cam->GetTransform().SetPosition({0, 3, -8});
        cam->GetTransform().SetEulerAngles({12, 0, 0});
        camera_ = cam->AddComponent<Camera>();
        camera_->fieldOfView = 50;
        camera_->backgroundColor = Color(0.1f, 0.1f, 0.3f);

        SceneObject* sun = scene_->CreateObject("sun");
        sun->GetTransform().SetEulerAngles({50, 20, 0});
        sun->AddComponent<DirectionalLight>();
    }

    void TearDown() override {
        if (scene_ && ::testing::Test::HasFailure()) Save("failed_" + std::string(Name()) + ".png");
        scene_.reset();
    }

    static const char* Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    MeshRenderer* Add(const char* name, Vec3 at, Vec3 scale, std::shared_ptr<Material> material,
                      std::shared_ptr<Mesh> mesh = nullptr) {
        SceneObject* o = scene_->CreateObject(name);
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh ? std::move(mesh) : cube_;
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    // A second, orthographic camera drawing layer `ui` over the first
    // without clearing, and a white sprite-like panel on that layer in the
    // lower left corner (100 pixels to a unit, 40 pixels wide, centred 100
    // pixels left of and 60 below the screen's centre).
    Camera* AddOverlayWithPanel(int ui) {
        SceneObject* uiObject = scene_->CreateObject("ui camera");
        uiObject->GetTransform().SetPosition({0, 0, -10});
        auto* uiCam = uiObject->AddComponent<Camera>();
        uiCam->orthographic = true;
        uiCam->orthographicSize = kHeight / 200.0f;
        uiCam->clearColor = false;
        uiCam->depth = 1;
        uiCam->cullingMask = 1u << ui;
        MeshRenderer* panel = Add("panel", {-1.0f, -0.6f, 0}, {0.4f, 0.4f, 0.01f},
                                  MakeMaterial(ShaderRole::UnlitTransparent, Color(1, 1, 1, 1)));
        panel->Object().SetLayer(ui);
        return uiCam;
    }

    // A grey road strip with a few coloured boxes and a lit red one in the middle.
    MeshRenderer* BuildRoadScene() {
        Add("road", {0, -0.05f, 20}, {10, 0.1f, 60}, MakeMaterial(ShaderRole::StandardLit, Color(0.5f, 0.5f, 0.5f)));
        Add("blue", {-3, 0.5f, 6}, {1, 1, 1}, MakeMaterial(ShaderRole::Specular, Color(0.2f, 0.3f, 1)));
        Add("green", {3, 0.5f, 6}, {1, 1, 1}, MakeMaterial(ShaderRole::StandardLit, Color(0.2f, 0.9f, 0.2f)));
        Add("yellow", {-1.5f, 0.5f, 12}, {1, 1, 2}, MakeMaterial(ShaderRole::StandardLit, Color(1, 0.9f, 0.1f)));
        return Add("red", {0, 0.6f, 2}, {1.2f, 1.2f, 1.2f}, MakeMaterial(ShaderRole::StandardLit, Color(0.7f, 0.05f, 0.05f)));
    }

    void Frame() {
        scene_->RunFrame(1.0 / 60);
        context_->Finish();
        ASSERT_TRUE(renderer_->ReadPixels(0, 0, kWidth, kHeight, pixels_));
    }

    Rgb PixelAt(int x, int y) const {
        x = std::clamp(x, 0, kWidth - 1);
        y = std::clamp(y, 0, kHeight - 1);
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The pixel under a world point, seen by the test camera.
    Rgb PixelOf(Vec3 world) const {
        Vec3 s = camera_->WorldToScreenPoint(world);
        return PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    void Save(const std::string& file) const {
        if (pixels_.empty()) return;
        std::string path = ::testing::TempDir() + file;
        if (WritePng(path, kWidth, kHeight, pixels_)) std::printf("[ image    ] %s\n", path.c_str());
    }

    static OffscreenGlContext* context_;
    static std::string contextError_;
    std::unique_ptr<Scene> scene_;
    GlRenderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
    std::shared_ptr<Mesh> cube_ = MakeCube();
    std::vector<std::uint8_t> pixels_;
};

OffscreenGlContext* GlRender::context_ = nullptr;
std::string GlRender::contextError_;

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult Reddish(Rgb c) {
    if (c.r > 120 && c.r > c.g + 60 && c.r > c.b + 60) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.r << ", " << c.g << ", " << c.b << ") is not red";
}

TEST_F(GlRender, RoadSceneShowsItsObjects) {
    EXPECT_TRUE(renderer_->Ready());
    MeshRenderer* red = BuildRoadScene();
    Frame();
    Save("nitro_gl_road_scene.png");
    EXPECT_TRUE(renderer_->Ready());

    std::set<int> colours;
    for (std::size_t i = 0; i < pixels_.size(); i += 4)
        colours.insert((pixels_[i] >> 3) << 10 | (pixels_[i + 1] >> 3) << 5 | (pixels_[i + 2] >> 3));
    EXPECT_GT(colours.size(), 8u) << "the image is not one flat colour";

    EXPECT_TRUE(Reddish(PixelOf(red->GetTransform().Position())));
    Rgb road = PixelOf({3, 0, 25});
    EXPECT_TRUE(Near(road, {road.r, road.r, road.r}, 25)) << "the road is grey: " << road.r << "," << road.g << "," << road.b;
    Rgb sky = PixelAt(kWidth / 2, kHeight - 2);
    EXPECT_TRUE(Near(sky, {26, 26, 77}, 2)) << "the background colour above the horizon";
    EXPECT_GE(renderer_->LastFrame().drawCalls, 2u);
    EXPECT_EQ(renderer_->LastFrame().cameras, 1u);
}

TEST_F(GlRender, LightingShadesFacesAndVertexLightingAgrees) {
    MeshRenderer* red = BuildRoadScene();
    Frame();
    Rgb perPixel = PixelOf(red->GetTransform().Position());
    // The top face faces the light more than the front face does.
    Rgb top = PixelOf(red->GetTransform().Position() + Vec3{0, 0.6f, 0.3f});
    EXPECT_NE(top.r, perPixel.r);

    camera_->vertexLit = true;
    Frame();
    Rgb perVertex = PixelOf(red->GetTransform().Position());
    EXPECT_TRUE(Reddish(perVertex));
    // Flat faces light the same at the vertices as at the pixels.
    EXPECT_TRUE(Near(perVertex, perPixel, 6));
}

TEST_F(GlRender, FogTintsFarObjects) {
    auto white = MakeMaterial(ShaderRole::Unlit, Color::White());
    Add("near", {-1, 1, 5}, {1, 1, 1}, white);
    Add("far", {40, 20, 200}, {10, 10, 10}, white);
    RenderSettings& settings = scene_->GetRenderSettings();
    settings.fog = true;
    settings.fogColor = Color(0.8f, 0.2f, 0.2f);
    settings.fogStart = 20;
    settings.fogEnd = 120;
    Frame();
    Rgb nearPixel = PixelOf({-1, 1, 4.5f});
    Rgb farPixel = PixelOf({40, 20, 195});
    EXPECT_TRUE(Near(nearPixel, {255, 255, 255}, 3)) << nearPixel.r << "," << nearPixel.g << "," << nearPixel.b;
    EXPECT_TRUE(Near(farPixel, {204, 51, 51}, 4)) << farPixel.r << "," << farPixel.g << "," << farPixel.b;

    // Materials that do not receive fog keep their colour far away.
    white->receivesFog = false;
    Frame();
    EXPECT_TRUE(Near(PixelOf({40, 20, 195}), {255, 255, 255}, 3));
}

TEST_F(GlRender, UnlitAndBlendedRoles) {
    camera_->backgroundColor = Color(0, 0, 0);
    scene_->GetRenderSettings().ambientColor = Color(0.1f, 0.1f, 0.1f);
    Add("unlit", {-2, 1, 4}, {1, 1, 1}, MakeMaterial(ShaderRole::Unlit, Color(0.2f, 0.4f, 0.6f)));
    Add("back", {1.5f, 1, 6}, {2, 2, 0.2f}, MakeMaterial(ShaderRole::Unlit, Color(1, 0, 0)));
    Add("glass", {1.5f, 1, 4}, {1, 1, 0.1f}, MakeMaterial(ShaderRole::UnlitTransparent, Color(0, 0, 1, 0.5f)));
    Add("glow", {-2, 1, 2.5f}, {0.5f, 0.5f, 0.1f}, MakeMaterial(ShaderRole::Additive, Color(0, 1, 0, 1)));
    Frame();
    // Unlit: the colour exactly, whatever the light.
    EXPECT_TRUE(Near(PixelOf({-2, 1.3f, 3.5f}), {51, 102, 153}, 2));
    // Half blue over red.
    Rgb mixed = PixelOf({1.5f, 1, 3.9f});
    EXPECT_TRUE(Near(mixed, {128, 0, 128}, 3)) << mixed.r << "," << mixed.g << "," << mixed.b;
    // Additive green on top of the unlit box.
    Rgb added = PixelOf({-2, 1, 2.4f});
    EXPECT_TRUE(Near(added, {51, 255, 153}, 3)) << added.r << "," << added.g << "," << added.b;
}

TEST_F(GlRender, TexturesAndTheirOffsetReachThePixels) {
    auto texture = std::make_shared<Texture>();
    texture->width = 2;
    texture->height = 1;
    texture->smooth = false;
    texture->rgba = {255, 0, 0, 255, 0, 255, 0, 255};  // red | green
    auto material = MakeMaterial(ShaderRole::Unlit, Color::White());
    material->mainTexture = texture;
    MeshRenderer* box = Add("textured", {0, 1, 4}, {2, 2, 2}, material);
    Vec3 leftOfFront{-0.5f, 1, 2.9f}, rightOfFront{0.5f, 1, 2.9f};
    Frame();
    // The front face (-z) runs u from left to right on screen.
    Rgb left = PixelOf(leftOfFront), right = PixelOf(rightOfFront);
    EXPECT_TRUE(Near(left, {255, 0, 0}, 2)) << left.r << "," << left.g << "," << left.b;
    EXPECT_TRUE(Near(right, {0, 255, 0}, 2)) << right.r << "," << right.g << "," << right.b;

    // Half a texture of offset swaps the two halves.
    box->GetMaterial().mainTextureOffset = {0.5f, 0};
    Frame();
    EXPECT_TRUE(Near(PixelOf(leftOfFront), {0, 255, 0}, 2));

    // A changed texture is uploaded again.
    texture->rgba = {0, 0, 255, 255, 0, 0, 255, 255};
    texture->MarkChanged();
    Frame();
    EXPECT_TRUE(Near(PixelOf(leftOfFront), {0, 0, 255}, 2));
}

TEST_F(GlRender, AMinifiedSmoothTextureShowsTheAverageOfItsPixels) {
    // A fine black and white checkerboard seen from afar: every mipmap level
    // must be there (an incomplete chain samples black) and be the average.
    auto checks = std::make_shared<Texture>();
    checks->width = 64;
    checks->height = 32;
    checks->smooth = true;
    for (int y = 0; y < checks->height; ++y)
        for (int x = 0; x < checks->width; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            checks->rgba.insert(checks->rgba.end(), {v, v, v, 255});
        }
    auto material = MakeMaterial(ShaderRole::Unlit, Color::White());
    material->mainTexture = checks;
    Add("far checks", {0, 3, 60}, {2, 1, 2}, material);
    Frame();
    const Rgb c = PixelOf({0, 3, 59});
    EXPECT_TRUE(Near(c, {128, 128, 128}, 12)) << c.r << "," << c.g << "," << c.b;
}

TEST_F(GlRender, OnceWarmAFrameAndATextureChangedInPlaceAllocateNothing) {
    // A glyph page given a new letter is changed in place and uploaded again
    // with its smaller levels, in the middle of a run; a smaller picture
    // (the cheap levels) is drawn into a target of its own. Neither may
    // touch the heap once the renderer has done it before. Odd sizes below
    // 12 × 5 take the weighted path of the smaller levels.
    auto page = std::make_shared<Texture>();
    page->width = 48;
    page->height = 20;
    page->smooth = true;
    page->rgba.assign(static_cast<std::size_t>(page->width) * page->height * 4, 255);
    auto material = MakeMaterial(ShaderRole::UnlitTransparent, Color::White());
    material->mainTexture = page;
    BuildRoadScene();
    Add("page", {0, 2, 4}, {2, 1, 0.1f}, material);
    for (const float scale : {1.0f, 0.7f}) {
        SCOPED_TRACE(scale);
        camera_->renderScale = scale;
        for (int warm = 0; warm < 3; ++warm) {
            page->rgba[static_cast<std::size_t>(warm) * 4] = 0;
            page->MarkChanged();
            Frame();
        }
        std::uint64_t before = HeapAllocations();
        Frame();
        EXPECT_EQ(HeapAllocations() - before, 0u) << "a steady frame";
        page->rgba[40] = 0;
        page->MarkChanged();
        before = HeapAllocations();
        Frame();
        EXPECT_EQ(HeapAllocations() - before, 0u) << "a frame uploading the changed texture again";
    }
}

TEST_F(GlRender, ReflectionStripScrollsWithTheOffset) {
    // A strip: dark at the bottom, bright (and strongly reflective) at the top.
    auto strip = std::make_shared<Texture>();
    strip->width = 1;
    strip->height = 2;
    strip->smooth = false;
    strip->rgba = {0, 0, 0, 255, 255, 255, 255, 255};
    auto paint = MakeMaterial(ShaderRole::ReflectiveSpecular, Color(0.8f, 0.1f, 0.1f));
    paint->mainTexture = strip;
    MeshRenderer* body = Add("body", {0, 1, 4}, {2, 2, 2}, paint);
    const Vec3 lowerFront{0, 0.5f, 2.9f};  // v below one half on the front face
    Frame();
    Rgb plain = PixelOf(lowerFront);
    body->GetMaterial().mainTextureOffset = {0, 0.5f};
    Frame();
    Rgb reflecting = PixelOf(lowerFront);
    EXPECT_GT(reflecting.g, plain.g + 60) << "the bright half of the strip slid over the paint";
    EXPECT_TRUE(Reddish(plain));
}

TEST_F(GlRender, ChangedAndReplacedMeshesAreUploadedAgain) {
    auto material = MakeMaterial(ShaderRole::Unlit, Color::White());
    auto mesh = MakeCube();
    mesh->colors.assign(mesh->positions.size(), Color(1, 0, 0));
    // Two users of the mesh: drawn instanced from the uploaded copy.
    MeshRenderer* a = Add("a", {-1.5f, 1, 4}, {1, 1, 1}, material, mesh);
    MeshRenderer* b = Add("b", {1.5f, 1, 4}, {1, 1, 1}, material, mesh);
    Frame();
    EXPECT_TRUE(Near(PixelOf({-1.5f, 1, 3.4f}), {255, 0, 0}, 2));

    mesh->colors.assign(mesh->positions.size(), Color(0, 1, 0));
    mesh->MarkChanged();
    Frame();
    EXPECT_TRUE(Near(PixelOf({-1.5f, 1, 3.4f}), {0, 255, 0}, 2)) << "a changed mesh is uploaded again";

    // A new mesh (possibly at the old one's address) replaces the old copy.
    auto replacement = MakeCube();
    replacement->colors.assign(replacement->positions.size(), Color(0, 0, 1));
    a->mesh = replacement;
    b->mesh = replacement;
    mesh.reset();
    Frame();
    EXPECT_TRUE(Near(PixelOf({-1.5f, 1, 3.4f}), {0, 0, 255}, 2));
    EXPECT_TRUE(Near(PixelOf({1.5f, 1, 3.4f}), {0, 0, 255}, 2));
}

TEST_F(GlRender, ParticlesAndTrailsAreDrawn) {
    camera_->backgroundColor = Color(0, 0, 0);
    Add("road", {0, -0.05f, 20}, {10, 0.1f, 60}, MakeMaterial(ShaderRole::Unlit, Color(0.6f, 0.6f, 0.6f)));
    SceneObject* emitter = scene_->CreateObject("flame");
    emitter->GetTransform().SetPosition({-2, 2.5f, 6});
    auto* flame = emitter->AddComponent<ParticleSystem>();
    flame->startSpeed = 0;
    flame->spread = 0;
    flame->startSize = flame->endSize = 1.5f;
    flame->startColor = flame->endColor = Color(1, 0.5f, 0, 1);
    flame->lifetime = 10;
    flame->Emit(1);

    SceneObject* wheel = scene_->CreateObject("wheel");
    auto* skid = wheel->AddComponent<TrailRenderer>();
    skid->width = 0.6f;
    skid->time = 10;
    skid->color = Color(0, 0, 0, 1);
    for (int i = 0; i <= 10; ++i) {
        wheel->GetTransform().SetPosition({2, 0.02f, 2.0f + 0.5f * i});
        Frame();
    }
    // Additive orange on black at the emitter (a soft dot: brightest in the middle).
    Rgb glow = PixelOf({-2, 2.5f, 6});
    EXPECT_GT(glow.r, 150);
    EXPECT_GT(glow.r, glow.g + 40);
    EXPECT_LT(glow.b, 30);
    // The skid mark darkens the road where the wheel went, not beside it.
    Rgb mark = PixelOf({2, 0, 4}), beside = PixelOf({3.5f, 0, 4});
    EXPECT_LT(mark.r, 40);
    EXPECT_TRUE(Near(beside, {153, 153, 153}, 2));
}

TEST_F(GlRender, MirroredObjectsShowTheirFrontFacesInstancedOrMerged) {
    auto material = MakeMaterial(ShaderRole::StandardLit, Color(0.9f, 0.9f, 0.9f));
    Add("plain", {-2.5f, 1, 4}, {1, 1, 1}, material);
    Add("mirrored", {2.5f, 1, 4}, {-1, 1, 1}, material);
    Frame();
    Rgb plain = PixelOf({-2.5f, 1, 3.5f}), mirrored = PixelOf({2.5f, 1, 3.5f});
    EXPECT_TRUE(Near(plain, mirrored, 3)) << "merged: " << plain.r << " vs " << mirrored.r;

    // Two of each mesh make instanced draws.
    Add("plain 2", {-1, 1, 4}, {1, 1, 1}, material);
    Add("mirrored 2", {1, 1, 4}, {-1, 1, 1}, material);
    Frame();
    Rgb plainInstanced = PixelOf({-2.5f, 1, 3.5f}), mirroredInstanced = PixelOf({2.5f, 1, 3.5f});
    EXPECT_TRUE(Near(plainInstanced, plain, 3));
    EXPECT_TRUE(Near(mirroredInstanced, plain, 3)) << "instanced: " << mirroredInstanced.r << " vs " << plain.r;
}

TEST_F(GlRender, BlobShadowDarkensTheRoadUnderACar) {
    Add("road", {0, -0.05f, 20}, {10, 0.1f, 60}, MakeMaterial(ShaderRole::Unlit, Color(0.6f, 0.6f, 0.6f)));
    MeshRenderer* car = Add("car", {0, 2, 5}, {1, 1, 1}, MakeMaterial(ShaderRole::Unlit, Color(1, 1, 0)));
    Frame();
    Rgb before = PixelOf({0, 0, 5});
    car->castsBlobShadow = true;
    Frame();
    Rgb under = PixelOf({0, 0, 5}), aside = PixelOf({3, 0, 5});
    EXPECT_LT(under.r, before.r - 40) << "the shadow darkens the road";
    EXPECT_TRUE(Near(aside, before, 2)) << "but only under the car";
}

TEST_F(GlRender, LaterCamerasDrawOverEarlierOnes) {
    const int ui = scene_->AddLayer("ui");
    camera_->cullingMask = ~(1u << ui);
    BuildRoadScene();
    AddOverlayWithPanel(ui);
    Frame();
    // Centre of the panel: (-1, -0.6) units from the screen centre.
    Rgb onPanel = PixelAt(kWidth / 2 - 100, kHeight / 2 - 60);
    EXPECT_TRUE(Near(onPanel, {255, 255, 255}, 2)) << onPanel.r << "," << onPanel.g << "," << onPanel.b;
    EXPECT_EQ(renderer_->LastFrame().cameras, 2u);
}

// A camera with a render scale below 1 draws into a smaller offscreen
// picture stretched over its viewport: the same scene in the same places,
// the framebuffer (and so a screenshot) still the full size, and a later
// camera at full scale still drawing sharp over it.
TEST_F(GlRender, AScaledCameraIsStretchedOverItsViewportAndLaterCamerasStaySharp) {
    const int ui = scene_->AddLayer("ui");
    camera_->cullingMask = ~(1u << ui);
    MeshRenderer* red = BuildRoadScene();
    Frame();
    const std::vector<std::uint8_t> full = pixels_;
    EXPECT_EQ(renderer_->LastFrame().scaledWidth, 0);

    camera_->renderScale = 0.5f;
    Frame();
    EXPECT_EQ(renderer_->LastFrame().scaledWidth, kWidth / 2);
    EXPECT_EQ(renderer_->LastFrame().scaledHeight, kHeight / 2);
    ASSERT_EQ(pixels_.size(), full.size());
    EXPECT_TRUE(Reddish(PixelOf(red->GetTransform().Position())));
    Rgb sky = PixelAt(kWidth / 2, kHeight - 2);
    EXPECT_TRUE(Near(sky, {26, 26, 77}, 2)) << "the background colour above the horizon";
    // Away from edges the pictures agree; the scaled one is softer, not moved.
    int differing = 0;
    for (std::size_t i = 0; i < full.size(); i += 4)
        differing += std::abs(full[i] - pixels_[i]) + std::abs(full[i + 1] - pixels_[i + 1]) +
                         std::abs(full[i + 2] - pixels_[i + 2]) > 60;
    EXPECT_LT(differing, kWidth * kHeight / 20) << "pixels far from the unscaled picture";

    // A full-scale overlay camera over the scaled one: its panel's edge is
    // sharp to the pixel.
    Camera* uiCam = AddOverlayWithPanel(ui);
    Frame();
    // The panel spans 40 pixels around (-100, -60) from the centre.
    EXPECT_TRUE(Near(PixelAt(kWidth / 2 - 100 - 19, kHeight / 2 - 60), {255, 255, 255}, 2));
    EXPECT_FALSE(Near(PixelAt(kWidth / 2 - 100 - 21, kHeight / 2 - 60), {255, 255, 255}, 30));
    // A scaled camera that does not clear starts from what was drawn before:
    // the overlay, scaled too, keeps the scene under its panel.
    uiCam->renderScale = 0.5f;
    Frame();
    EXPECT_TRUE(Reddish(PixelOf(red->GetTransform().Position())));
    EXPECT_TRUE(Near(PixelAt(kWidth / 2 - 100, kHeight / 2 - 60), {255, 255, 255}, 2));
    EXPECT_TRUE(renderer_->Ready());
}

// A material without textures is drawn by a program that samples none; it
// must look exactly as the same material with plain white textures does, in
// every role, per pixel and per vertex.
TEST_F(GlRender, MaterialsWithoutTexturesLookAsWithPlainWhiteOnes) {
    auto white = std::make_shared<Texture>();
    white->width = white->height = 2;
    white->rgba.assign(2 * 2 * 4, 255);
    const Color paint(0.8f, 0.4f, 0.2f, 0.8f);
    const ShaderRole roles[] = {ShaderRole::StandardLit, ShaderRole::ReflectiveSpecular, ShaderRole::Specular,
                                ShaderRole::TransparentDiffuse, ShaderRole::Unlit, ShaderRole::UnlitTransparent,
                                ShaderRole::Additive};
    BuildRoadScene();
    MeshRenderer* plain = Add("plain", {-1.2f, 1.2f, 3}, {1.5f, 1.5f, 1.5f}, MakeMaterial(ShaderRole::Unlit, paint));
    MeshRenderer* textured = Add("textured", {1.2f, 1.2f, 3}, {1.5f, 1.5f, 1.5f}, MakeMaterial(ShaderRole::Unlit, paint));
    for (bool vertexLit : {false, true})
        for (ShaderRole role : roles) {
            SCOPED_TRACE(std::string(ShaderRoleName(role)) + (vertexLit ? " vertex-lit" : " per pixel"));
            camera_->vertexLit = vertexLit;
            plain->GetMaterial().shader = role;
            Material& t = textured->GetMaterial();
            t.shader = role;
            t.mainTexture = white;
            t.detailTexture = white;
            Frame();
            // The same face of each box: its front, a little up from the middle.
            const Rgb a = PixelOf(plain->GetTransform().Position() + Vec3{0, 0.2f, -0.76f});
            const Rgb b = PixelOf(textured->GetTransform().Position() + Vec3{0, 0.2f, -0.76f});
            EXPECT_TRUE(Near(a, b, 2)) << a.r << "," << a.g << "," << a.b << " vs " << b.r << "," << b.g << "," << b.b;
        }
}

// The detail texture shades the paint per pixel; the vertex-lit path of low
// quality leaves it out.
TEST_F(GlRender, DetailTextureShadesPerPixelAndIsLeftOutWhenVertexLit) {
    auto grey = std::make_shared<Texture>();
    grey->width = grey->height = 2;
    grey->rgba.assign(2 * 2 * 4, 128);
    for (std::size_t i = 3; i < grey->rgba.size(); i += 4) grey->rgba[i] = 255;
    auto material = MakeMaterial(ShaderRole::StandardLit, Color(0.9f, 0.9f, 0.9f));
    material->detailTexture = grey;
    MeshRenderer* box = Add("box", {0, 1.2f, 3}, {1.5f, 1.5f, 1.5f}, material);
    const Vec3 front = box->GetTransform().Position() + Vec3{0, 0.2f, -0.76f};
    Frame();
    const Rgb detailed = PixelOf(front);
    material->detailTexture = nullptr;
    Frame();
    const Rgb plain = PixelOf(front);
    EXPECT_LT(detailed.r, plain.r - 40) << detailed.r << " vs " << plain.r;

    material->detailTexture = grey;
    camera_->vertexLit = true;
    Frame();
    const Rgb vertexLit = PixelOf(front);
    EXPECT_TRUE(Near(vertexLit, plain, 6)) << vertexLit.r << " vs " << plain.r;
}

TEST_F(GlRender, ScreenshotWritesAPng) {
    BuildRoadScene();
    Frame();
    const std::string path = ::testing::TempDir() + "nitro_gl_screenshot.png";
    std::remove(path.c_str());
    ASSERT_TRUE(SaveScreenshot(*renderer_, kWidth, kHeight, path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
    EXPECT_FALSE(renderer_->DeviceName().empty());
}

}  // namespace
