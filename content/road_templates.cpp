// Road segment templates: the five-lane road with its shoulders and rails,
// the verge, and the roadside scenery of each location, with the
// decoration components that make the pooled segments differ.
//
// Every mesh and material is built once per location and shared by the
// ten pooled segments, so the renderer draws each kind of tree, house or
// rail as one instanced batch.
#include "content/road_templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/low_poly.h"
#include "content/roadside_shapes.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "ui/Rotate.h"
#include "run/ActivateRandomChild.h"
#include "run/DecorHandler.h"
#include "run/DisableOnStart.h"
#include "run/RandomDecor.h"
#include "run/RandomTexture.h"
#include "run/Segment.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using lowpoly::MeshBuilder;
using roadside::Shade;
using MeshPtr = std::shared_ptr<engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

namespace names = road_names;

constexpr float kSegmentLength = 32;
constexpr float kRoadHalfWidth = 6.5f;   // asphalt: lane edges at ±6.25 and a little margin
constexpr float kEdgeLineX = 6.1f;
constexpr float kShoulderEnd = 8.0f;     // shoulder from the asphalt to here
constexpr float kVergeEnd = 96.0f;       // the verge reaches past the haze at the view's edges
constexpr float kLineWidth = 0.16f;
constexpr float kEdgeLineWidth = 0.22f;
constexpr float kDashLength = 3.0f;
constexpr float kDashPeriod = 8.0f;
constexpr float kRailX = 7.35f;
// The river crosses the segment here; the crossing road here.
constexpr float kRiverZ0 = 10, kRiverZ1 = 22;
constexpr float kBridgeZ0 = 7.5f, kBridgeZ1 = 24.5f;
constexpr float kCrossZ0 = 12, kCrossZ1 = 20;
// Open stretches among the layouts (beside one river and one crossing).
constexpr int kOpenLayouts = 4;

// Ground heights: the asphalt at 0, everything flat sits a little apart so
// no two surfaces fight for the same pixels.
constexpr float kMarkingY = 0.012f;
constexpr float kShoulderY = -0.004f;
constexpr float kVergeY = -0.012f;
constexpr float kPatchY = -0.006f;
constexpr float kSideRoadY = 0.004f;
constexpr float kWaterY = 0.03f;
constexpr float kBankY = 0.02f;

constexpr Color C(int r, int g, int b) { return Color::FromBytes(r, g, b); }
constexpr Color kConcrete = C(150, 148, 142);
constexpr Color kRailSteel = C(160, 166, 172);
constexpr Color kPostDark = C(70, 72, 78);
constexpr Color kWindowDark = C(40, 52, 70);
constexpr Color kSnow = C(210, 216, 226);
constexpr Color kSignGreen = C(20, 100, 60);
constexpr Color kSignBlue = C(30, 70, 150);
constexpr Color kHay = C(190, 150, 70);

// ---- Shared pieces of one location ----

struct Kit {
    const LocationStyle* style = nullptr;
    // Road.
    MeshPtr roadLeft, roadRight, markings, shoulderLeft, shoulderRight, verge[2];
    MeshPtr railFull, railRiver, railCrossing, bridge, lamps, lampLenses, lampHalos;
    MeshPtr river[2], sideRoad[2], roadCrossing[2], gantry, gantryGlow;
    // Scenery by kind, filled per location.
    std::vector<MeshPtr> trees;   // tall roadside plants
    std::vector<MeshPtr> bushes;  // low plants
    MeshPtr rock, patch, house, houseWindows, barn, silo, fence, hay, mound, bigMound, cabin, woodpile,
        mesa, spire, adobe, waterTower, cabinWindows, windmill, windmillSails, cactusSmall, tower[3], towerWindows[3], warehouse, hedge, bench, billboard,
        sign, reeds, corner, cornerWindows, chimney;
    // Materials.
    MaterialPtr asphalt, marking, shoulder, ground, patchMaterial, decor, water, glow, lit;
    std::vector<std::shared_ptr<const engine::Texture>> patchTextures;
};

MaterialPtr Lit(Color color, std::shared_ptr<const engine::Texture> texture = nullptr) {
    return lowpoly::MakeMaterial(engine::ShaderRole::StandardLit, color, std::move(texture));
}

SceneObject* Piece(SceneObject& parent, std::string_view name, const MeshPtr& mesh, const MaterialPtr& material,
                   Vec3 at = {}, float yaw = 0, float scale = 1) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    engine::Transform& t = o->GetTransform();
    t.SetLocalPosition(at);
    if (yaw != 0) t.SetLocalEulerAngles({0, yaw, 0});
    if (scale != 1) t.SetLocalScale({scale, scale, scale});
    if (mesh) {
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
    }
    return o;
}

SceneObject* Group(SceneObject& parent, std::string_view name, Vec3 at = {}) {
    return Piece(parent, name, nullptr, nullptr, at);
}

// A decoration that stays with `chance` percent.
SceneObject* Decor(SceneObject& handler, std::string_view name, const MeshPtr& mesh, const MaterialPtr& material,
                   Vec3 at, int chance, float yaw = 0, float scale = 1) {
    SceneObject* o = Piece(handler, name, mesh, material, at, yaw, scale);
    o->AddComponent<RandomDecor>()->spawnChance = chance;
    return o;
}

SceneObject* DecorGroup(SceneObject& parent, std::string_view name) {
    SceneObject* g = Group(parent, name);
    g->AddComponent<DecorHandler>();
    return g;
}

// A group that shows exactly one of its children.
SceneObject* OneOf(SceneObject& parent, std::string_view name) {
    SceneObject* g = Group(parent, name);
    g->AddComponent<ActivateRandomChild>();
    return g;
}

// ---- Road meshes ----

MeshPtr Strip(float x0, float x1, float y, const char* name, float z0 = 0, float z1 = kSegmentLength) {
    MeshBuilder b;
    roadside::AddTiledGround(b, x0, z0, x1, z1, y, 8);
    return b.Build(name);
}

MeshPtr Markings() {
    MeshBuilder b;
    // Dashed lines between the lanes.
    for (float x : {-3.75f, -1.25f, 1.25f, 3.75f})
        for (float z = 1; z < kSegmentLength; z += kDashPeriod)
            b.AddGroundQuad(x - kLineWidth / 2, z, x + kLineWidth / 2, z + kDashLength, kMarkingY);
    // Solid lines at both edges.
    for (float x : {-kEdgeLineX, kEdgeLineX})
        b.AddGroundQuad(x - kEdgeLineWidth / 2, 0, x + kEdgeLineWidth / 2, kSegmentLength, kMarkingY);
    return b.Build("markings");
}

// Guard rails on posts at ±kRailX along the given stretches of z, both
// sides in one mesh.
MeshPtr GuardRails(std::initializer_list<Vec2> stretches, const char* name) {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        for (const Vec2 s : stretches) {
            const float x = side * kRailX;
            const float length = s.y - s.x;
            // The beam: a pale steel band with a darker lower lip.
            b.AddBox({x, 0.68f, (s.x + s.y) / 2}, {0.07f, 0.26f, length}, kRailSteel);
            b.AddBox({x + side * 0.02f, 0.52f, (s.x + s.y) / 2}, {0.06f, 0.06f, length}, Shade(kRailSteel, 0.7f));
            for (float z = s.x + 0.3f; z < s.y; z += 4)
                b.AddBox({x + side * 0.12f, 0.4f, z}, {0.12f, 0.8f, 0.12f}, kPostDark);
            // Reflectors on the posts face the traffic.
            for (float z = s.x + 2.3f; z < s.y; z += 8)
                b.AddBox({x - side * 0.045f, 0.72f, z}, {0.02f, 0.08f, 0.08f}, side < 0 ? C(255, 200, 60) : C(230, 60, 40));
        }
    }
    return b.Build(name);
}

// Street lamps along both sides: a pole, an arm over the road and the lamp head.
MeshPtr LampRows(const char* name) {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f}) {
        for (float z : {4.0f, 20.0f}) {
            const float x = side * 8.2f;
            b.AddBox({x, 3.5f, z}, {0.18f, 7, 0.18f}, kPostDark);
            b.AddBox({x - side * 1.1f, 6.95f, z}, {2.2f, 0.1f, 0.12f}, kPostDark);
            b.AddBox({x - side * 2.1f, 6.88f, z}, {0.6f, 0.1f, 0.26f}, C(36, 36, 40));
        }
    }
    return b.Build(name);
}

MeshPtr LampLenses(const char* name, Color lamp) {
    MeshBuilder b;
    for (float side : {-1.0f, 1.0f})
        for (float z : {4.0f, 20.0f}) b.AddBox({side * (8.2f - 2.1f), 6.8f, z}, {0.5f, 0.04f, 0.22f}, lamp);
    return b.Build(name);
}

// The soft light around each lamp head.
MeshPtr LampHalos(const char* name, Color lamp) {
    std::vector<roadside::GlowSpot> spots;
    for (float side : {-1.0f, 1.0f})
        for (float z : {4.0f, 20.0f}) spots.push_back({{side * (8.2f - 2.1f), 6.6f, z - 0.3f}, 2.6f, Shade(lamp, 0.55f)});
    return roadside::BuildGlowQuads(name, spots);
}

