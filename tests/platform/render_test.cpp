// Rendering without a GPU: camera projection, material copies, what the
// render queue draws (layers, culling, order), how it batches, and the
// behaviour of particles, trails and animations.
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/recording_renderer.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/scene.h"

using namespace engine;

namespace {

// Many expected counts rest on this step: at 60 particles a second it gives one a frame, and half
// a second is 30 frames.
constexpr double kFrame = 1.0 / 60.0;

// A unit cube centred on its origin, 24 vertices with flat normals.
std::shared_ptr<Mesh> MakeCube(std::string name = "cube") {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    // Each row holds a face's normal n and its two edge directions u and v. In every row u cross v
    // points along -n, which the index order below relies on.
    const Vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : axes) {
        Vec3 n = face[0], u = face[1], v = face[2];
        // Taken before the face's corners are added, so it is the index of the first of them: 0,
        // 4, 8 and so on.
        auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
            // Every component of the sum is 1 or -1, so halving it puts the corner on a cube that
            // reaches from -0.5 to 0.5.
            mesh->positions.push_back((n + u * c.x + v * c.y) * 0.5f);
            mesh->normals.push_back(n);
        }
        // Since u cross v points inwards, the corners are taken as 0, 2, 1 and 0, 3, 2. The cross
        // product of a triangle's edges then points outwards, as the mirroring test expects. Six
        // indices a face make 36 for the cube.
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->indices.push_back(base + i);
    }
    return mesh;
}

// Each call makes a separate material. Renderers share one only when a test hands them the same
// pointer.
std::shared_ptr<Material> MakeMaterial(ShaderRole role = ShaderRole::StandardLit, Color color = Color::White()) {
    auto m = std::make_shared<Material>();
    m->shader = role;
    m->color = color;
    return m;
}

// A scene with the recording renderer and a camera at (0, 2, -10) looking
// along +z.
struct RenderFixture {
    RecordingRenderer* recorder = nullptr;  // before the scene, which sets it
    Scene scene;
    Camera* camera = nullptr;

