// The look of each location in a run built from the game's content: the
// sky and haze follow the location, the haze hides every new segment
// until it is well inside it, the backdrop stays on the horizon, and the
// pooled segments share their meshes and materials so the road stays
// cheap to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "app/GraphicsQuality.h"
#include "content/location_looks.h"
#include "content/road_gates.h"
#include "content/road_kit.h"
#include "content_run.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "run/Segment.h"
#include "run/LocationLook.h"

using runtest::RunWorld;
using runtest::WithContent;

namespace {

// A new segment is laid once the camera is a segment length past the last
// lay: its near edge is then four segment lengths (128) ahead of the
// camera, less the camera's movement in that frame (a fast car with nitro
// covers under two units a frame).
constexpr float kNearestNewSegment = 128 - 2;

std::vector<engine::MeshRenderer*> SegmentRenderers(const Game& game) {
    std::vector<engine::MeshRenderer*> all;
    for (engine::SceneObject* o : game.poolSegments) o->GetComponentsInChildren(all, true);
    return all;
}

TEST(LocationLookInARun, SkyHazeAndSunFollowTheLocation) {
    std::set<std::uint32_t> horizons;
    for (int location = 0; location < kLocationCount; ++location) {
        SCOPED_TRACE(location);
        RunWorld world(WithContent());
        Game& game = world.Start({.location = location});
        const LocationStyle& style = LocationStyles()[static_cast<std::size_t>(location)];
        const engine::RenderSettings& settings = world.GetScene().GetRenderSettings();
        EXPECT_TRUE(settings.fog);
        EXPECT_EQ(settings.fogColor, style.sky.horizon);
        EXPECT_EQ(game.gameCamera->backgroundColor, style.sky.horizon) << "the haze melts into the clear colour";
        // Every segment piece appears from inside full haze, never popping in.
        EXPECT_LE(settings.fogEnd, kNearestNewSegment);
        EXPECT_LT(settings.fogStart, settings.fogEnd);
        for (const engine::MeshRenderer* r : SegmentRenderers(game)) {
            ASSERT_NE(r->SharedMaterial(), nullptr) << r->Object().Name();
            EXPECT_TRUE(r->SharedMaterial()->receivesFog) << r->Object().Name();
        }
        // The ambient light stays the run controller's.
        EXPECT_FLOAT_EQ(settings.ambientIntensity, 2.2f);
        auto* sun = world.GetScene().FindComponent<engine::DirectionalLight>();
        ASSERT_NE(sun, nullptr);
        EXPECT_EQ(sun->color, style.sky.sunColor);
        EXPECT_FLOAT_EQ(sun->intensity, style.sky.sunIntensity);
        const auto c = style.sky.horizon;
        horizons.insert(static_cast<std::uint32_t>(c.r * 255) << 16 | static_cast<std::uint32_t>(c.g * 255) << 8 |
                        static_cast<std::uint32_t>(c.b * 255));
        // Only this location's backdrop and road behind the start are built.
        auto* look = world.GetScene().FindComponent<LocationLook>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->Location(), location);
        ASSERT_NE(look->Backdrop(), nullptr);
        EXPECT_EQ(look->Backdrop()->Name(), look->backdrops[static_cast<std::size_t>(location)].name + "(Clone)");
        ASSERT_NE(look->LeadIn(), nullptr);
        EXPECT_EQ(look->LeadIn()->Name(), look->leadIns[static_cast<std::size_t>(location)].name + "(Clone)");
        // The camera starts behind the car and sees this stretch before the first segment.
        EXPECT_FLOAT_EQ(look->LeadIn()->GetTransform().Position().z, -32.0f);
        EXPECT_LT(game.cameraTransform->Position().z, 0.0f);
    }
    EXPECT_EQ(horizons.size(), static_cast<std::size_t>(kLocationCount)) << "every location has its own sky";
}