// The bridge: a low concrete parapet with a rail along both road edges, its
// ends flared into the banks.
MeshPtr Bridge(const LocationStyle& s) {
    MeshBuilder b;
    const float length = kBridgeZ1 - kBridgeZ0, mid = (kBridgeZ0 + kBridgeZ1) / 2;
    const Color wall = s.kind == LocationKind::Canyon ? C(150, 108, 80) : Shade(kConcrete, 0.78f);
    for (float side : {-1.0f, 1.0f}) {
        b.AddBox({side * 6.95f, 0.45f, mid}, {0.45f, 0.9f, length}, wall);
        b.AddBox({side * 6.95f, 0.93f, mid}, {0.55f, 0.08f, length + 0.1f}, Shade(wall, 1.1f));
        b.AddBox({side * 7.5f, -0.2f, mid}, {0.8f, 0.5f, length}, Shade(wall, 0.7f));  // deck edge over the water
        for (float z = kBridgeZ0 + 1; z < kBridgeZ1; z += 2)
            b.AddBox({side * 6.95f, 1.25f, z}, {0.08f, 0.6f, 0.08f}, kRailSteel);
        b.AddBox({side * 6.95f, 1.55f, mid}, {0.1f, 0.08f, length}, kRailSteel);
        // End posts where the rail meets the parapet.
        for (float z : {kBridgeZ0, kBridgeZ1}) b.AddBox({side * 6.95f, 0.75f, z}, {0.6f, 1.5f, 0.6f}, Shade(wall, 0.9f));
    }
    return b.Build("bridge");
}

// One side of the river: the water from the bridge out to the verge's end,
// with banks along both edges. A canyon's river is a dry, stony bed; a
// snowy one is frozen.
MeshPtr River(float side, const LocationStyle& s) {
    MeshBuilder b;
    const float inner = side * 7.2f, outer = side * kVergeEnd;
    const float x0 = std::min(inner, outer), x1 = std::max(inner, outer);
    const Color bank = s.bank;
    const Color water = s.kind == LocationKind::Canyon ? Shade(s.bank, 0.85f) : Color::White();
    roadside::AddTiledGround(b, x0, kRiverZ0 - 1.4f, x1, kRiverZ0, kBankY, 8, bank);
    roadside::AddTiledGround(b, x0, kRiverZ1, x1, kRiverZ1 + 1.4f, kBankY, 8, bank);
    roadside::AddTiledGround(b, x0, kRiverZ0, x1, kRiverZ1, kWaterY, 8, water);
    // The shade under the bridge.
    const float sx0 = side < 0 ? -9.5f : 7.2f, sx1 = side < 0 ? -7.2f : 9.5f;
    b.AddGroundQuad(sx0, kRiverZ0, sx1, kRiverZ1, kWaterY + 0.002f, Shade(water, 0.55f));
    if (s.kind == LocationKind::City) {
        // A canal between stone walls.
        for (float z : {kRiverZ0 - 0.2f, kRiverZ1 + 0.2f})
            b.AddBox({(x0 + x1) / 2, 0.2f, z}, {x1 - x0, 0.4f, 0.4f}, C(120, 114, 110));
    }
    if (s.kind == LocationKind::Canyon) {
        // Pebbles on the dry bed.
        for (int i = 0; i < 14; ++i) {
            const float x = side * (10 + static_cast<float>((i * 37) % 60));
            const float z = kRiverZ0 + 1 + static_cast<float>((i * 53) % 10);
            roadside::AddBlob(b, {x, 0.05f, z}, {0.5f, 0.3f, 0.4f}, 5, 2, s.rock, static_cast<unsigned>(i), true);
        }
    }
    return b.Build(side < 0 ? "river_left" : "river_right");
}

// One side of the crossing road: two lanes of asphalt out to the verge's end
// with edge and centre lines.
MeshPtr SideRoad(float side) {
    MeshBuilder b;
    const float inner = side * kShoulderEnd, outer = side * kVergeEnd;
    const float x0 = std::min(inner, outer), x1 = std::max(inner, outer);
    roadside::AddTiledGround(b, x0, kCrossZ0, x1, kCrossZ1, kSideRoadY, 8);
    return b.Build(side < 0 ? "side_road_left" : "side_road_right");
}

// Where the crossing road meets the highway: asphalt over the shoulder, the
// side road's lines and its stop line.
MeshPtr RoadCrossing(float side) {
    MeshBuilder b;
    const float inner = side * kRoadHalfWidth, outer = side * kShoulderEnd;
    b.AddGroundQuad(std::min(inner, outer), kCrossZ0, std::max(inner, outer), kCrossZ1, kSideRoadY);
    const float mid = (kCrossZ0 + kCrossZ1) / 2;
    for (float x = 10; x < kVergeEnd; x += 5) {
        const float a = side * x, c = side * (x + 2.5f);
        b.AddGroundQuad(std::min(a, c), mid - 0.07f, std::max(a, c), mid + 0.07f, kMarkingY);
    }
    for (float z : {kCrossZ0 + 0.3f, kCrossZ1 - 0.3f}) {
        const float a = side * 8.5f, c = side * kVergeEnd;
        b.AddGroundQuad(std::min(a, c), z - 0.07f, std::max(a, c), z + 0.07f, kMarkingY);
    }
    // The stop line of the side road, across its lane that meets the highway.
    const float a = side * 8.3f, c = side * 8.7f;
    b.AddGroundQuad(std::min(a, c), side < 0 ? kCrossZ0 + 0.4f : mid, std::max(a, c), side < 0 ? mid : kCrossZ1 - 0.4f,
                    kMarkingY);
    return b.Build(side < 0 ? "road_crossing_left" : "road_crossing_right");
}

// A sign gantry across the road with two boards.
MeshPtr Gantry(const LocationStyle& s) {
    MeshBuilder b;
    for (float x : {-8.4f, 8.4f}) b.AddBox({x, 3.6f, 0}, {0.35f, 7.2f, 0.35f}, kPostDark);
    b.AddBox({0, 7.0f, 0}, {17.2f, 0.25f, 0.25f}, kPostDark);
    b.AddBox({0, 6.4f, 0.3f}, {17.2f, 0.15f, 0.15f}, kPostDark);
    const Color board = s.kind == LocationKind::City || s.kind == LocationKind::Snow ? kSignBlue : kSignGreen;
    for (float x : {-3.6f, 3.6f}) {
        b.AddBox({x, 6.6f, -0.05f}, {5.6f, 1.9f, 0.12f}, board);
        b.AddBox({x, 6.6f, -0.12f}, {5.3f, 1.65f, 0.02f}, Shade(board, 1.15f));
    }
    return b.Build("gantry");
}

// The white lettering and arrows of the gantry boards: lit, so they read in
// any light.
MeshPtr GantryGlow() {
    MeshBuilder b;
    const Color white = C(235, 240, 240);
    for (float x : {-3.6f, 3.6f}) {
        for (int row = 0; row < 2; ++row)
            roadside::AddQuadFacingCamera(b, {x - 0.4f, 6.95f - row * 0.55f, -0.14f}, 3.2f - row * 1.1f, 0.22f, white);
        // An arrow pointing down at the lanes.
        roadside::AddQuadFacingCamera(b, {x + 1.9f, 6.75f, -0.14f}, 0.14f, 0.8f, white);
        const Vec3 head[3] = {{x + 1.6f, 6.4f, -0.14f}, {x + 2.2f, 6.4f, -0.14f}, {x + 1.9f, 6.05f, -0.14f}};
        b.AddPolygon(head, {0, 0, -1}, white);
    }
    return b.Build("gantry_text");
}

// ---- Scenery meshes ----

MeshPtr RoundTree(const LocationStyle& s, float height, unsigned seed) {
    MeshBuilder b;
    b.AddBox({0, height * 0.3f, 0}, {0.32f, height * 0.6f, 0.32f}, s.trunk);
    roadside::AddBlob(b, {0, height * 0.68f, 0}, {height * 0.36f, height * 0.3f, height * 0.36f}, 7, 4, s.foliage, seed);
    roadside::AddBlob(b, {height * 0.12f, height * 0.9f, -height * 0.06f}, {height * 0.22f, height * 0.2f, height * 0.22f},
                      6, 3, Shade(s.foliage, 1.12f), seed + 1);
    return b.Build("round_tree_" + std::to_string(seed));
}

MeshPtr Pine(const LocationStyle& s, float height, bool snowy, unsigned seed) {
    MeshBuilder b;
    b.AddBox({0, height * 0.12f, 0}, {0.3f, height * 0.24f, 0.3f}, s.trunk);
    constexpr int kTiers = 3;
    for (int i = 0; i < kTiers; ++i) {
        const float base = height * (0.18f + 0.24f * i);
        const float radius = height * (0.3f - 0.07f * i);
        const Color green = Shade(s.foliageDark, 1.0f + 0.08f * i);
        roadside::AddCone(b, {0, base, 0}, radius, height * 0.42f, 7, green);
        if (snowy) roadside::AddCone(b, {0, base + height * 0.2f, 0}, radius * 0.55f, height * 0.24f, 7, kSnow);
    }
    (void)seed;
    return b.Build(std::string(snowy ? "snow_pine_" : "pine_") + std::to_string(static_cast<int>(height)));
}