    // The recorder pointer is filled in while the scene is being constructed. Were it declared
    // after the scene, its own null initializer would run later and wipe it.
    RenderFixture() : scene(MakeServices(recorder)) {
        SceneObject* cam = scene.CreateObject("camera");
        cam->GetTransform().SetPosition({0, 2, -10});
        camera = cam->AddComponent<Camera>();
    }
    // The plain pointer is taken before the move, since the unique_ptr is null afterwards. The
    // services own the renderer, and the fixture must not delete it.
    static SceneServices MakeServices(RecordingRenderer*& out) {
        SceneServices s;
        auto r = std::make_unique<RecordingRenderer>();
        out = r.get();
        s.renderer = std::move(r);
        return s;
    }
    // The mesh and the material may be null, which the culling test uses for boxes that must not
    // be drawn. The material is set as a shared one, so boxes given the same pointer use one
    // material until one of them calls GetMaterial.
    MeshRenderer* AddBox(const std::string& name, Vec3 position, std::shared_ptr<Mesh> mesh,
                         std::shared_ptr<Material> material, SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Runs one whole scene frame, after which the recorder holds what that frame drew.
    void Frame() { scene.RunFrame(kFrame); }
};

void ExpectNear(Vec3 a, Vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// ---- Camera ----

TEST(CameraProjection, WorldToScreenPointTable) {
    Scene scene;
    scene.GetDevice().screenWidth = 1280;
    scene.GetDevice().screenHeight = 720;
    SceneObject* o = scene.CreateObject("camera");
    o->GetTransform().SetPosition({0, 0, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = 90;  // half height at distance d is d

    // The field of view is vertical, so at 90 degrees the half width at distance d is d times
    // this, about 1.78 d.
    const float aspect = 1280.0f / 720.0f;
    // Expected points are in pixels with y counted up from the bottom, and z is the distance along
    // the view. For {0, -5, 5} the half height is 5, so the point lies on the bottom edge at y 0.
    // A point half of the half width to the left lands at 640 - 320 = 320.
    struct Case {
        const char* what;
        Vec3 world;
        Vec3 screen;
    } cases[] = {
        {"straight ahead is the screen centre", {0, 0, 10}, {640, 360, 10}},
        {"top edge", {0, 10, 10}, {640, 720, 10}},
        {"bottom edge", {0, -5, 5}, {640, 0, 5}},
        {"right edge (+x is right)", {10 * aspect, 0, 10}, {1280, 360, 10}},
        {"left half", {-2.5f * aspect, 0, 5}, {320, 360, 5}},
        {"behind the camera has a negative depth", {0, 0, -4}, {640, 360, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
    }

    // Turned to look along +x: a point on +x is ahead, +z is to its left.
    o->GetTransform().SetEulerAngles({0, 90, 0});
    ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {640, 360, 10}, 0.05f);
    EXPECT_LT(cam->WorldToScreenPoint({10, 0, 5}).x, 640);

    // The viewport moves and scales the screen position.
    o->GetTransform().SetEulerAngles({0, 0, 0});
    // The right half of the screen starts at pixel 640 and is 640 wide, so its centre is at x =
    // 640 + 320 = 960. The height is untouched and y stays at 360.
    cam->viewportX = 0.5f;
    cam->viewportW = 0.5f;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {960, 360, 10}, 0.05f);
}

TEST(CameraProjection, ScreenToWorldPointInvertsTheProjection) {
    Scene scene;
    SceneObject* o = scene.CreateObject("camera");
    // The camera is moved and turned on two axes, so a mistake in the order of rotation or
    // translation cannot cancel out as it might at the origin.
    o->GetTransform().SetPosition({3, 4, -20});
    o->GetTransform().SetEulerAngles({20, 30, 0});
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = 50;
    for (Vec3 world : {Vec3{3, 4, 0}, Vec3{10, -2, 15}, Vec3{-5, 8, 3}}) {
        Vec3 screen = cam->WorldToScreenPoint(world);
        // The allowed error grows with the depth, because the same error in pixels covers more of
        // the world farther away.
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 1e-3f * screen.z);
    }
    // Without a distance the point lies on the near plane.
    Vec3 near = cam->ScreenToWorldPoint({640, 360, 0});
    // Distance is measured along the view direction, so the check holds for whichever pixel was
    // asked for: all points of the near plane have the same depth.
    EXPECT_NEAR((near - o->GetTransform().Position()).Dot(o->GetTransform().Forward()), cam->nearClip, 1e-4f);
}

TEST(CameraProjection, OrthographicInterfaceCameraMapsHundredPixelsToAUnit) {
    Scene scene;
    scene.GetDevice().screenWidth = 800;
    scene.GetDevice().screenHeight = 600;
    SceneObject* o = scene.CreateObject("ui camera");
    auto* cam = o->AddComponent<Camera>();
    cam->orthographic = true;
    // The size is half the view's height in units: 3 here, so 600 pixels show 6 units, or 100
    // pixels a unit. The point {1, -2} then lands at 400 + 100 and 300 - 200.
    cam->orthographicSize = 600 / 200.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {400, 300, 5}, 1e-3f);
    ExpectNear(cam->WorldToScreenPoint({1, -2, 5}), {500, 100, 5}, 1e-3f);
    // The inverse for the top left corner: (0 - 400) / 100 = -4 and (600 - 300) / 100 = 3.
    ExpectNear(cam->ScreenToWorldPoint({0, 600, 5}), {-4, 3, 5}, 1e-4f);
}

// ---- Materials and meshes ----

TEST(MaterialCopyOnWrite, ChangingOneRendererLeavesTheOthers) {
    Scene scene;
    auto shared = MakeMaterial(ShaderRole::Specular, Color(0.2f, 0.3f, 0.4f));
    auto* a = scene.CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call replaces the shared material with a copy that belongs to this renderer, and
    // returns a reference to that copy. Writing to it must leave both the shared material and b
    // alone.
    Material& own = a->GetMaterial();
    own.color = Color(1, 0, 0);
    EXPECT_TRUE(a->OwnsMaterial());
    EXPECT_NE(a->SharedMaterial(), shared);
    // Comparing addresses catches a second copy, which comparing the contents would miss.
    EXPECT_EQ(&a->GetMaterial(), &own) << "the copy is made once";
    EXPECT_EQ(own.shader, ShaderRole::Specular) << "the copy starts as the shared one";
    EXPECT_EQ(shared->color, Color(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_FALSE(b->OwnsMaterial());

    // Going back to a shared material gives up the copy; the next change copies again.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->OwnsMaterial());
    // The new copy must come from the shared material again. If the renderer still wrote to the
    // shared one here, the next check would see green in it.
    a->GetMaterial().color = Color(0, 1, 0);
    EXPECT_EQ(shared->color, Color(0.2f, 0.3f, 0.4f));

    // A renderer without any material gets a fresh default one.
    auto* c = scene.CreateObject("c")->AddComponent<MeshRenderer>();
    // No material was set, so GetMaterial has to create one instead of copying, and it can be used
    // without a null check.
    EXPECT_EQ(c->GetMaterial().shader, ShaderRole::StandardLit);
}

TEST(MeshData, NormalsFaceOutAndBoundsFollowTheVersion) {
    auto cube = MakeCube();
    std::vector<Vec3> authored = cube->normals;
    // With the authored normals gone, the new ones can only come from the positions and the
    // triangle winding, so this also checks the index order in MakeCube.
    cube->normals.clear();
    cube->RecalculateNormals();
    ASSERT_EQ(cube->normals.size(), cube->positions.size());
    // Corners are shared by no face here, so each normal is its face's.
    for (std::size_t i = 0; i < authored.size(); ++i) ExpectNear(cube->normals[i], authored[i], 1e-5f);

    // The bounds are asked for once before the positions change, so the later check would notice
    // an earlier result being used again.
    ExpectNear(cube->BoundsMin(), {-0.5f, -0.5f, -0.5f}, 1e-6f);
    for (Vec3& p : cube->positions) p = p * 4.0f;
    // Positions are written directly, so the mesh has to be told before its bounds are read again.
    // The corner at 0.5 is now at 0.5 * 4 = 2.
    cube->MarkChanged();
    ExpectNear(cube->BoundsMax(), {2, 2, 2}, 1e-6f);
}

TEST(ShaderRoles, NamesRoundTrip) {
    // The cast relies on the roles being numbered from 0 without gaps up to the count, so a new
    // role is covered as soon as the count includes it.
    for (int i = 0; i < kShaderRoleCount; ++i) {
        auto role = static_cast<ShaderRole>(i);
        EXPECT_EQ(ShaderRoleFromName(ShaderRoleName(role)), role);
    }
    // An unknown name gives an empty optional, not some default role.
    EXPECT_FALSE(ShaderRoleFromName("Diffuse").has_value());
}

// ---- What is drawn ----

TEST(RenderQueue, NoRenderLayerIsNeverDrawnAndTheMaskIsObeyed) {
    RenderFixture f;
    // AddLayer returns the layer's number, which is also its bit in a camera's culling mask.
    const int noRender = f.scene.AddLayer("no_render");
    const int hidden = f.scene.AddLayer("hidden");
    auto cube = MakeCube();
    auto mat = MakeMaterial();
    MeshRenderer* plain = f.AddBox("plain", {0, 0, 0}, cube, mat);
    MeshRenderer* flicker = f.AddBox("flicker", {1, 0, 0}, cube, mat);
    flicker->Object().SetLayer(noRender);
    // No other box here casts a blob shadow, so a single shadow item in the queue would have to
    // come from this one.
    flicker->castsBlobShadow = true;
    MeshRenderer* masked = f.AddBox("masked", {-1, 0, 0}, cube, mat);
    masked->Object().SetLayer(hidden);

    f.camera->cullingMask = 0xFFFFFFFFu;  // even a mask with every layer
    f.Frame();
    EXPECT_TRUE(f.recorder->Drew(*plain));
    EXPECT_FALSE(f.recorder->Drew(*flicker));
    EXPECT_EQ(f.recorder->ItemCount(DrawItemKind::BlobShadow), 0u) << "nor its shadow";
    EXPECT_TRUE(f.recorder->Drew(*masked));

    // Clears the one bit of the hidden layer and leaves the rest set, so plain must still be
    // drawn.
    f.camera->cullingMask = ~(1u << hidden);
    f.Frame();
    EXPECT_TRUE(f.recorder->Drew(*plain));
    EXPECT_FALSE(f.recorder->Drew(*masked));

    // Back on a normal layer the flicker object shows again.
    flicker->Object().SetLayer(0);
    f.Frame();
    EXPECT_TRUE(f.recorder->Drew(*flicker));
}

TEST(RenderQueue, SkipsWhatCannotOrShouldNotBeSeen) {
    RenderFixture f;
    auto cube = MakeCube();
    auto mat = MakeMaterial();
    // This box is the control. The disabled, inactive, meshless and materialless boxes stand at
    // the same place, so their position cannot be the reason for skipping them.
    MeshRenderer* visible = f.AddBox("visible", {0, 0, 5}, cube, mat);
    // The camera stands at z -10 and looks along +z, so this box is 10 units behind it, while the
    // next one is 2010 units ahead.
    MeshRenderer* behind = f.AddBox("behind", {0, 0, -20}, cube, mat);
    MeshRenderer* farAway = f.AddBox("beyond far clip", {0, 0, 2000}, cube, mat);
    MeshRenderer* aside = f.AddBox("far to the side", {200, 0, 5}, cube, mat);
    MeshRenderer* disabled = f.AddBox("disabled", {0, 0, 5}, cube, mat);
    disabled->SetEnabled(false);
    MeshRenderer* inactive = f.AddBox("inactive", {0, 0, 5}, cube, mat);
    inactive->Object().SetActive(false);
    MeshRenderer* noMesh = f.AddBox("no mesh", {0, 0, 5}, nullptr, mat);
    MeshRenderer* noMaterial = f.AddBox("no material", {0, 0, 5}, cube, nullptr);
    // A big object whose centre is off screen but whose bounds reach into view.
    MeshRenderer* big = f.AddBox("big", {30, 0, 20}, cube, mat);
    // Scaled to 50 units wide around x 30, the box reaches from x 5 to x 55. A culling test of the
    // centre alone, or of the unscaled mesh, would drop it.
    big->GetTransform().SetLocalScale({50, 1, 1});

    f.Frame();
    EXPECT_TRUE(f.recorder->Drew(*visible));
    EXPECT_TRUE(f.recorder->Drew(*big));
    for (MeshRenderer* r : {behind, farAway, aside, disabled, inactive, noMesh, noMaterial})
        EXPECT_FALSE(f.recorder->Drew(*r)) << r->Object().Name();

    // A camera that is switched off draws nothing.
    f.camera->SetEnabled(false);
    // The frame still runs without a camera. The count falls to zero, so it covers the latest
    // frame and does not add up over frames.
    f.Frame();
    EXPECT_EQ(f.recorder->DrawCallCount(), 0u);
}

// A renderer with a far mesh draws it where one unit of the object covers
// fewer pixels of the view's height than its threshold, so the switch
// follows the size on screen: a taller view switches farther away, an
// orthographic one never. Further still a distant mesh takes over, and a
// part that the coarser meshes of others stand in for is not drawn at all.
// Nothing is remembered between frames: a car coming back nearer gets its
// finer meshes back. The blob shadow keeps the full mesh's footprint.
TEST(RenderQueue, TheFarAndDistantMeshesStandInWhereAUnitCoversFewerPixelsThanTheirThresholds) {
    // The first three levels name the mesh that is expected. Hidden is used for the wheel, which
    // has no coarser meshes and simply drops out.
    enum Level { Full, Far, Distant, Hidden };
    struct Case {
        const char* what;
        float distance;  // from the camera along its view
        int screenHeight;
        bool orthographic;
        Level car, wheel;  // a car part with far and distant meshes, a wheel hidden far away
        // Rows that leave this out draw at full size. At 0.5 the 36 pixels a unit of the first row
        // become 18, which is below the car's 20 but still above the wheel's 17.
        float renderScale = 1;
    } cases[] = {
        // A 90° field: a unit covers screenHeight / 2 / distance pixels.
        // Far below 20 pixels, distant below 10, the wheel hidden below 17.
        {"near: 36 pixels a unit", 10, 720, false, Full, Full},
        {"just inside: 20.6 pixels", 17.5f, 720, false, Full, Full},
        {"just beyond: 19.5 pixels", 18.5f, 720, false, Far, Full},
        {"the wheel still drawn: 17.1 pixels", 21, 720, false, Far, Full},
        {"the wheel gone: 16.7 pixels", 21.6f, 720, false, Far, Hidden},
        {"far: 12 pixels", 30, 720, false, Far, Hidden},
        {"just inside the distant switch: 10.3 pixels", 35, 720, false, Far, Hidden},
        {"distant: 9.7 pixels", 37, 720, false, Distant, Hidden},
        {"very far: 3.6 pixels", 100, 720, false, Distant, Hidden},
        {"the same distance on a view twice as tall: 24 pixels", 30, 1440, false, Full, Full},
        {"distant on a view twice as tall: 9.6 pixels", 75, 1440, false, Distant, Hidden},
        {"an orthographic view keeps the full meshes", 100, 720, true, Full, Full},
        // Drawn at half size, the picture has half the pixels to a unit.
        {"near, drawn at half size: 18 pixels", 10, 720, false, Far, Full, 0.5f},
        {"twice as tall, drawn at half size: 12 pixels", 30, 1440, false, Far, Hidden, 0.5f},
        {"half size: 9 pixels", 20, 720, false, Distant, Hidden, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each row keeps one row's level from influencing the next.
        RenderFixture f;
        f.scene.GetDevice().screenWidth = 1280;
        f.scene.GetDevice().screenHeight = c.screenHeight;
        f.camera->fieldOfView = 90;
        f.camera->orthographic = c.orthographic;
        // With a half height of 40, 720 pixels cover 80 units, or 9 pixels a unit. That is below
        // all three thresholds, so the orthographic row shows that they are not applied there,
        // rather than merely not reached.
        f.camera->orthographicSize = 40;
        f.camera->renderScale = c.renderScale;
        auto full = MakeCube("full");
        auto coarse = MakeCube("coarse");
        auto coarser = MakeCube("coarser");
        // The camera is at z -10 and height 2, so adding the distance to -10 puts the car straight
        // ahead at exactly that distance.
        MeshRenderer* r = f.AddBox("car", {0, 2, -10 + c.distance}, full, MakeMaterial());
        // Each threshold belongs to the mesh set beside it. The distant one must be the smaller,
        // as it takes over from the far mesh when a unit covers still fewer pixels.
        r->farMesh = coarse;
        r->farPixelsPerUnit = 20;
        r->distantMesh = coarser;
        r->distantPixelsPerUnit = 10;
        r->castsBlobShadow = true;
        MeshRenderer* wheel = f.AddBox("wheel", {0, 0.5f, -10 + c.distance}, MakeCube("wheel"), MakeMaterial());
        wheel->hiddenPixelsPerUnit = 17;
        f.Frame();
        // Both pointers stay null if the queue has no matching item, so a car or a shadow that was
        // not drawn fails the comparisons below.
        const Mesh* drawn = nullptr;
        const Mesh* shadow = nullptr;
        bool wheelDrawn = false;
        // The car has two kinds of item with the same source, its mesh and its blob shadow, so the
        // kind decides which pointer is filled.
        for (const DrawItem& item : f.recorder->Queue().Items()) {
            if (item.source == wheel) wheelDrawn = true;
            if (item.source != r) continue;
            (item.kind == DrawItemKind::BlobShadow ? shadow : drawn) = item.mesh;
        }
        const std::shared_ptr<Mesh>& expected = c.car == Distant ? coarser : c.car == Far ? coarse : full;
        EXPECT_EQ(drawn, expected.get());
        // MeshDrawn turns the plain pointer of a draw item back into the renderer's owning
        // pointer, and has to do so for all three meshes.
        EXPECT_EQ(r->MeshDrawn(drawn), expected);
        EXPECT_EQ(wheelDrawn, c.wheel != Hidden);
        // In the perspective rows the shadow keeps the full mesh even where the car itself is
        // drawn with a coarser one. The orthographic row makes no statement about the shadow.
        if (!c.orthographic) EXPECT_EQ(shadow, full.get());
    }
}

TEST(RenderQueue, APassIsDrawnAtItsViewportScaledByTheRenderScale) {
    struct Case {
        const char* what;
        Camera::PixelRect viewport;
        float scale;
        int width, height;
    } cases[] = {
        {"full scale keeps the size", {0, 0, 1280, 720}, 1, 1280, 720},
        {"above 1 keeps the size", {0, 0, 1280, 720}, 2, 1280, 720},
        {"0.7 of 1280x720, rounded", {0, 0, 1280, 720}, 0.7f, 896, 504},
        {"an upright screen", {0, 0, 720, 1280}, 0.7f, 504, 896},
        {"the viewport's place does not matter", {640, 0, 640, 720}, 0.5f, 320, 360},
        {"at least one pixel", {0, 0, 3, 2}, 0.01f, 1, 1},
        {"zero or less is the smallest picture, not none", {0, 0, 100, 100}, -1, 1, 1},
        {"not a number keeps the size", {0, 0, 100, 100}, std::nanf(""), 100, 100},
    };
    // The scale shrinks each side and is then rounded, as in 1280 * 0.7 = 896 and 720 * 0.7 = 504.
    // The last rows fix the edges: a side never falls below 1 pixel, and a scale that is not a
    // number counts as full size.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Camera::PixelRect size = ScaledDrawSize(c.viewport, c.scale);
        // The result starts at 0, 0 even for the viewport that begins at x 640, since it describes
        // the size of a picture and not a place on the screen.
        EXPECT_EQ(size.x, 0);
        EXPECT_EQ(size.y, 0);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
    // The pass carries it; the viewport (screen points, the interface) stays.
    RenderFixture f;
    f.scene.GetDevice().screenWidth = 1280;
    f.scene.GetDevice().screenHeight = 720;
    // Half scale halves the draw size to 640 by 360. Code that turns points into screen positions
    // uses the viewport, which must stay at 1280 by 720.
    f.camera->renderScale = 0.5f;
    f.AddBox("box", {0, 0, 0}, MakeCube(), MakeMaterial());
    f.Frame();
    ASSERT_EQ(f.recorder->Queue().Passes().size(), 1u);
    const CameraPass& pass = f.recorder->Queue().Passes()[0];
    EXPECT_EQ(pass.viewport.width, 1280);
    EXPECT_EQ(pass.viewport.height, 720);
    EXPECT_EQ(pass.drawSize.width, 640);
    EXPECT_EQ(pass.drawSize.height, 360);
}

TEST(RenderQueue, CamerasDrawInDepthOrderEachWithItsOwnLayers) {
    RenderFixture f;
    const int ui = f.scene.AddLayer("ui");
    // The two masks complement each other: this camera sees all layers but ui, and the other sees
    // ui alone. An object in view of both is therefore drawn once.
    f.camera->cullingMask = ~(1u << ui);
    f.camera->depth = 0;
    SceneObject* uiCamObject = f.scene.CreateObject("ui camera");
    auto* uiCam = uiCamObject->AddComponent<Camera>();
    uiCam->orthographic = true;
    uiCam->depth = 5;
    // The second pass must not clear the colour, or it would wipe out what the first camera drew.
    uiCam->clearColor = false;
    uiCam->cullingMask = 1u << ui;
    uiCamObject->GetTransform().SetPosition({0, 0, -10});

    auto cube = MakeCube();
    // Both boxes are at the origin, in front of both cameras, so the layer is the one thing that
    // decides who draws them.
    MeshRenderer* world = f.AddBox("world", {0, 0, 0}, cube, MakeMaterial());
    MeshRenderer* sprite = f.AddBox("sprite", {0, 0, 0}, cube, MakeMaterial(ShaderRole::UnlitTransparent));
    sprite->Object().SetLayer(ui);
    f.Frame();
    auto passes = f.recorder->Queue().Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].camera, f.camera);
    EXPECT_EQ(passes[1].camera, uiCam);
    EXPECT_FALSE(passes[1].clearColor);
    EXPECT_TRUE(f.recorder->Drew(*f.camera, *world));
    EXPECT_FALSE(f.recorder->Drew(*f.camera, *sprite));
    EXPECT_TRUE(f.recorder->Drew(*uiCam, *sprite));
    EXPECT_FALSE(f.recorder->Drew(*uiCam, *world));

    // Depth -1 is below the main camera's 0, so the interface camera moves to the front although
    // it was created later.
    uiCam->depth = -1;
    f.Frame();
    EXPECT_EQ(f.recorder->Queue().Passes()[0].camera, uiCam);
}

TEST(RenderQueue, OpaqueFrontToBackThenShadowsThenBlendedBackToFront) {
    RenderFixture f;
    auto cube = MakeCube();
    auto other = MakeCube("other");
    // Different states so each gets a draw call of its own.
    auto opaqueNear = MakeMaterial(ShaderRole::StandardLit);
    auto opaqueFar = MakeMaterial(ShaderRole::Specular);
    // The far box is added before the near one, and below the near glass before the far one.
    // Drawing in the order of creation would thus give a different result for both groups.
    f.AddBox("far", {0, 0, 40}, cube, opaqueFar);
    MeshRenderer* nearBox = f.AddBox("near", {0, 0, 5}, other, opaqueNear);
    nearBox->castsBlobShadow = true;
    auto glassA = MakeMaterial(ShaderRole::TransparentDiffuse);
    auto glassB = MakeMaterial(ShaderRole::UnlitTransparent);
    f.AddBox("glass near", {0, 0, 8}, cube, glassA);
    f.AddBox("glass far", {0, 0, 30}, cube, glassB);
    f.Frame();

    auto draws = f.recorder->Draws();
    // Four boxes and one blob shadow, each in a draw call of its own. Merged calls would make the
    // positions checked below meaningless, hence the assert.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0].role, ShaderRole::StandardLit);
    EXPECT_EQ(draws[1].role, ShaderRole::Specular);
    EXPECT_EQ(draws[2].role, ShaderRole::UnlitTransparent) << "blob shadows after the opaque things";
    EXPECT_TRUE(draws[2].blended);
    EXPECT_EQ(draws[3].role, ShaderRole::UnlitTransparent) << "far glass first";
    EXPECT_EQ(draws[4].role, ShaderRole::TransparentDiffuse);
}

TEST(RenderQueue, SortingOrderAndRenderQueueOverrideDistanceForBlendedItems) {
    RenderFixture f;
    f.camera->orthographic = true;
    auto quad = MakeCube();
    // Three states so the order is visible in the draw calls.
    auto a = MakeMaterial(ShaderRole::UnlitTransparent);
    auto b = MakeMaterial(ShaderRole::Additive);
    auto c = MakeMaterial(ShaderRole::TransparentDiffuse);
    // By distance alone the order would be overlay, label, panel, as blended items go back to
    // front. The settings below ask for exactly the reverse.
    MeshRenderer* back = f.AddBox("panel", {0, 0, 0}, quad, a);
    MeshRenderer* front = f.AddBox("label", {0, 0, 3}, quad, b);  // farther, yet on top
    front->sortingOrder = 2;
    back->sortingOrder = 1;
    MeshRenderer* overlay = f.AddBox("overlay", {0, 0, 6}, quad, c);
    // The render queue belongs to the material and is compared before the renderer's sorting
    // order. The overlay has the lowest sorting order of the three, -5, and still draws last.
    c->renderQueue = 10;
    overlay->sortingOrder = -5;
    f.Frame();
    auto draws = f.recorder->Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].role, ShaderRole::UnlitTransparent);
    EXPECT_EQ(draws[1].role, ShaderRole::Additive);
    EXPECT_EQ(draws[2].role, ShaderRole::TransparentDiffuse) << "a higher render queue draws last";
}

// ---- Batching ----

// A run-like frame: a road, and `cars` cars of four models, each car a body
// with its own paint (a copied material), a window part and four wheels.
std::size_t DrawCallsForTraffic(int cars, std::size_t* itemsOut = nullptr) {
    RenderFixture f;
    // Far enough for the largest run: 200 cars stand in 40 rows of five, the last at z = 5 + 3 *
    // 39 = 122.
    f.camera->farClip = 1000;
    auto road = std::make_shared<Mesh>(*MakeCube("road"));
    // Big enough to be instanced rather than merged.
    while (road->positions.size() <= RenderQueue::kMergeMaxVertices) {
        auto extra = MakeCube();
        // The index offset must be read before the new vertices are added, or the copied triangles
        // would point past their own corners.
        auto base = static_cast<std::uint32_t>(road->positions.size());
        for (Vec3 p : extra->positions) road->positions.push_back(p);
        for (Vec3 n : extra->normals) road->normals.push_back(n);
        for (auto i : extra->indices) road->indices.push_back(base + i);
    }
    auto roadMat = MakeMaterial(ShaderRole::StandardLit, Color(0.4f, 0.4f, 0.4f));
    // The segments are 32 units long and set 32 units apart, so they join without a gap. Sharing
    // mesh and material lets them be drawn together.
    for (int s = 0; s < 5; ++s) {
        MeshRenderer* r = f.AddBox("segment", {0, 0, s * 32.0f}, road, roadMat);
        r->GetTransform().SetLocalScale({14, 0.1f, 32});
    }
    std::vector<std::shared_ptr<Mesh>> bodies, windows;
    for (int m = 0; m < 4; ++m) {
        bodies.push_back(MakeCube("body" + std::to_string(m)));
        windows.push_back(MakeCube("window" + std::to_string(m)));
    }
    auto wheel = MakeCube("wheel");
    auto paint = MakeMaterial(ShaderRole::ReflectiveSpecular);
    auto glass = MakeMaterial(ShaderRole::TransparentDiffuse, Color(0.2f, 0.3f, 0.4f, 0.6f));
    auto rubber = MakeMaterial(ShaderRole::Specular, Color(0.1f, 0.1f, 0.1f));
    for (int i = 0; i < cars; ++i) {
        // Five cars to a row, 2.5 units apart, with 3 units between rows. Car 7 has 7 % 5 = 2 and
        // 7 / 5 = 1, so it stands at x 0 and z 8.
        Vec3 at{-5.0f + 2.5f * static_cast<float>(i % 5), 0.5f, 5.0f + 3.0f * static_cast<float>(i / 5)};
        MeshRenderer* body = f.AddBox("car", at, bodies[i % 4], paint);
        body->castsBlobShadow = true;
        // GetMaterial gives every car a material of its own. The colour and the texture offset
        // differ from car to car, and neither may cost a draw call.
        body->GetMaterial().color = Color(0.1f * (i % 10), 0.5f, 0.9f);  // own paint
        body->GetMaterial().mainTextureOffset = {0.01f * i, 0};
        f.AddBox("window", {0, 0.4f, 0}, windows[i % 4], glass, &body->Object());
        // The first two wheels are the left ones, and the lowest bit of w chooses between the two
        // ends of the car.
        for (int w = 0; w < 4; ++w) {
            MeshRenderer* wr = f.AddBox("wheel", {w < 2 ? -0.5f : 0.5f, -0.4f, w % 2 ? 1.0f : -1.0f}, wheel, rubber,
                                        &body->Object());
            // Left wheels are mirrored copies.
            if (w < 2) wr->GetTransform().SetLocalScale({-1, 1, 1});
        }
    }
    // The counts returned below are those of the second frame, since the recorder's numbers cover
    // the latest frame alone.
    f.Frame();
    f.Frame();
    if (itemsOut) *itemsOut = f.recorder->Queue().Items().size();
    return f.recorder->DrawCallCount();
}

// A car adds 7 items: body, shadow, window and four wheels. With 5 road segments, 10 cars make up
// to 75 items and 200 cars up to 1405, nearly 19 times as many. The factor of 15 leaves room for
// some being culled.
TEST(RenderQueueBatching, DrawCallsStayBoundedAsTrafficGrows) {
    std::size_t items10 = 0, items200 = 0;
    const std::size_t calls10 = DrawCallsForTraffic(10, &items10);
    const std::size_t calls200 = DrawCallsForTraffic(200, &items200);
    EXPECT_GT(items200, items10 * 15) << "many more things are drawn";
    EXPECT_EQ(calls200, calls10) << "but not with more draw calls";
    // Road, bodies (4 models), wheels (2 windings), shadows, windows: a handful.
    EXPECT_LE(calls200, 12u);
}

TEST(RenderQueueBatching, InstancesCarryTheirOwnColourAndMergedMeshesBakeIt) {
    RenderFixture f;
    auto cube = MakeCube();
    auto mat = MakeMaterial(ShaderRole::StandardLit);
    MeshRenderer* a = f.AddBox("a", {-1, 0, 0}, cube, mat);
    MeshRenderer* b = f.AddBox("b", {1, 0, 0}, cube, mat);
    a->GetMaterial().color = Color(1, 0, 0);
    b->GetMaterial().color = Color(0, 0, 1);
    f.Frame();
    // Held as a reference, so after the next frame it shows the new batches without being fetched
    // again.
    const RenderQueue& q = f.recorder->Queue();
    // The two boxes have different materials by now, but only their colours differ. That must not
    // split the batch, because the colour travels with each instance.
    ASSERT_EQ(q.Batches().size(), 1u);
    EXPECT_EQ(q.Batches()[0].kind, BatchKind::Instanced);
    ASSERT_EQ(q.Instances().size(), 2u);
    EXPECT_NE(q.Instances()[0].color, q.Instances()[1].color);
    // The instance's model matrix places it.
    for (const InstanceData& d : q.Instances()) EXPECT_NEAR(std::fabs(d.modelRow0.w), 1.0f, 1e-6f);

    // Two different small meshes in one state: merged into the frame buffer in world space.
    b->mesh = MakeCube("another");
    f.Frame();
    ASSERT_EQ(q.Batches().size(), 1u);
    EXPECT_EQ(q.Batches()[0].kind, BatchKind::Dynamic);
    EXPECT_EQ(q.Batches()[0].itemCount, 2u);
    // Two cubes of 36 indices each.
    EXPECT_EQ(q.Batches()[0].indexCount, 72u);
    float minX = 1e9f, maxX = -1e9f;
    bool sawRed = false, sawBlue = false;
    // Merged vertices are already in world space and carry the colour themselves, so no per-object
    // data is left. Cubes of half size 0.5 at x -1 and 1 must span -1.5 to 1.5.
    for (const DynamicVertex& v : q.DynamicVertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        sawRed |= v.color == Color(1, 0, 0);
        sawBlue |= v.color == Color(0, 0, 1);
    }
    EXPECT_NEAR(minX, -1.5f, 1e-5f);
    EXPECT_NEAR(maxX, 1.5f, 1e-5f);
    EXPECT_TRUE(sawRed && sawBlue);
}

TEST(RenderQueueBatching, MirroredMergedMeshesKeepTheirFrontWinding) {
    RenderFixture f;
    auto cube = MakeCube();
    MeshRenderer* r = f.AddBox("mirrored", {0, 0, 0}, cube, MakeMaterial());
    // A negative scale on one axis turns every triangle inside out. The merge has to swap the
    // index order to make up for it, or the faces would count as back faces.
    r->GetTransform().SetLocalScale({-1, 1, 1});
    f.Frame();
    const RenderQueue& q = f.recorder->Queue();
    ASSERT_EQ(q.Batches().size(), 1u);
    // A single small mesh takes the merged path too. The checks below read the dynamic buffers,
    // which would hold nothing useful for an instanced batch.
    ASSERT_EQ(q.Batches()[0].kind, BatchKind::Dynamic);
    auto verts = q.DynamicVertices();
    auto idx = q.DynamicIndices();
    // Every triangle's winding normal still agrees with its vertex normal.
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const DynamicVertex &a = verts[idx[i]], &b = verts[idx[i + 1]], &c = verts[idx[i + 2]];
        // The cross product follows the index order, while the vertex normal is transformed on its
        // own. A positive dot product means that both still point to the same side.
        Vec3 n = (b.position - a.position).Cross(c.position - a.position);
        EXPECT_GT(n.Dot(a.normal), 0) << "triangle " << i / 3;
    }
}