TEST(LocationLookInARun, TheBackdropKeepsToTheCameraAlongTheRoad) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    runtest::HoldPlayerAt(game, 500);
    world.Frames(3);
    auto* look = world.GetScene().FindComponent<LocationLook>();
    ASSERT_NE(look, nullptr);
    const engine::Vec3 eye = game.cameraTransform->Position();
    const engine::Vec3 at = look->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.z, eye.z);
    EXPECT_FLOAT_EQ(at.x, eye.x);
    // Drawn shrunk toward the eye, every corner of the backdrop lies in the
    // direction the full-size one standing on the ground would show it, so
    // the horizons of the road and of the backdrop agree.
    const float scale = look->BackdropScale();
    ASSERT_LT(scale, 1.0f);
    const engine::Vec3 ground{eye.x, 0, eye.z};
    for (const engine::MeshRenderer* r : look->Backdrop()->GetComponentsInChildren<engine::MeshRenderer>()) {
        SCOPED_TRACE(r->Object().Name());
        const engine::Mat4& toWorld = r->GetTransform().LocalToWorld();
        for (const engine::Vec3 corner : {r->mesh->BoundsMin(), r->mesh->BoundsMax()}) {
            const engine::Vec4 w = toWorld * engine::Vec4{corner.x, corner.y, corner.z, 1};
            const engine::Vec3 drawn{w.x, w.y, w.z};
            const engine::Vec3 full = ground + (drawn - at) * (1 / scale);
            const engine::Vec3 a = (drawn - eye).Normalized(), b = (full - eye).Normalized();
            EXPECT_NEAR(a.Dot(b), 1.0f, 1e-6f);
        }
    }
}

// How far each graphics level sees: the haze at the location's distances
// at HIGH and nearer at the cheap levels; the backdrop stands wholly past
// the haze's end and inside the camera's far plane, which lies only a few
// metres behind it (nothing fully hazed is drawn); new traffic still
// appears inside the far plane and from deep in the haze; the city's
// skyline leaves its lit windows out at the cheap levels.
TEST(LocationLookInARun, EachLevelSeesAsFarAsItsHaze) {
    const struct {
        QualityMode quality;
        float hazeScale;
    } levels[] = {{QualityMode::HIGH, 1.0f}, {QualityMode::LOW, kLowHazeScale}, {QualityMode::LOW_NO_CUBE, kLowHazeScale}};
    for (const auto& level : levels) {
        for (int location = 0; location < kLocationCount; ++location) {
            SCOPED_TRACE(testing::Message() << "quality " << static_cast<int>(level.quality) << ", location " << location);
            RunWorld world(WithContent());
            world.Manager().quality = level.quality;
            Game& game = world.Start({.location = location});
            world.Frames(2);
            const LocationSky& sky = LocationStyles()[static_cast<std::size_t>(location)].sky;
            const engine::RenderSettings& settings = world.GetScene().GetRenderSettings();
            EXPECT_FLOAT_EQ(settings.fogStart, sky.fogStart * level.hazeScale);
            EXPECT_FLOAT_EQ(settings.fogEnd, sky.fogEnd * level.hazeScale);
            const engine::Camera& camera = *game.gameCamera;
            EXPECT_GT(camera.farClip, settings.fogEnd);
            EXPECT_LT(camera.farClip, settings.fogEnd + 20) << "fully hazed things are left out";
            const engine::Transform& eye = camera.GetTransform();
            auto* look = world.GetScene().FindComponent<LocationLook>();
            ASSERT_NE(look, nullptr);
            // Nearest along the road, farthest along the view axis.
            float nearest = 1e9f, farthest = 0;
            for (const engine::MeshRenderer* r : look->Backdrop()->GetComponentsInChildren<engine::MeshRenderer>()) {
                if (r->mesh->indices.empty()) continue;
                const engine::Mat4& toWorld = r->GetTransform().LocalToWorld();
                const engine::Vec3 lo = r->mesh->BoundsMin(), hi = r->mesh->BoundsMax();
                for (int c = 0; c < 8; ++c) {
                    const engine::Vec3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
                    const engine::Vec4 w = toWorld * engine::Vec4{corner.x, corner.y, corner.z, 1};
                    nearest = std::min(nearest, w.z - eye.Position().z);
                    farthest = std::max(farthest, (engine::Vec3{w.x, w.y, w.z} - eye.Position()).Dot(eye.Forward()));
                }
            }
            EXPECT_GT(nearest, settings.fogEnd) << "the backdrop hides nothing the haze still shows";
            EXPECT_LT(farthest, camera.farClip) << "no part of the backdrop is cut off";
            // The city's skyline shows its lit windows at HIGH only.
            bool windows = false;
            for (const engine::MeshRenderer* r : look->Backdrop()->GetComponentsInChildren<engine::MeshRenderer>())
                windows = windows || (r->Object().Name() == "Windows" && !r->mesh->indices.empty());
            EXPECT_EQ(windows, location == 3 && level.quality == QualityMode::HIGH);
            // Traffic appears three segment lengths ahead of the camera.
            const float spawnAhead = 3 * game.segmentLength;
            EXPECT_LT(spawnAhead, camera.farClip);
            EXPECT_GT((spawnAhead - settings.fogStart) / (settings.fogEnd - settings.fogStart), 0.65f);
        }
    }
}