MeshPtr Bush(Color color, float size, unsigned seed) {
    MeshBuilder b;
    roadside::AddBlob(b, {0, 0, 0}, {size, size * 0.7f, size * 0.85f}, 6, 3, color, seed, true);
    roadside::AddBlob(b, {size * 0.6f, 0, size * 0.3f}, {size * 0.6f, size * 0.5f, size * 0.6f}, 5, 3,
                      Shade(color, 1.1f), seed + 3, true);
    return b.Build("bush_" + std::to_string(seed));
}

MeshPtr Rock(const LocationStyle& s, bool snowCap) {
    MeshBuilder b;
    roadside::AddBlob(b, {0, 0, 0}, {1.3f, 1.0f, 1.0f}, 6, 3, s.rock, 5, true);
    roadside::AddBlob(b, {1.1f, 0, 0.5f}, {0.7f, 0.55f, 0.6f}, 5, 2, Shade(s.rock, 0.9f), 6, true);
    if (snowCap) roadside::AddBlob(b, {0, 0.72f, 0}, {1.0f, 0.3f, 0.8f}, 6, 2, kSnow, 7, true);
    return b.Build("rock");
}

MeshPtr Mound(Color color, float rx, float rz, float h, unsigned seed, const char* name) {
    MeshBuilder b;
    roadside::AddMound(b, {0, 0, 0}, rx, rz, h, color, seed);
    return b.Build(name);
}

// A farmhouse facing the road (its front at -x).
MeshPtr FarmHouse(const LocationStyle& s) {
    MeshBuilder b;
    roadside::AddGableHouse(b, {0, 0, 0}, {5, 3, 7}, 2.2f, s.wall, s.roof);
    b.AddBox({1.2f, 5.2f, 2}, {0.6f, 1.6f, 0.6f}, Shade(s.roof, 0.8f));  // chimney
    b.AddBox({-2.7f, 0.12f, 0}, {0.6f, 0.24f, 2.2f}, kConcrete);           // step
    return b.Build("farm_house");
}

MeshPtr FarmHouseWindows(const LocationStyle& s) {
    MeshBuilder b;
    roadside::AddFacadeDetails(b, {0, 0, 0}, {5, 3, 7}, s.kind == LocationKind::City ? s.lamp : kWindowDark,
                               Shade(s.roof, 0.7f), 3);
    return b.Build("farm_house_windows");
}

MeshPtr Barn(const LocationStyle& s) {
    MeshBuilder b;
    roadside::AddGableHouse(b, {0, 0, 0}, {7, 4.2f, 9}, 3.0f, s.accent, C(70, 66, 66), 0.35f);
    // White trim: the doors' cross and frame on the road side.
    const float x = -3.53f;
    const Color white = C(230, 226, 220);
    b.AddBox({x, 1.6f, 0}, {0.05f, 3.2f, 0.2f}, white);
    b.AddBox({x, 3.2f, 0}, {0.05f, 0.2f, 3.6f}, white);
    for (float z : {-1.8f, 1.8f}) b.AddBox({x, 1.6f, z}, {0.05f, 3.2f, 0.2f}, white);
    const Vec3 d1[4] = {{x, 0, -1.8f}, {x, 0.25f, -1.8f}, {x, 3.2f, -0.1f}, {x, 2.95f, -0.1f}};
    b.AddPolygon(d1, {-1, 0, 0}, white);
    const Vec3 d2[4] = {{x, 0, 1.8f}, {x, 2.95f, 0.1f}, {x, 3.2f, 0.1f}, {x, 0.25f, 1.8f}};
    b.AddPolygon(d2, {-1, 0, 0}, white);
    return b.Build("barn");
}

MeshPtr Silo() {
    MeshBuilder b;
    roadside::AddPrismY(b, {0, 0, 0}, 1.5f, 8, 10, C(126, 128, 132));
    roadside::AddCone(b, {0, 8, 0}, 1.6f, 1.4f, 10, C(150, 64, 48));
    for (float y : {2.0f, 4.0f, 6.0f}) roadside::AddPrismY(b, {0, y, 0}, 1.53f, 0.12f, 10, C(96, 98, 102));
    return b.Build("silo");
}

// A windmill: a tapered white tower with a dark cap; its sails are their own
// mesh, turning about the axis that points at the road.
MeshPtr WindmillTower(const LocationStyle& s) {
    MeshBuilder b;
    roadside::AddCone(b, {0, 0, 0}, 2.2f, 7.5f, 8, C(200, 196, 186), 1.3f);
    roadside::AddCone(b, {0, 7.5f, 0}, 1.6f, 1.8f, 8, Shade(s.roof, 0.7f));
    b.AddBox({-1.6f, 7.9f, 0}, {1.2f, 0.3f, 0.3f}, s.trunk);  // the axle
    b.AddBox({-2.25f, 0.9f, 0}, {0.05f, 1.8f, 0.9f}, Shade(s.trunk, 0.8f));  // door
    return b.Build("windmill_tower");
}

MeshPtr WindmillSails(const LocationStyle& s) {
    MeshBuilder b;
    const Color frame = Shade(s.trunk, 1.2f), cloth = C(210, 204, 190);
    for (int i = 0; i < 4; ++i) {
        const float a = engine::kPi / 2 * static_cast<float>(i);
        const float cy = std::cos(a), cz = std::sin(a);
        // Each sail a lattice bar with a cloth panel beside it, in the y-z plane.
        for (float r = 0.5f; r < 5.5f; r += 1.0f) {
            b.AddBox({0, cy * r, cz * r}, {0.12f, 0.16f + std::fabs(cz) * 0.84f, 0.16f + std::fabs(cy) * 0.84f}, frame);
            b.AddBox({0.05f, cy * r - cz * 0.55f, cz * r + cy * 0.55f},
                     {0.04f, 0.1f + std::fabs(cz) * 0.9f, 0.1f + std::fabs(cy) * 0.9f}, cloth);
        }
    }
    return b.Build("windmill_sails");
}

MeshPtr Fence(float length, Color wood) {
    MeshBuilder b;
    for (float z = 0; z <= length; z += 2.5f) b.AddBox({0, 0.5f, z}, {0.14f, 1.0f, 0.14f}, Shade(wood, 0.9f));
    for (float y : {0.45f, 0.85f}) b.AddBox({0, y, length / 2}, {0.06f, 0.12f, length}, wood);
    return b.Build("fence");
}

MeshPtr HayBale() {
    MeshBuilder b;
    b.AddDisc({0, 0.7f}, 0.7f, 8, -0.6f, 0.6f, kHay);
    return b.Build("hay_bale");
}

// A patch on the verge: a field, a flower meadow or a sand hollow; its
// texture is picked per segment.
MeshPtr Patch() {
    MeshBuilder b;
    roadside::AddTiledGround(b, -8, -6, 8, 6, kPatchY - kVergeY, 8);
    return b.Build("verge_patch");
}

MeshPtr Cabin(const LocationStyle& s) {
    MeshBuilder b;
    // Log walls: alternate bands of the same brown.
    for (int i = 0; i < 6; ++i)
        b.AddBox({0, 0.22f + 0.44f * i, 0}, {4.2f, 0.44f, 5.2f}, Shade(s.wall, i % 2 ? 0.9f : 1.0f));
    const float top = 2.64f;
    const Vec3 gable[2][3] = {{{-2.1f, top, -2.6f}, {2.1f, top, -2.6f}, {0, top + 1.8f, -2.6f}},
                              {{-2.1f, top, 2.6f}, {2.1f, top, 2.6f}, {0, top + 1.8f, 2.6f}}};
    b.AddPolygon(gable[0], {0, 0, -1}, s.wall);
    b.AddPolygon(gable[1], {0, 0, 1}, s.wall);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 roof[4] = {{side * 2.6f, top - 0.35f, -3.0f}, {0, top + 1.9f, -3.0f}, {0, top + 1.9f, 3.0f},
                              {side * 2.6f, top - 0.35f, 3.0f}};
        b.AddPolygon(roof, {side * 0.6f, 0.8f, 0}, kSnow);
        b.AddPolygon(roof, {-side * 0.6f, -0.8f, 0}, Shade(s.roof, 0.7f));
    }
    b.AddBox({1.0f, 4.2f, 1.2f}, {0.6f, 1.4f, 0.6f}, s.rock);
    return b.Build("cabin");
}

MeshPtr CabinWindows(const LocationStyle& s) {
    MeshBuilder b;
    // Warm light in the windows of a snowed-in cabin.
    for (float z : {-1.5f, 1.5f}) b.AddBox({-2.12f, 1.5f, z}, {0.04f, 0.8f, 0.8f}, s.lamp);
    b.AddBox({-2.12f, 0.9f, 0}, {0.04f, 1.8f, 0.9f}, Shade(s.roof, 0.6f));
    return b.Build("cabin_windows");
}

MeshPtr WoodPile(const LocationStyle& s) {
    MeshBuilder b;
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4 - row; ++i)
            b.AddDisc({0.4f * row + 0.8f * i - 1.2f, 0.35f + 0.6f * row}, 0.32f, 6, -0.9f, 0.9f, Shade(s.trunk, 1.2f));
    b.AddBox({0, 2.0f, 0}, {2.0f, 0.2f, 3.6f}, kSnow);
    return b.Build("wood_pile");
}