// ---- Particles ----

TEST(ParticleSystems, PlayStopAndThePlayingFlag) {
    RenderFixture f;
    SceneObject* o = f.scene.CreateObject("nitro");
    auto* ps = o->AddComponent<ParticleSystem>();
    // One particle a frame, each living 30 frames. After the 10 frames below none has died yet, so
    // about 10 are alive, and the margin of 1 allows for rounding of the emission time.
    ps->emissionRate = 60;
    ps->lifetime = 0.5f;
    EXPECT_FALSE(ps->IsPlaying());
    f.Frame();
    EXPECT_TRUE(ps->Particles().empty()) << "nothing before Play";

    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    for (int i = 0; i < 10; ++i) f.Frame();
    EXPECT_NEAR(static_cast<float>(ps->Particles().size()), 10.0f, 1.0f);
    EXPECT_TRUE(f.recorder->Drew(*ps));
    // Each particle is a quad of two triangles, so 6 indices. Nothing else in this scene writes to
    // the dynamic buffer.
    EXPECT_EQ(f.recorder->Queue().DynamicIndices().size(), ps->Particles().size() * 6);

    ps->Stop();
    // Stopping a looping system clears the flag at once, although its live particles are still
    // moving and being drawn.
    EXPECT_FALSE(ps->IsPlaying());
    const std::size_t left = ps->Particles().size();
    f.Frame();
    EXPECT_LE(ps->Particles().size(), left) << "no new ones";
    // 40 frames are about 0.67 s, more than the lifetime of 0.5 s, so even the youngest particle
    // has run out.
    for (int i = 0; i < 40; ++i) f.Frame();
    EXPECT_TRUE(ps->Particles().empty()) << "the live ones die out";
    EXPECT_FALSE(f.recorder->Drew(*ps));

    ps->Play();
    f.Frame();
    // With true the live particles are removed in the call itself, before another frame runs.
    ps->Stop(true);
    EXPECT_TRUE(ps->Particles().empty()) << "stop with clear";
}