TEST(LocationLookInARun, ALocationOutsideTheTableShowsTheFirstLook) {
    engine::Scene scene;
    scene.GetLog().SetEcho(false);
    engine::Template t{"sky", [](engine::SceneObject& root) {
                           auto* look = root.AddComponent<LocationLook>();
                           LocationSky sky;
                           sky.horizon = engine::Color(0.2f, 0.3f, 0.4f);
                           look->looks.push_back(sky);
                       }};
    // No application manager: the location reads as 0.
    auto* look = scene.Instantiate(t)->GetComponent<LocationLook>();
    EXPECT_EQ(look->Location(), 0);
    EXPECT_EQ(scene.GetRenderSettings().fogColor, engine::Color(0.2f, 0.3f, 0.4f));
}

// Down the road the roadside is drawn from coarse stand-ins: the same
// outline (bounds within a few per cent of the full mesh's, so nothing grows
// or shrinks when it switches) with fewer triangles; plants, rocks and rails
// of every location have one.
TEST(RoadBudget, FarRoadsideStandInsKeepTheOutlineWithFewerTriangles) {
    for (int location = 0; location < kLocationCount; ++location) {
        SCOPED_TRACE(location);
        RunWorld world(WithContent());
        Game& game = world.Start({.location = location});
        std::set<std::string> withStandIn;
        std::set<const engine::Mesh*> checked;
        for (const engine::MeshRenderer* r : SegmentRenderers(game)) {
            if (!r->farMesh || !checked.insert(r->mesh.get()).second) continue;
            const std::string& name = r->mesh->name;
            SCOPED_TRACE(name);
            withStandIn.insert(r->Object().Name());
            EXPECT_EQ(r->farMesh->name, name + "_far");
            EXPECT_GT(r->farPixelsPerUnit, 0);
            EXPECT_LT(r->farMesh->indices.size(), r->mesh->indices.size());
            const engine::Vec3 size = r->mesh->BoundsMax() - r->mesh->BoundsMin();
            const engine::Vec3 dLo = r->farMesh->BoundsMin() - r->mesh->BoundsMin();
            const engine::Vec3 dHi = r->farMesh->BoundsMax() - r->mesh->BoundsMax();
            const float tolerance = 0.12f * std::max({size.x, size.y, size.z});
            for (float d : {dLo.x, dLo.y, dLo.z, dHi.x, dHi.y, dHi.z}) EXPECT_LE(std::abs(d), tolerance);
        }
        EXPECT_TRUE(withStandIn.count("Rails"));
        EXPECT_TRUE(withStandIn.count("Rock"));
        EXPECT_TRUE(withStandIn.count(location == 0 ? "Pine" : location == 2 ? "Saguaro" : "Tree"));
    }
}