MeshPtr Mesa(const LocationStyle& s) {
    MeshBuilder b;
    // Bands of red rock, each a little narrower than the one below.
    const Color bands[] = {s.rock, Shade(s.accent, 1.0f), Shade(s.rock, 1.15f), Shade(s.rock, 0.9f)};
    float y = 0, radius = 9;
    for (int i = 0; i < 4; ++i) {
        const float h = 3.5f - 0.4f * i;
        roadside::AddCone(b, {0, y, 0}, radius, h, 8, bands[i], radius * 0.93f);
        y += h;
        radius *= 0.9f;
    }
    return b.Build("mesa");
}

MeshPtr Spire(const LocationStyle& s) {
    MeshBuilder b;
    roadside::AddCone(b, {0, 0, 0}, 2.6f, 6, 6, s.rock, 1.8f);
    roadside::AddCone(b, {0, 6, 0}, 1.8f, 5, 6, Shade(s.accent, 1.0f), 1.2f);
    roadside::AddCone(b, {0, 11, 0}, 1.4f, 1.2f, 6, Shade(s.rock, 1.1f), 0.4f);
    return b.Build("spire");
}

MeshPtr Saguaro(const LocationStyle& s, float height) {
    MeshBuilder b;
    const Color g = s.foliage;
    roadside::AddPrismY(b, {0, 0, 0}, 0.32f, height, 6, g);
    roadside::AddCone(b, {0, height, 0}, 0.32f, 0.3f, 6, Shade(g, 1.1f));
    // Two arms bent upward.
    b.AddBox({0.55f, height * 0.45f, 0}, {0.8f, 0.4f, 0.4f}, Shade(g, 0.95f));
    roadside::AddPrismY(b, {0.85f, height * 0.45f, 0}, 0.22f, height * 0.3f, 6, g);
    b.AddBox({-0.5f, height * 0.6f, 0}, {0.7f, 0.36f, 0.36f}, Shade(g, 0.95f));
    roadside::AddPrismY(b, {-0.75f, height * 0.6f, 0}, 0.2f, height * 0.22f, 6, g);
    return b.Build("saguaro_" + std::to_string(static_cast<int>(height)));
}

MeshPtr SmallCactus(const LocationStyle& s) {
    MeshBuilder b;
    roadside::AddBlob(b, {0, 0, 0}, {0.45f, 0.6f, 0.45f}, 7, 3, s.foliage, 11, true);
    roadside::AddBlob(b, {0, 0.6f, 0}, {0.12f, 0.1f, 0.12f}, 5, 2, C(230, 80, 120), 12, true);
    return b.Build("small_cactus");
}

MeshPtr Adobe(const LocationStyle& s) {
    MeshBuilder b;
    b.AddBox({0, 1.5f, 0}, {5, 3, 7}, s.wall);
    b.AddBox({0, 3.15f, 0}, {5.3f, 0.3f, 7.3f}, Shade(s.wall, 1.08f));
    // Roof beams sticking out of the front wall.
    for (float z = -2.8f; z <= 2.8f; z += 1.4f) b.AddBox({-2.7f, 2.7f, z}, {0.5f, 0.18f, 0.18f}, s.trunk);
    b.AddBox({1.2f, 3.6f, -1.5f}, {2.4f, 1.2f, 3.5f}, Shade(s.wall, 0.95f));
    b.AddBox({-2.53f, 1.0f, 0}, {0.05f, 2.0f, 1.0f}, s.trunk);
    for (float z : {-2.2f, 2.2f}) b.AddBox({-2.53f, 1.7f, z}, {0.05f, 0.8f, 0.8f}, kWindowDark);
    return b.Build("adobe");
}

MeshPtr WaterTower(const LocationStyle& s) {
    MeshBuilder b;
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) b.AddBox({x, 2.5f, z}, {0.18f, 5, 0.18f}, s.trunk);
    roadside::AddPrismY(b, {0, 5, 0}, 1.7f, 2.6f, 8, Shade(s.trunk, 1.4f));
    roadside::AddCone(b, {0, 7.6f, 0}, 1.9f, 1.0f, 8, Shade(s.roof, 1.0f));
    return b.Build("water_tower");
}

// A city building facing the road: a block with a parapet and roof boxes.
MeshPtr Tower(const LocationStyle& s, Vec3 size, Color color, int index) {
    MeshBuilder b;
    b.AddBox({0, size.y / 2, 0}, size, color);
    b.AddBox({0, size.y + 0.25f, 0}, {size.x + 0.2f, 0.5f, size.z + 0.2f}, Shade(color, 0.85f));
    b.AddBox({size.x * 0.15f, size.y + 1.0f, size.z * 0.2f}, {size.x * 0.35f, 1.5f, size.z * 0.3f}, Shade(color, 0.75f));
    // A lit shop front at street level.
    b.AddBox({-size.x / 2 - 0.3f, 3.2f, 0}, {0.8f, 0.2f, size.z * 0.9f}, s.accent);
    return b.Build("tower_" + std::to_string(index));
}

// A window pane: a quad on the building face at `x` facing -x (toward the road).
void AddPane(MeshBuilder& b, float x, float y, float z, float height, float width, Color color) {
    const Vec3 quad[4] = {{x, y - height / 2, z - width / 2}, {x, y + height / 2, z - width / 2},
                          {x, y + height / 2, z + width / 2}, {x, y - height / 2, z + width / 2}};
    b.AddPolygon(quad, {-1, 0, 0}, color);
}

// The lit windows of a building: some on, some off.
MeshPtr TowerWindows(const LocationStyle& s, Vec3 size, int index) {
    MeshBuilder b;
    const float x = -size.x / 2 - 0.03f;
    int n = index * 7;
    for (float y = 4.2f; y < size.y - 1; y += 2.4f)
        for (float z = -size.z / 2 + 1.2f; z < size.z / 2 - 0.6f; z += 2.0f, ++n) {
            const bool lit = (n * 5 + static_cast<int>(y)) % 3 != 0;
            AddPane(b, x, y, z, 1.3f, 1.1f, lit ? s.lamp : Shade(s.lamp, 0.25f));
        }
    // The shop window below the awning.
    AddPane(b, x, 1.5f, 0, 2.2f, size.z * 0.8f, Shade(s.lamp, 0.9f));
    // The side facing the oncoming traffic gets a column of windows too.
    for (float y = 4.2f; y < size.y - 1; y += 2.4f, ++n)
        if (n % 2) {
            const float z = -size.z / 2 - 0.03f, xc = -size.x / 2 + 1.2f;
            const Vec3 quad[4] = {{xc - 0.55f, y - 0.65f, z}, {xc - 0.55f, y + 0.65f, z}, {xc + 0.55f, y + 0.65f, z},
                                  {xc + 0.55f, y - 0.65f, z}};
            b.AddPolygon(quad, {0, 0, -1}, s.lamp);
        }
    return b.Build("tower_windows_" + std::to_string(index));
}

MeshPtr Warehouse(const LocationStyle& s) {
    MeshBuilder b;
    b.AddBox({0, 3, 0}, {10, 6, 16}, C(120, 120, 126));
    for (float z = -6; z <= 6; z += 4) b.AddBox({-5.05f, 2, z}, {0.05f, 4, 3}, Shade(s.accent, 0.8f));
    b.AddBox({3, 9, 5}, {1.2f, 6, 1.2f}, C(130, 90, 80));  // chimney
    return b.Build("warehouse");
}

MeshPtr Hedge(const LocationStyle& s) {
    MeshBuilder b;
    b.AddBox({0, 0.5f, 0}, {0.9f, 1.0f, 12}, s.foliageDark);
    return b.Build("hedge");
}

MeshPtr Billboard(const LocationStyle& s) {
    MeshBuilder b;
    for (float z : {-2.0f, 2.0f}) b.AddBox({0, 2.5f, z}, {0.2f, 5, 0.2f}, kPostDark);
    b.AddBox({0, 5.5f, 0}, {0.3f, 2.6f, 6.4f}, C(240, 236, 226));
    b.AddBox({-0.17f, 5.5f, -1.2f}, {0.04f, 1.8f, 3.2f}, s.accent);
    b.AddBox({-0.17f, 5.5f, 1.9f}, {0.04f, 1.2f, 1.2f}, Shade(s.accent, 0.6f));
    return b.Build("billboard");
}

// A yield sign on a post.
MeshPtr Sign() {
    MeshBuilder b;
    b.AddBox({0, 1.1f, 0}, {0.08f, 2.2f, 0.08f}, kRailSteel);
    const Vec3 red[3] = {{-0.05f, 2.5f, -0.5f}, {-0.05f, 2.5f, 0.5f}, {-0.05f, 1.65f, 0}};
    b.AddPolygon(red, {-1, 0, 0}, C(210, 40, 40));
    const Vec3 white[3] = {{-0.07f, 2.4f, -0.32f}, {-0.07f, 2.4f, 0.32f}, {-0.07f, 1.85f, 0}};
    b.AddPolygon(white, {-1, 0, 0}, C(240, 240, 240));
    return b.Build("yield_sign");
}

MeshPtr Reeds(const LocationStyle& s) {
    MeshBuilder b;
    for (int i = 0; i < 9; ++i) {
        const float z = static_cast<float>(i) * 0.7f - 3;
        const float h = 0.8f + 0.3f * static_cast<float>((i * 5) % 3);
        b.AddBox({0.3f * static_cast<float>(i % 3), h / 2, z}, {0.08f, h, 0.08f}, Shade(s.foliage, 1.1f));
    }
    return b.Build("reeds");
}