TEST(ParticleSystems, OneShotPlaysUntilItsLastParticleIsGone) {
    RenderFixture f;
    auto* ps = f.scene.CreateObject("puff")->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.25f;
    ps->lifetime = 0.5f;
    ps->emissionRate = 60;
    ps->Play();
    int frames = 0;
    std::size_t most = 0;
    // Here the flag stays set after emission has ended, until no particle is left. The limit of
    // 200 frames ends the loop if it never clears.
    while (ps->IsPlaying() && frames < 200) {
        f.Frame();
        most = std::max(most, ps->Particles().size());
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(most), 15.0f, 1.0f) << "0.25 s at 60 a second";
    // Emission lasts 0.25 s and the last particle lives 0.5 s more: 0.75 s, or 45 frames.
    EXPECT_NEAR(frames, 45, 2) << "emission time plus one lifetime";
    EXPECT_TRUE(ps->Particles().empty());
}

TEST(ParticleSystems, EmitSetParticlesCapAndDisable) {
    RenderFixture f;
    SceneObject* o = f.scene.CreateObject("snake");
    o->GetTransform().SetPosition({1, 2, 3});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->maxParticles = 5;
    // Emit works without Play and without a frame: the particles are there at once, at the
    // object's world position.
    ps->Emit(3);
    ASSERT_EQ(ps->Particles().size(), 3u);
    ExpectNear(ps->Particles()[0].position, {1, 2, 3}, 1e-6f);
    // 3 + 10 would be 13. The surplus is dropped and the call does not fail.
    ps->Emit(10);
    EXPECT_EQ(ps->Particles().size(), 5u) << "never more than the maximum";

    // The particles are edited in a copy and handed back, as SetParticles replaces the whole list.
    // One fewer goes in, so the new count shows that nothing was merely added.
    std::vector<ParticleSystem::Particle> copy(ps->Particles().begin(), ps->Particles().end());
    copy.pop_back();
    copy[0].size = 1.2f;
    ps->SetParticles(copy);
    EXPECT_EQ(ps->Particles().size(), 4u);
    EXPECT_EQ(ps->Particles()[0].size, 1.2f);

    // Setting this on an enabled system starts nothing yet. It takes effect when the object is
    // next switched on.
    ps->playOnEnable = true;
    // Switching the object off drops its particles at once, so none of them reappear at an old
    // place when it is used again.
    o->SetActive(false);
    EXPECT_TRUE(ps->Particles().empty()) << "a pooled object comes back clean";
    o->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying()) << "play on enable";
}