// The cheap levels switch the roadside to its stand-ins nearer, and the
// run's camera then draws the stand-in exactly beyond the switch distance.
TEST(RoadBudget, EachLevelSwitchesTheRoadsideToItsStandInsAtItsOwnDistance) {
    const struct {
        QualityMode quality;
        float farScale;
    } levels[] = {{QualityMode::HIGH, 1.0f}, {QualityMode::LOW, kLowSceneryFarScale},
                  {QualityMode::LOW_NO_CUBE, kLowSceneryFarScale}};
    for (const auto& level : levels) {
        SCOPED_TRACE(static_cast<int>(level.quality));
        RunWorld world(WithContent());
        world.Manager().quality = level.quality;
        Game& game = world.Start();
        world.Frames(2);
        for (const engine::MeshRenderer* r : SegmentRenderers(game)) {
            if (!r->farMesh) continue;
            const float authored = r->Object().Name() == "Rails" ? road_kit::kRailsFarPixelsPerUnit
                                                                 : road_kit::kSceneryFarPixelsPerUnit;
            EXPECT_FLOAT_EQ(r->farPixelsPerUnit, authored * level.farScale) << r->Object().Name();
        }
        engine::RenderQueue queue;
        queue.Build(world.GetScene());
        int nearItems = 0, farItems = 0;
        for (const engine::CameraPass& pass : queue.Passes()) {
            if (pass.camera != game.gameCamera) continue;
            const float focal = static_cast<float>(pass.drawSize.height) /
                                (2 * std::tan(pass.camera->VerticalFieldOfView() * 0.5f * engine::kDegToRad));
            for (std::uint32_t i = pass.firstItem; i < pass.firstItem + pass.itemCount; ++i) {
                const engine::DrawItem& item = queue.Items()[i];
                if (item.kind != engine::DrawItemKind::Mesh) continue;
                const auto* r = static_cast<const engine::MeshRenderer*>(item.source);
                if (!r->farMesh || !r->Object().GetComponentInParent<Segment>()) continue;
                const bool far = item.mesh == r->farMesh.get();
                ++(far ? farItems : nearItems);
                EXPECT_EQ(far, item.depth * r->farPixelsPerUnit > focal) << r->Object().Name() << " at " << item.depth;
            }
        }
        EXPECT_GT(nearItems, 0);
        EXPECT_GT(farItems, 0);
    }
}

TEST(RoadBudget, PooledSegmentsShareTheirMeshesAndMaterials) {
    for (int location = 0; location < kLocationCount; ++location) {
        SCOPED_TRACE(location);
        RunWorld world(WithContent());
        Game& game = world.Start({.location = location});
        std::set<const engine::Mesh*> meshes;
        std::set<const engine::Material*> materials;
        std::size_t renderers = 0;
        for (const engine::MeshRenderer* r : SegmentRenderers(game)) {
            ASSERT_NE(r->mesh, nullptr) << r->Object().Name();
            meshes.insert(r->mesh.get());
            materials.insert(r->SharedMaterial().get());
            ++renderers;
        }
        // Ten segments of the same template: each mesh is there once for all
        // ten, and only the verge patches (one texture picked each) own a material.
        const std::size_t perSegment = renderers / game.poolSegments.size();
        EXPECT_LT(meshes.size(), perSegment) << "a mesh built per instance would be drawn on its own";
        std::size_t patches = 0;
        for (const engine::MeshRenderer* r : SegmentRenderers(game)) patches += r->OwnsMaterial() ? 1 : 0;
        EXPECT_LE(materials.size(), 12 + patches);
    }
}

TEST(PoliceRoadBlock, ClosesEveryLaneOnTheBarrierLayer) {
    engine::Scene scene;
    scene.GetLog().SetEcho(false);
    engine::SceneObject* block = scene.Instantiate(PoliceRoadBlockTemplate());
    const int layer = scene.LayerFromName("barrier");
    ASSERT_GE(layer, 0);
    EXPECT_EQ(block->Layer(), layer);
    std::vector<engine::BoxCollider*> boxes;
    block->GetComponentsInChildren(boxes);
    ASSERT_FALSE(boxes.empty());
    for (float laneX : Wehicle::kLaneX) {
        SCOPED_TRACE(laneX);
        bool closed = false;
        for (const engine::BoxCollider* box : boxes) {
            EXPECT_EQ(box->Object().Layer(), layer) << "the overtake trigger knows the block by its layer";
            EXPECT_FALSE(box->isTrigger);
            // The world footprint of the collider across x at road height.
            const engine::Vec3 c = box->Object().GetTransform().TransformPoint(box->center);
            const engine::Vec3 half = box->size * 0.5f;
            const float reach = std::max(half.x, half.z);  // turned cars: their length lies across
            closed |= std::abs(c.x - laneX) <= reach && c.y - box->size.y / 2 <= 0;
        }
        EXPECT_TRUE(closed);
    }
    const RunTemplates run = DefaultRunTemplates();
    EXPECT_TRUE(static_cast<bool>(run.policeBarrier)) << "the tutorial road block is authored: " << run.policeBarrier.name << " barrier " << run.barrier.name;
}

}  // namespace