// A roadside diner / shop at the corner of the crossing.
MeshPtr Corner(const LocationStyle& s) {
    MeshBuilder b;
    b.AddBox({0, 1.7f, 0}, {6, 3.4f, 9}, s.kind == LocationKind::Snow ? Shade(s.wall, 1.2f) : C(226, 220, 206));
    b.AddBox({0, 3.55f, 0}, {6.3f, 0.3f, 9.3f}, s.accent);
    b.AddBox({-3.6f, 2.9f, 0}, {1.3f, 0.15f, 8}, s.accent);  // awning
    b.AddBox({-1, 4.6f, 0}, {0.2f, 1.8f, 4}, C(245, 245, 240)); // sign board
    b.AddBox({-1.12f, 4.6f, 0}, {0.04f, 1.2f, 3.4f}, s.accent);
    return b.Build("corner_shop");
}

MeshPtr CornerWindows(const LocationStyle& s) {
    MeshBuilder b;
    b.AddBox({-3.03f, 1.5f, -2}, {0.04f, 1.8f, 3}, Shade(s.lamp, 0.9f));
    b.AddBox({-3.03f, 1.1f, 2.2f}, {0.04f, 2.2f, 1.2f}, Shade(s.lamp, 0.7f));
    return b.Build("corner_windows");
}

std::shared_ptr<const engine::Texture> StripeTile(std::string name, Color a, Color b, unsigned seed) {
    auto base = lowpoly::NoiseTile(name, Color::White(), 0.1f, seed);
    auto t = std::make_shared<engine::Texture>(*base);
    // Rows across x, four to a tile, so a field shows its furrows.
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            std::uint8_t* p = &t->rgba[(static_cast<std::size_t>(y) * t->width + x) * 4];
            const Color c = (x / 4) % 2 ? a : b;
            const float n = p[0] / 255.0f;
            p[0] = static_cast<std::uint8_t>(std::min(255.0f, c.r * n * 255));
            p[1] = static_cast<std::uint8_t>(std::min(255.0f, c.g * n * 255));
            p[2] = static_cast<std::uint8_t>(std::min(255.0f, c.b * n * 255));
        }
    return t;
}

std::shared_ptr<const Kit> MakeKit(const LocationStyle& s) {
    auto kit = std::make_shared<Kit>();
    Kit& k = *kit;
    k.style = &s;
    k.roadLeft = Strip(-kRoadHalfWidth, 0, 0, "road_left");
    k.roadRight = Strip(0, kRoadHalfWidth, 0, "road_right");
    k.markings = Markings();
    k.shoulderLeft = Strip(-kShoulderEnd, -kRoadHalfWidth, kShoulderY, "shoulder_left");
    k.shoulderRight = Strip(kRoadHalfWidth, kShoulderEnd, kShoulderY, "shoulder_right");
    k.verge[0] = Strip(-kVergeEnd, -kShoulderEnd, kVergeY, "verge_left");
    k.verge[1] = Strip(kShoulderEnd, kVergeEnd, kVergeY, "verge_right");
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        k.river[i] = River(side, s);
        k.sideRoad[i] = SideRoad(side);
        k.roadCrossing[i] = RoadCrossing(side);
    }
    k.railFull = GuardRails({{0, kSegmentLength}}, "rails");
    k.railRiver = GuardRails({{0, kBridgeZ0}, {kBridgeZ1, kSegmentLength}}, "rails_river");
    k.railCrossing = GuardRails({{0, kCrossZ0 - 1.5f}, {kCrossZ1 + 1.5f, kSegmentLength}}, "rails_crossing");
    k.lamps = LampRows("lamps");
    k.lampLenses = LampLenses("lamp_lenses", s.lamp);
    k.lampHalos = LampHalos("lamp_halos", s.lamp);
    k.fence = Fence(24, s.kind == LocationKind::City ? C(90, 90, 96) : Shade(s.trunk, 1.4f));
    k.bridge = Bridge(s);
    k.gantry = Gantry(s);
    k.gantryGlow = GantryGlow();
    const bool snow = s.kind == LocationKind::Snow;
    switch (s.kind) {
        case LocationKind::Countryside:
            k.trees = {RoundTree(s, 5.5f, 1), RoundTree(s, 7.0f, 2), RoundTree(s, 4.5f, 3), Pine(s, 8, false, 4)};
            k.bushes = {Bush(s.foliage, 0.8f, 1), Bush(Shade(s.foliage, 1.15f), 0.6f, 2)};
            break;
        case LocationKind::Snow:
            k.trees = {Pine(s, 7, true, 1), Pine(s, 9.5f, true, 2), Pine(s, 5.5f, true, 3), Pine(s, 11, false, 4)};
            k.bushes = {Bush(kSnow, 0.9f, 1), Bush(Shade(s.foliageDark, 1.2f), 0.6f, 2)};
            break;
        case LocationKind::Canyon:
            k.trees = {Saguaro(s, 4.5f), Saguaro(s, 6), Saguaro(s, 3.5f), RoundTree(s, 4, 5)};
            k.bushes = {Bush(C(130, 110, 60), 0.6f, 1), SmallCactus(s)};
            break;
        case LocationKind::City:
            k.trees = {RoundTree(s, 5, 1), RoundTree(s, 6.5f, 2), RoundTree(s, 4, 3), Pine(s, 7, false, 4)};
            k.bushes = {Bush(s.foliage, 0.7f, 1), Bush(s.foliageDark, 0.5f, 2)};
            break;
    }
    k.rock = Rock(s, snow);
    k.patch = Patch();
    k.house = FarmHouse(s);
    k.houseWindows = FarmHouseWindows(s);
    k.barn = Barn(s);
    k.silo = Silo();
    k.windmill = WindmillTower(s);
    k.windmillSails = WindmillSails(s);
    k.hay = HayBale();
    k.mound = Mound(snow ? kSnow : s.kind == LocationKind::Canyon ? Shade(s.ground, 1.05f) : Shade(s.ground, 1.1f), 14, 12, 6,
                    3, "mound");
    k.bigMound = Mound(snow ? Shade(kSnow, 0.95f) : s.kind == LocationKind::Canyon ? s.rock : Shade(s.ground, 0.95f), 26,
                       20, 15, 9, "big_mound");
    k.cabin = Cabin(s);
    k.cabinWindows = CabinWindows(s);
    k.woodpile = WoodPile(s);
    k.mesa = Mesa(s);
    k.spire = Spire(s);
    k.adobe = Adobe(s);
    k.waterTower = WaterTower(s);
    k.cactusSmall = SmallCactus(s);
    const Vec3 towerSizes[3] = {{9, 22, 12}, {8, 14, 10}, {10, 32, 10}};
    const Color towerColors[3] = {C(120, 112, 122), C(140, 84, 70), C(84, 100, 126)};
    for (int i = 0; i < 3; ++i) {
        k.tower[i] = Tower(s, towerSizes[i], towerColors[i], i);
        k.towerWindows[i] = TowerWindows(s, towerSizes[i], i);
    }
    k.warehouse = Warehouse(s);
    k.hedge = Hedge(s);
    k.billboard = Billboard(s);
    k.sign = Sign();
    k.reeds = Reeds(s);
    k.corner = Corner(s);
    k.cornerWindows = CornerWindows(s);

    k.asphalt = Lit(Color::White(), lowpoly::NoiseTile(std::string("asphalt_") + s.name, s.asphalt, 0.07f, 11));
    k.marking = lowpoly::MakeMaterial(engine::ShaderRole::StandardLit, s.marking);
    k.shoulder = Lit(Color::White(), lowpoly::NoiseTile(std::string("shoulder_") + s.name, s.shoulder, 0.14f, 12));
    k.ground = Lit(Color::White(), lowpoly::NoiseTile(std::string("ground_") + s.name, s.ground, 0.1f, 13));
    k.decor = Lit(Color::White());
    k.water = lowpoly::MakeMaterial(engine::ShaderRole::Specular, s.water);
    k.glow = roadside::GlowMaterial();
    k.lit = lowpoly::MakeMaterial(engine::ShaderRole::Unlit, Color::White());
    // The verge patches: fields, flowers, dry grass, snow drifts, sand.
    switch (s.kind) {
        case LocationKind::Countryside:
            k.patchTextures = {StripeTile("field_wheat", C(180, 150, 66), C(150, 122, 52), 21),
                               StripeTile("field_green", C(96, 140, 50), C(70, 112, 40), 22),
                               StripeTile("field_soil", C(120, 90, 60), C(96, 70, 48), 23),
                               lowpoly::NoiseTile("flowers", C(150, 130, 170), 0.35f, 24)};
            break;
        case LocationKind::Snow:
            k.patchTextures = {lowpoly::NoiseTile("ice", C(150, 186, 210), 0.08f, 21),
                               lowpoly::NoiseTile("drift", C(170, 174, 184), 0.05f, 22)};
            break;
        case LocationKind::Canyon:
            k.patchTextures = {lowpoly::NoiseTile("red_sand", C(168, 100, 62), 0.12f, 21),
                               lowpoly::NoiseTile("pale_sand", C(196, 156, 104), 0.1f, 22),
                               lowpoly::NoiseTile("scrub", C(130, 120, 70), 0.25f, 23)};
            break;
        case LocationKind::City:
            k.patchTextures = {lowpoly::NoiseTile("lot", C(80, 80, 86), 0.06f, 21),
                               lowpoly::NoiseTile("lawn", C(62, 92, 52), 0.12f, 22),
                               StripeTile("parking", C(90, 90, 96), C(140, 140, 140), 23)};
            break;
    }
    k.patchMaterial = Lit(Color::White(), k.patchTextures.front());
    return kit;
}