// ---- Trails ----

TEST(TrailRenderers, PointsFollowMoveFadeAndClear) {
    RenderFixture f;
    SceneObject* o = f.scene.CreateObject("skid");
    auto* trail = o->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.2f;
    f.Frame();
    EXPECT_EQ(trail->Points().size(), 1u);
    f.Frame();
    EXPECT_EQ(trail->Points().size(), 1u) << "standing still adds nothing";
    // Each step of 0.25 is beyond the minimum of 0.2, so every frame adds a point: 1 + 10 = 11.
    // The ten frames take about 0.17 s, too short for a point to reach the age of 0.5 s.
    for (int i = 1; i <= 10; ++i) {
        o->GetTransform().SetPosition({0, 0, 0.25f * i});
        f.Frame();
    }
    EXPECT_EQ(trail->Points().size(), 11u);
    EXPECT_TRUE(f.recorder->Drew(*trail));
    // Eleven points have ten stretches between them, each a quad of 6 indices.
    EXPECT_EQ(f.recorder->Queue().DynamicIndices().size(), 10u * 6);

    o->GetTransform().SetPosition({0, 0, 2.6f});  // only 0.1 further
    f.Frame();
    EXPECT_EQ(trail->Points().size(), 11u) << "closer than the minimum distance";

    // Clearing forgets the last point as well, so the next frame places one without asking for a
    // minimum distance.
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
    f.Frame();
    EXPECT_EQ(trail->Points().size(), 1u) << "a new streak starts where the object is";
    EXPECT_FALSE(f.recorder->Drew(*trail)) << "one point is no ribbon";

    // With emission off no new point replaces the old one, which is older than 0.5 s after 40
    // frames, or about 0.67 s.
    trail->emitting = false;
    for (int i = 0; i < 40; ++i) f.Frame();
    EXPECT_TRUE(trail->Points().empty()) << "points older than the trail's time are gone";
}