// ---- Roadside biomes ----

// One side's biome builder: `side` is -1 (left) or +1 (right); x grows
// away from the road as side × x.
using SideBuilder = std::function<void(SceneObject&, const Kit&, float side, Segment&)>;

Vec3 At(float side, float x, float y, float z) { return {side * x, y, z}; }
// Buildings are authored facing -x; on the left side they turn to face the road.
float Facing(float side) { return side < 0 ? 180.0f : 0.0f; }

void AddPatch(SceneObject& parent, const Kit& k, Vec3 at, float yaw = 0, float scale = 1) {
    SceneObject* patch = Piece(parent, "Patch", k.patch, k.patchMaterial, at, yaw, scale);
    patch->AddComponent<RandomTexture>()->texture = k.patchTextures;
}

// Bushes and small plants near the shoulder, each kept by its own chance.
void VergeBushes(SceneObject& parent, const Kit& k, float side, std::initializer_list<Vec3> places) {
    SceneObject* bushes = DecorGroup(parent, "Bushes");
    int i = 0;
    for (const Vec3 p : places) {
        Decor(*bushes, "Bush", k.bushes[static_cast<std::size_t>(i) % k.bushes.size()], k.decor, At(side, p.x, 0, p.y),
              static_cast<int>(p.z), 37.0f * i, 0.9f + 0.1f * (i % 3));
        ++i;
    }
}

// A grove: trees of every size, some of which stay away per segment.
void Grove(SceneObject& s, const Kit& k, float side, Segment&) {
    SceneObject* trees = DecorGroup(s, "Trees");
    const float places[][3] = {{12, 3, 90}, {15, 10, 80}, {11.5f, 17, 70}, {18, 24, 85}, {13, 29, 60},
                               {22, 6, 75}, {26, 15, 80}, {21, 20, 70}, {30, 27, 75}, {34, 9, 70}};
    for (std::size_t i = 0; i < std::size(places); ++i)
        Decor(*trees, "Tree", k.trees[i % k.trees.size()], k.decor, At(side, places[i][0], 0, places[i][1]),
              static_cast<int>(places[i][2]), 47.0f * i, 0.85f + 0.08f * (i % 4));
    VergeBushes(s, k, side, {{9.6f, 7, 60}, {10, 21, 50}});
}

void Farm(SceneObject& s, const Kit& k, float side, Segment& segment) {
    SceneObject* house = Group(s, side < 0 ? "HouseLeft" : "HouseRight", At(side, 22, 0, 9));
    Piece(*house, "House", k.house, k.decor, {}, Facing(side));
    Piece(*house, "Windows", k.houseWindows, k.decor, {}, Facing(side));
    (side < 0 ? segment.objHouseLeft : segment.objHouseRight) = house;
    Piece(s, "Barn", k.barn, k.decor, At(side, 30, 0, 23), Facing(side));
    Piece(s, "Silo", k.silo, k.decor, At(side, 36, 0, 15));
    Piece(s, "Fence", k.fence, k.decor, At(side, 12, 0, 3));
    SceneObject* extras = DecorGroup(s, "Yard");
    Decor(*extras, "Hay", k.hay, k.decor, At(side, 16, 0, 22), 80, 20);
    Decor(*extras, "Hay", k.hay, k.decor, At(side, 17.5f, 0, 25), 60, 70);
    Decor(*extras, "Tree", k.trees[0], k.decor, At(side, 18, 0, 4), 80);
    Decor(*extras, "Tree", k.trees[1], k.decor, At(side, 40, 0, 28), 70, 90);
    AddPatch(s, k, At(side, 44, 0, 8), 90, 1.2f);
}

void Fields(SceneObject& s, const Kit& k, float side, Segment&) {
    AddPatch(s, k, At(side, 21, 0, 8), 0, 1.0f);
    AddPatch(s, k, At(side, 21, 0, 24), 0, 1.0f);
    AddPatch(s, k, At(side, 38, 0, 16), 90, 1.3f);
    // A windmill between the fields, its sails turning toward the road.
    SceneObject* mill = Piece(s, "Windmill", k.windmill, k.decor, At(side, 29.5f, 0, 16), Facing(side));
    SceneObject* sails = Piece(*mill, "Sails", k.windmillSails, k.decor, {-2.3f, 7.9f, 0});
    // A turn every six seconds.
    sails->AddComponent<Rotate>()->rotation = {60, 0, 0};
    Piece(s, "Fence", k.fence, k.decor, At(side, 12, 0, 4));
    SceneObject* extras = DecorGroup(s, "Edge");
    Decor(*extras, "Tree", k.trees[2], k.decor, At(side, 31, 0, 3), 60);
    Decor(*extras, "Tree", k.trees[0], k.decor, At(side, 30, 0, 29), 60, 140);
    Decor(*extras, "Hay", k.hay, k.decor, At(side, 20, 0, 15), 50, 10);
    VergeBushes(s, k, side, {{9.5f, 12, 50}, {9.8f, 27, 40}});
}

void Meadow(SceneObject& s, const Kit& k, float side, Segment&) {
    AddPatch(s, k, At(side, 17, 0, 14), 30, 0.8f);
    SceneObject* decor = DecorGroup(s, "Meadow");
    Decor(*decor, "BigTree", k.trees[1], k.decor, At(side, 20, 0, 22), 100, 0, 1.25f);
    Decor(*decor, "Rock", k.rock, k.decor, At(side, 14, 0, 6), 70, 30);
    Decor(*decor, "Rock", k.rock, k.decor, At(side, 27, 0, 12), 50, 200, 0.7f);
    Decor(*decor, "Tree", k.trees[3], k.decor, At(side, 34, 0, 4), 70);
    Decor(*decor, "Tree", k.trees[3], k.decor, At(side, 37, 0, 9), 70, 80, 1.2f);
    VergeBushes(s, k, side, {{9.5f, 3, 70}, {10.2f, 11, 60}, {9.8f, 19, 60}, {10.5f, 28, 70}});
}

void Hills(SceneObject& s, const Kit& k, float side, Segment&) {
    Piece(s, "Hill", k.mound, k.decor, At(side, 27, 0, 16), 40 * side);
    SceneObject* top = DecorGroup(s, "OnTheHill");
    Decor(*top, "Tree", k.trees[3], k.decor, At(side, 24, 2.5f, 10), 70);
    Decor(*top, "Tree", k.trees[2], k.decor, At(side, 30, 3.5f, 19), 70);
    Decor(*top, "Tree", k.trees[0], k.decor, At(side, 14, 0, 28), 60);
    Decor(*top, "Rock", k.rock, k.decor, At(side, 13, 0, 5), 60, 70);
    VergeBushes(s, k, side, {{9.6f, 14, 60}, {10.2f, 24, 50}});
}

// Snow: dense pines, a cabin, snow hills and a frozen pond.
void PineForest(SceneObject& s, const Kit& k, float side, Segment&) {
    SceneObject* trees = DecorGroup(s, "Pines");
    for (int i = 0; i < 14; ++i) {
        const float x = 11 + static_cast<float>((i * 7) % 26);
        const float z = 1 + static_cast<float>((i * 11) % 31);
        Decor(*trees, "Pine", k.trees[static_cast<std::size_t>(i) % k.trees.size()], k.decor, At(side, x, 0, z),
              i < 6 ? 95 : 75, 40.0f * i, 0.85f + 0.05f * (i % 5));
    }
    VergeBushes(s, k, side, {{9.6f, 5, 70}, {10.0f, 18, 60}, {9.8f, 27, 60}});
}

void CabinYard(SceneObject& s, const Kit& k, float side, Segment& segment) {
    SceneObject* house = Group(s, side < 0 ? "HouseLeft" : "HouseRight", At(side, 19, 0, 14));
    Piece(*house, "Cabin", k.cabin, k.decor, {}, Facing(side));
    Piece(*house, "Windows", k.cabinWindows, k.lit, {}, Facing(side));
    (side < 0 ? segment.objHouseLeft : segment.objHouseRight) = house;
    Piece(s, "WoodPile", k.woodpile, k.decor, At(side, 16, 0, 21), 90);
    Piece(s, "Fence", k.fence, k.decor, At(side, 12, 0, 4));
    SceneObject* trees = DecorGroup(s, "Pines");
    const float places[][2] = {{27, 6}, {30, 16}, {26, 26}, {14, 3}, {35, 24}, {13, 29}};
    for (std::size_t i = 0; i < std::size(places); ++i)
        Decor(*trees, "Pine", k.trees[i % k.trees.size()], k.decor, At(side, places[i][0], 0, places[i][1]), 80,
              70.0f * i);
}