// ---- Animations ----

class Fader : public Component, public Colorable {
public:
    // The Alpha curve reaches the component through this interface, and the tests read the result
    // from the colour.
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    Color color = Color::White();
};

// Makes a clip of one second with two curves: one moves a child object, the other fades the
// animated object itself.
std::shared_ptr<AnimationClip> MakeClip(std::string name, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = 1.0f;
    clip->loop = loop;
    AnimationClip::Curve move;
    // The target is found by name below the object that has the Animation, so the tests must
    // create a child called exactly this.
    move.path = "child";
    move.property = AnimationClip::Property::LocalPosition;
    // The two stretches move along different axes, which shows which pair of keys was used. At
    // 0.25 s the child is at x 5, and at 0.75 s it is at x 10 and y 10.
    move.keys = {{0, {0, 0, 0}}, {0.5f, {10, 0, 0}}, {1.0f, {10, 20, 0}}};
    AnimationClip::Curve fade;
    fade.property = AnimationClip::Property::Alpha;
    // Keys hold three numbers for all properties, and alpha uses the first one, going from 1 to 0.
    fade.keys = {{0, {1, 0, 0}}, {1, {0, 0, 0}}};
    clip->curves = {move, fade};
    return clip;
}

TEST(Animations, KeysInterpolateLinearly) {
    const struct {
        float t;
        Vec3 position;
        float alpha;
    } table[] = {
        {0.0f, {0, 0, 0}, 1.0f},  {0.25f, {5, 0, 0}, 0.75f}, {0.5f, {10, 0, 0}, 0.5f},
        {0.75f, {10, 10, 0}, 0.25f}, {1.0f, {10, 20, 0}, 0.0f}, {1.5f, {10, 20, 0}, 0.0f},  // holds the end
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.t);
        Scene scene;
        SceneObject* o = scene.CreateObject("anim");
        SceneObject* child = scene.CreateObject("child", o);
        auto* fader = o->AddComponent<Fader>();
        auto* anim = o->AddComponent<Animation>();
        anim->clips = {MakeClip("show", false)};
        ASSERT_TRUE(anim->Play("show"));
        // Whole frames of 1/100 s, so the times land on the table.
        const int frames = static_cast<int>(std::lround(row.t * 100));
        // The row at 0 runs no frame and checks the state right after Play. The row at 1.5 runs
        // 150 frames, half a second past the end, and the last key must still hold.
        for (int i = 0; i < frames; ++i) scene.RunFrame(0.01);
        ExpectNear(child->GetTransform().LocalPosition(), row.position, 1e-3f);
        EXPECT_NEAR(fader->color.a, row.alpha, 1e-3f);
    }
}

TEST(Animations, PlayStopLoopAndUnknownClips) {
    Scene scene;
    SceneObject* o = scene.CreateObject("anim");
    scene.CreateObject("child", o);
    auto* anim = o->AddComponent<Animation>();
    anim->clips = {MakeClip("once", false), MakeClip("pulse", true)};
    EXPECT_FALSE(anim->IsPlaying());
    // An unknown name is refused with false, and nothing starts playing.
    EXPECT_FALSE(anim->Play("missing"));
    EXPECT_FALSE(anim->IsPlaying());

    EXPECT_TRUE(anim->Play("once"));
    EXPECT_TRUE(anim->IsPlaying("once"));
    EXPECT_FALSE(anim->IsPlaying("pulse"));
    // 70 frames are about 1.17 s, just over the clip's length of one second.
    for (int i = 0; i < 70; ++i) scene.RunFrame(1.0 / 60);
    EXPECT_FALSE(anim->IsPlaying()) << "a one-shot clip ends";

    EXPECT_TRUE(anim->Play("pulse"));
    // 200 frames are about 3.3 s, so the clip has started over three times.
    for (int i = 0; i < 200; ++i) scene.RunFrame(1.0 / 60);
    EXPECT_TRUE(anim->IsPlaying("pulse")) << "a looping clip goes on";
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());

    // Scaled time stops the clip at time scale 0; unscaled time does not.
    scene.GetTime().SetTimeScale(0);
    // Play itself still works while time stands still, but the clip makes no progress during these
    // 70 frames.
    anim->Play("once");
    for (int i = 0; i < 70; ++i) scene.RunFrame(1.0 / 60);
    EXPECT_TRUE(anim->IsPlaying());
    // The switch is made while the clip plays. It is still at its start, so another 70 frames are
    // enough to end it.
    anim->unscaledTime = true;
    for (int i = 0; i < 70; ++i) scene.RunFrame(1.0 / 60);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST(Animations, PlayAutomaticallyOnEnable) {
    Scene scene;
    SceneObject* o = scene.CreateObject("anim");
    // The object is off before the component is added, so enabling waits until the clips and the
    // flag are set. On an active object it would happen inside AddComponent, too early for both.
    o->SetActive(false);
    scene.CreateObject("child", o);
    auto* anim = o->AddComponent<Animation>();
    anim->clips = {MakeClip("intro", false)};
    anim->playAutomatically = true;
    EXPECT_FALSE(anim->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("intro"));
}

TEST(RenderClasses, DescribeThemselvesByName) {
    EXPECT_EQ(MeshRenderer::StaticClass().name, "MeshRenderer");
    // IsA also accepts the name of a base class, not just the class's own.
    EXPECT_TRUE(ParticleSystem::StaticClass().IsA("Component"));
    // Play can be called by name with text arguments only if it is described as an operation,
    // which this guards.
    EXPECT_NE(Animation::StaticClass().FindOperation("Play"), nullptr);
    Scene scene;
    auto* anim = scene.CreateObject("a")->AddComponent<Animation>();
    EXPECT_EQ(scene.FindComponentOfClass("Animation"), anim);
}

}  // namespace