void SnowHills(SceneObject& s, const Kit& k, float side, Segment&) {
    Piece(s, "Hill", k.mound, k.decor, At(side, 22, 0, 12), 30 * side);
    Piece(s, "Hill", k.mound, k.decor, At(side, 36, 0, 26), 100, 0.8f);
    SceneObject* trees = DecorGroup(s, "Pines");
    Decor(*trees, "Pine", k.trees[1], k.decor, At(side, 14, 0, 25), 80);
    Decor(*trees, "Pine", k.trees[2], k.decor, At(side, 12.5f, 0, 29), 70);
    Decor(*trees, "Rock", k.rock, k.decor, At(side, 13, 0, 4), 80, 10);
    VergeBushes(s, k, side, {{9.6f, 10, 70}, {10.4f, 19, 60}});
}

void FrozenPond(SceneObject& s, const Kit& k, float side, Segment&) {
    AddPatch(s, k, At(side, 22, 0, 16), 0, 1.1f);
    SceneObject* shore = DecorGroup(s, "Shore");
    Decor(*shore, "Rock", k.rock, k.decor, At(side, 13, 0, 12), 80);
    Decor(*shore, "Rock", k.rock, k.decor, At(side, 31, 0, 20), 70, 120, 0.8f);
    for (int i = 0; i < 6; ++i)
        Decor(*shore, "Pine", k.trees[static_cast<std::size_t>(i) % k.trees.size()], k.decor,
              At(side, 14 + 4.0f * i, 0, i % 2 ? 28 : 3.5f), 75, 50.0f * i);
}

// Canyon: mesas, cactus flats, dunes and a ranch.
void MesaView(SceneObject& s, const Kit& k, float side, Segment&) {
    Piece(s, "Mesa", k.mesa, k.decor, At(side, 34, 0, 16), 20 * side);
    SceneObject* foot = DecorGroup(s, "Foot");
    Decor(*foot, "Rock", k.rock, k.decor, At(side, 15, 0, 8), 80, 40);
    Decor(*foot, "Rock", k.rock, k.decor, At(side, 21, 0, 26), 60, 160, 1.4f);
    Decor(*foot, "Saguaro", k.trees[0], k.decor, At(side, 13, 0, 19), 70);
    VergeBushes(s, k, side, {{9.6f, 3, 60}, {10.5f, 13, 60}, {9.8f, 29, 50}});
}

void CactusFlat(SceneObject& s, const Kit& k, float side, Segment&) {
    AddPatch(s, k, At(side, 20, 0, 16), 15, 1.0f);
    SceneObject* cacti = DecorGroup(s, "Cacti");
    const float places[][2] = {{12, 4}, {17, 12}, {13, 22}, {23, 28}, {27, 7}, {31, 19}, {38, 12}, {22, 18}};
    for (std::size_t i = 0; i < std::size(places); ++i)
        Decor(*cacti, "Saguaro", k.trees[i % 3], k.decor, At(side, places[i][0], 0, places[i][1]), 75, 60.0f * i);
    Decor(*cacti, "Spire", k.spire, k.decor, At(side, 44, 0, 24), 60);
    VergeBushes(s, k, side, {{9.6f, 8, 70}, {10.0f, 17, 60}, {10.2f, 26, 70}});
}

void Dunes(SceneObject& s, const Kit& k, float side, Segment&) {
    Piece(s, "Dune", k.mound, k.decor, At(side, 28, 0, 10), 10, 0.75f);
    Piece(s, "Dune", k.mound, k.decor, At(side, 40, 0, 25), 70, 0.9f);
    SceneObject* extras = DecorGroup(s, "Scrub");
    Decor(*extras, "Spire", k.spire, k.decor, At(side, 16, 0, 26), 50, 30, 0.8f);
    Decor(*extras, "Rock", k.rock, k.decor, At(side, 13, 0, 3), 70);
    VergeBushes(s, k, side, {{9.6f, 14, 70}, {10.1f, 21, 60}});
}

void Ranch(SceneObject& s, const Kit& k, float side, Segment& segment) {
    SceneObject* house = Piece(s, side < 0 ? "HouseLeft" : "HouseRight", k.adobe, k.decor, At(side, 18, 0, 12),
                               Facing(side));
    (side < 0 ? segment.objHouseLeft : segment.objHouseRight) = house;
    Piece(s, "WaterTower", k.waterTower, k.decor, At(side, 25, 0, 22));
    Piece(s, "Fence", k.fence, k.decor, At(side, 12, 0, 4));
    SceneObject* extras = DecorGroup(s, "Yard");
    Decor(*extras, "Saguaro", k.trees[1], k.decor, At(side, 30, 0, 6), 70);
    Decor(*extras, "Tree", k.trees[3], k.decor, At(side, 14, 0, 26), 60);
    Decor(*extras, "Billboard", k.billboard, k.decor, At(side, 13, 0, 28), 40, Facing(side) + side * 20);
}

// City: towers, shops, a park and a warehouse lot.
void Towers(SceneObject& s, const Kit& k, float side, Segment&) {
    const float places[][3] = {{17, 6, 0}, {18, 20, 2}, {32, 13, 1}};
    for (const auto& p : places) {
        const int i = static_cast<int>(p[2]);
        SceneObject* tower = Group(s, "Tower", At(side, p[0], 0, p[1]));
        Piece(*tower, "Body", k.tower[i], k.decor, {}, Facing(side));
        Piece(*tower, "Windows", k.towerWindows[i], k.lit, {}, Facing(side));
    }
    VergeBushes(s, k, side, {{10.0f, 13, 60}, {10.0f, 28, 60}});
}

void Shops(SceneObject& s, const Kit& k, float side, Segment& segment) {
    SceneObject* house = Group(s, side < 0 ? "HouseLeft" : "HouseRight", At(side, 15, 0, 9));
    Piece(*house, "Shop", k.corner, k.decor, {}, Facing(side));
    Piece(*house, "Windows", k.cornerWindows, k.lit, {}, Facing(side));
    (side < 0 ? segment.objHouseLeft : segment.objHouseRight) = house;
    SceneObject* tower = Group(s, "Tower", At(side, 17, 0, 23));
    Piece(*tower, "Body", k.tower[1], k.decor, {}, Facing(side));
    Piece(*tower, "Windows", k.towerWindows[1], k.lit, {}, Facing(side));
    SceneObject* back = Group(s, "Tower", At(side, 33, 0, 16));
    Piece(*back, "Body", k.tower[2], k.decor, {}, Facing(side));
    Piece(*back, "Windows", k.towerWindows[2], k.lit, {}, Facing(side));
}

void Park(SceneObject& s, const Kit& k, float side, Segment&) {
    AddPatch(s, k, At(side, 19, 0, 16), 0, 1.0f);
    Piece(s, "Hedge", k.hedge, k.decor, At(side, 10.5f, 0, 16));
    SceneObject* trees = DecorGroup(s, "Trees");
    const float places[][2] = {{14, 4}, {20, 9}, {15, 25}, {24, 22}, {28, 12}, {13, 15}};
    for (std::size_t i = 0; i < std::size(places); ++i)
        Decor(*trees, "Tree", k.trees[i % k.trees.size()], k.decor, At(side, places[i][0], 0, places[i][1]), 80,
              40.0f * i);
    SceneObject* tower = Group(s, "Tower", At(side, 38, 0, 18));
    Piece(*tower, "Body", k.tower[0], k.decor, {}, Facing(side));
    Piece(*tower, "Windows", k.towerWindows[0], k.lit, {}, Facing(side));
}

void Industry(SceneObject& s, const Kit& k, float side, Segment&) {
    Piece(s, "Warehouse", k.warehouse, k.decor, At(side, 20, 0, 16), Facing(side));
    AddPatch(s, k, At(side, 14, 0, 4), 90, 0.6f);
    Piece(s, "Fence", k.fence, k.decor, At(side, 11.5f, 0, 4));
    SceneObject* extras = DecorGroup(s, "Lot");
    Decor(*extras, "Billboard", k.billboard, k.decor, At(side, 12, 0, 27), 70, Facing(side) + side * 15);
    Decor(*extras, "Tower", k.tower[2], k.decor, At(side, 36, 0, 8), 60, Facing(side));
}

std::vector<SideBuilder> SideBiomes(LocationKind kind) {
    switch (kind) {
        case LocationKind::Countryside: return {Grove, Farm, Fields, Meadow, Hills};
        case LocationKind::Snow: return {PineForest, CabinYard, SnowHills, FrozenPond, PineForest};
        case LocationKind::Canyon: return {MesaView, CactusFlat, Dunes, Ranch};
        case LocationKind::City: return {Towers, Shops, Park, Industry};
    }
    return {};
}

// Far behind each side: a large hill, mesa or tall block (or none), so the
// land does not end flat at the haze. These are the segment's hill pieces;
// rocks mark the foot of the first one at both ends.
struct FarPieces {
    SceneObject* hill;
    SceneObject* footStart;
    SceneObject* footEnd;
};

FarPieces FarSide(SceneObject& parent, const Kit& k, float side) {
    SceneObject* far = OneOf(parent, side < 0 ? "HillLeft" : "HillRight");
    const LocationKind kind = k.style->kind;
    const MeshPtr big = kind == LocationKind::City ? k.tower[2] : kind == LocationKind::Canyon ? k.mesa : k.bigMound;
    SceneObject* first =
        Piece(*far, "Far", big, k.decor, At(side, 62, 0, 16), 30, kind == LocationKind::Canyon ? 1.6f : 1.0f);
    Piece(*far, "FarOffset", big, k.decor, At(side, 74, 0, 6), 200, kind == LocationKind::Canyon ? 1.3f : 0.8f);
    Group(*far, "None");
    // The feet are placed in the segment's frame, so they undo the hill's own placement.
    SceneObject* feet = Group(parent, side < 0 ? "HillFeetLeft" : "HillFeetRight");
    SceneObject* start = Piece(*feet, "FootStart", k.rock, k.decor, At(side, 38, 0, 2), 0, 1.6f);
    SceneObject* end = Piece(*feet, "FootEnd", k.rock, k.decor, At(side, 40, 0, 29), 90, 1.6f);
    (void)first;
    return {far, start, end};
}

void BuildOpen(SceneObject& layout, const Kit& k, Segment& segment, bool withGantry) {
    const auto biomes = SideBiomes(k.style->kind);
    Piece(layout, "Rails", k.railFull, k.decor);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        SceneObject* choice = OneOf(layout, i ? names::kRightSide : names::kLeftSide);
        for (const SideBuilder& build : biomes) build(*Group(*choice, "Biome"), k, side, segment);
    }
    if (withGantry) {
        // Now and then a sign gantry over the road.
        SceneObject* overhead = Group(layout, "Overhead");
        auto* chance = overhead->AddComponent<ActivateRandomChild>();
        chance->activateOne = false;
        chance->spawnChance = 0.3f;
        SceneObject* gantry = Piece(*overhead, "Gantry", k.gantry, k.decor, {0, 0, 16});
        Piece(*gantry, "Text", k.gantryGlow, k.lit);
    }
}

void BuildRiver(SceneObject& layout, const Kit& k, Segment& segment) {
    Piece(layout, "Bridge", k.bridge, k.decor);
    Piece(layout, "Rails", k.railRiver, k.decor);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        SceneObject* river = Piece(layout, i ? "RiverRight" : "RiverLeft", k.river[i],
                                   k.style->kind == LocationKind::Canyon ? k.decor : k.water);
        (i ? segment.objRiverRight : segment.objRiverLeft) = river;
        SceneObject* banks = DecorGroup(layout, i ? "BanksRight" : "BanksLeft");
        const bool plants = k.style->kind == LocationKind::Countryside || k.style->kind == LocationKind::City;
        if (plants) {
            Decor(*banks, "Reeds", k.reeds, k.decor, At(side, 12, 0, kRiverZ0 - 0.4f), 80, 90);
            Decor(*banks, "Reeds", k.reeds, k.decor, At(side, 26, 0, kRiverZ1 + 0.4f), 70, 90);
        }
        const float trees[][2] = {{12, 3}, {18, 27}, {27, 4}, {33, 29}, {22, 30}};
        for (std::size_t t = 0; t < std::size(trees); ++t)
            Decor(*banks, "Tree", k.trees[t % k.trees.size()], k.decor, At(side, trees[t][0], 0, trees[t][1]), 75,
                  50.0f * t);
        Decor(*banks, "Rock", k.rock, k.decor, At(side, 15, 0, kRiverZ1 + 2), 60, 30, 0.7f);
    }
}

void BuildCrossing(SceneObject& layout, const Kit& k, Segment& segment) {
    Piece(layout, "Rails", k.railCrossing, k.decor);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        Piece(layout, i ? "SideRoadRight" : "SideRoadLeft", k.sideRoad[i], k.asphalt);
        SceneObject* joint = Piece(layout, i ? "RoadCrossingRight" : "RoadCrossingLeft", k.roadCrossing[i], k.marking);
        (i ? segment.objRoadCrossingRight : segment.objRoadCrossingLeft) = joint;
        // The corner: a shop on one side of the side road, a sign on the other.
        SceneObject* corner = Group(layout, i ? "CrossingRight" : "CrossingLeft");
        (i ? segment.objCrossingRight : segment.objCrossingLeft) = corner;
        const float shopZ = i ? kCrossZ1 + 6 : kCrossZ0 - 6;
        Piece(*corner, "Shop", k.corner, k.decor, At(side, 16, 0, shopZ), Facing(side));
        Piece(*corner, "ShopWindows", k.cornerWindows, k.lit, At(side, 16, 0, shopZ), Facing(side));
        Piece(*corner, "Sign", k.sign, k.decor, At(side, 9.0f, 0, i ? kCrossZ0 - 1.2f : kCrossZ1 + 1.2f), Facing(side));
        SceneObject* extras = DecorGroup(*corner, "Extras");
        const float trees[][2] = {{14, i ? 3.0f : 29.0f}, {24, i ? 5.0f : 27.0f}, {30, shopZ}, {38, i ? 4.0f : 28.0f}};
        for (std::size_t t = 0; t < std::size(trees); ++t)
            Decor(*extras, "Tree", k.trees[t % k.trees.size()], k.decor, At(side, trees[t][0], 0, trees[t][1]), 75,
                  60.0f * t);
        Decor(*extras, "Billboard", k.billboard, k.decor, At(side, 12, 0, i ? 28.0f : 4.0f), 40, Facing(side));
    }
}

// The pieces of every location, built once for the process: each run's
// segments, and every run after it, draw the same meshes.
std::shared_ptr<const Kit> KitFor(int location) {
    // Each location's pieces are built the first time a run there needs them.
    static std::array<std::shared_ptr<const Kit>, kLocationCount> kits;
    std::shared_ptr<const Kit>& kit = kits[static_cast<std::size_t>(location)];
    if (!kit) kit = MakeKit(LocationStyles()[static_cast<std::size_t>(location)]);
    return kit;
}

// The plain road with its shoulders, rails and verges.
void BuildPlainRoad(SceneObject& root, const Kit& k) {
    Piece(root, "RoadLeft", k.roadLeft, k.asphalt);
    Piece(root, "RoadRight", k.roadRight, k.asphalt);
    Piece(root, "Markings", k.markings, k.marking);
    Piece(root, "ShoulderLeft", k.shoulderLeft, k.shoulder);
    Piece(root, "ShoulderRight", k.shoulderRight, k.shoulder);
    Piece(root, names::kMeadowLeft, k.verge[0], k.ground);
    Piece(root, names::kMeadowRight, k.verge[1], k.ground);
    Piece(root, "Rails", k.railFull, k.decor);
}

engine::Template SegmentTemplate(int location) {
    const LocationStyle& style = LocationStyles()[static_cast<std::size_t>(location)];
    return {std::string("RoadSegment_") + style.name, [location](SceneObject& root) {
                const std::shared_ptr<const Kit> kit = KitFor(location);
                const Kit& k = *kit;
                auto* segment = root.AddComponent<Segment>();
                segment->objRoadLeft = Piece(root, "RoadLeft", k.roadLeft, k.asphalt);
                segment->objRoadRight = Piece(root, "RoadRight", k.roadRight, k.asphalt);
                Piece(root, "Markings", k.markings, k.marking);
                Piece(root, "ShoulderLeft", k.shoulderLeft, k.shoulder);
                Piece(root, "ShoulderRight", k.shoulderRight, k.shoulder);
                segment->objMeadowLeft = Piece(root, names::kMeadowLeft, k.verge[0], k.ground);
                segment->objMeadowRight = Piece(root, names::kMeadowRight, k.verge[1], k.ground);
                if (k.style->kind == LocationKind::City) {
                    // Street lamps line the city's road whatever the layout.
                    SceneObject* lamps = Piece(root, "Lamps", k.lamps, k.decor);
                    Piece(*lamps, "Lens", k.lampLenses, k.lit);
                    Piece(*lamps, "Glow", k.lampHalos, k.glow);
                }

                // One layout per pooled segment: four open stretches, a river
                // or a crossing, so a run of ten segments mostly shows one or
                // two of each.
                SceneObject* scenery = OneOf(root, names::kScenery);
                for (int i = 0; i < kOpenLayouts; ++i)
                    BuildOpen(*Group(*scenery, names::kOpenLayout), k, *segment, i < 2);
                BuildRiver(*Group(*scenery, names::kRiverLayout), k, *segment);
                BuildCrossing(*Group(*scenery, names::kCrossingLayout), k, *segment);

                // The far land behind both sides, and the rocks at its foot.
                const FarPieces left = FarSide(root, k, -1), right = FarSide(root, k, 1);
                segment->objHillLeft = left.hill;
                segment->objHillRight = right.hill;
                segment->objMeadowToHillLeft = left.footStart;
                segment->objMeadowToHillRight = right.footStart;
                segment->objHillToMeadowLeft = left.footEnd;
                segment->objHillToMeadowRight = right.footEnd;

                // The marker the verge is laid out from, only for authoring.
                SceneObject* guide = Group(root, "LayoutGuide", {kShoulderEnd, 0, 0});
                guide->AddComponent<DisableOnStart>();
            }};
}

}  // namespace

engine::Template RoadLeadInTemplate(int location) {
    if (location < 0 || location >= kLocationCount) location = 0;
    return {std::string("RoadLeadIn_") + LocationStyles()[static_cast<std::size_t>(location)].name,
            [location](SceneObject& root) { BuildPlainRoad(root, *KitFor(location)); }};
}

std::vector<engine::Template> RoadSegmentTemplates() {
    std::vector<engine::Template> segments;
    for (int location = 0; location < kLocationCount; ++location) segments.push_back(SegmentTemplate(location));
    return segments;
}
