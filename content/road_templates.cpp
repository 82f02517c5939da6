// Road segment and barrier templates: flat low-poly pieces with the
// decoration components that make the pooled segments differ.
#include "content/road_templates.h"

#include <array>
#include <memory>
#include <string>

#include "content/low_poly.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "run/ActivateRandomChild.h"
#include "run/Barrier.h"
#include "run/DecorHandler.h"
#include "run/DisableOnStart.h"
#include "run/RandomDecor.h"
#include "run/RandomTexture.h"
#include "run/Segment.h"
#include "vehicles/Wehicle.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using lowpoly::MeshBuilder;

namespace names = road_names;

constexpr float kSegmentLength = 32;
constexpr float kRoadHalfWidth = 6.5f;   // asphalt: lane edges at ±6.25 and a little margin
constexpr float kEdgeLineX = 6.25f;
constexpr float kShoulderEnd = 8.0f;     // gravel from the asphalt to here
constexpr float kMeadowEnd = 60.0f;      // the meadow reaches this far out
constexpr float kLineWidth = 0.15f;
constexpr float kDashLength = 3.0f;
constexpr float kDashPeriod = 8.0f;

// The look of one location.
struct LocationLook {
    const char* name;
    Color grass;
    Color grassDry;
    Color crown;
    Color crownDark;
    Color shoulder;
};
constexpr std::array<LocationLook, kLocationCount> kLocations = {{
    {"meadow", Color::FromBytes(96, 160, 70), Color::FromBytes(130, 170, 80), Color::FromBytes(50, 120, 50),
     Color::FromBytes(35, 90, 45), Color::FromBytes(150, 140, 120)},
    {"plain", Color::FromBytes(190, 175, 90), Color::FromBytes(210, 190, 110), Color::FromBytes(120, 140, 60),
     Color::FromBytes(90, 110, 50), Color::FromBytes(190, 170, 130)},
    {"coast", Color::FromBytes(215, 200, 150), Color::FromBytes(120, 170, 110), Color::FromBytes(60, 140, 90),
     Color::FromBytes(40, 110, 80), Color::FromBytes(225, 215, 180)},
    {"canyon", Color::FromBytes(190, 110, 70), Color::FromBytes(170, 95, 60), Color::FromBytes(120, 120, 60),
     Color::FromBytes(150, 80, 50), Color::FromBytes(170, 120, 90)},
}};

constexpr Color kAsphalt = Color::FromBytes(70, 72, 78);
constexpr Color kMarking = Color::FromBytes(240, 240, 235);
constexpr Color kTrunk = Color::FromBytes(110, 80, 55);
constexpr Color kRock = Color::FromBytes(140, 138, 135);

std::shared_ptr<engine::Material> Lit(Color color, std::shared_ptr<const engine::Texture> texture = nullptr) {
    return lowpoly::MakeMaterial(engine::ShaderRole::StandardLit, color, std::move(texture));
}

SceneObject* AddPiece(SceneObject& parent, std::string_view name, const std::shared_ptr<engine::Mesh>& mesh,
                      const std::shared_ptr<engine::Material>& material, Vec3 at = {}, bool active = true) {
    SceneObject* o = parent.GetScene().CreateObject(std::string(name), &parent);
    o->GetTransform().SetLocalPosition(at);
    if (mesh) {
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(material);
    }
    o->SetActive(active);
    return o;
}

// ---- Meshes shared by every segment of a location ----

struct RoadLook {
    std::shared_ptr<engine::Mesh> roadHalfLeft, roadHalfRight, markings, shoulderLeft, shoulderRight, crossing;
    std::shared_ptr<engine::Mesh> meadowLeft, meadowRight, grassPatch, tree, pine, bush, rock, barn, hill, house, river;
    std::shared_ptr<engine::Material> asphalt, marking, shoulder, grass, patch, crown, white, rockMaterial, water;
    std::vector<std::shared_ptr<const engine::Texture>> patchTextures;
};

std::shared_ptr<engine::Mesh> GroundStrip(float x0, float x1, float y, const char* name) {
    MeshBuilder b;
    b.AddGroundQuad(x0, 0, x1, kSegmentLength, y);
    return b.Build(name);
}

std::shared_ptr<engine::Mesh> Markings() {
    MeshBuilder b;
    const float y = 0.01f;
    // Dashed lines between the lanes.
    for (float x : {-3.75f, -1.25f, 1.25f, 3.75f})
        for (float z = 1; z < kSegmentLength; z += kDashPeriod)
            b.AddGroundQuad(x - kLineWidth / 2, z, x + kLineWidth / 2, z + kDashLength, y);
    // Solid lines at both edges.
    for (float x : {-kEdgeLineX, kEdgeLineX})
        b.AddGroundQuad(x - kLineWidth / 2, 0, x + kLineWidth / 2, kSegmentLength, y);
    return b.Build("markings");
}

std::shared_ptr<engine::Mesh> Crossing() {
    MeshBuilder b;
    for (float x = -6; x < 6; x += 1.0f) b.AddGroundQuad(x, 14, x + 0.5f, 18, 0.012f);
    return b.Build("crossing");
}

std::shared_ptr<engine::Mesh> Tree(Color crown, Color crownDark) {
    MeshBuilder b;
    b.AddBox({0, 0.9f, 0}, {0.35f, 1.8f, 0.35f}, kTrunk);
    b.AddBox({0, 2.4f, 0}, {2.2f, 1.6f, 2.2f}, crown);
    b.AddBox({0.2f, 3.4f, -0.1f}, {1.4f, 0.9f, 1.4f}, crownDark);
    return b.Build("tree");
}

std::shared_ptr<engine::Mesh> Pine(Color crownDark) {
    MeshBuilder b;
    b.AddBox({0, 0.6f, 0}, {0.3f, 1.2f, 0.3f}, kTrunk);
    // Three shrinking tiers.
    for (int i = 0; i < 3; ++i) {
        const float w = 2.0f - 0.55f * i;
        b.AddBox({0, 1.5f + 1.0f * i, 0}, {w, 1.0f, w}, crownDark);
    }
    return b.Build("pine");
}

std::shared_ptr<engine::Mesh> Bush(Color crown) {
    MeshBuilder b;
    b.AddBox({0, 0.35f, 0}, {1.2f, 0.7f, 1.0f}, crown);
    b.AddBox({0.4f, 0.5f, 0.2f}, {0.7f, 0.6f, 0.7f}, crown);
    return b.Build("bush");
}

std::shared_ptr<engine::Mesh> Rock() {
    MeshBuilder b;
    const Vec2 profile[] = {{-0.8f, 0}, {0.9f, 0}, {0.7f, 0.6f}, {0.1f, 0.9f}, {-0.6f, 0.5f}};
    b.AddExtrusion(profile, -0.6f, 0.6f, kRock);
    return b.Build("rock");
}

std::shared_ptr<engine::Mesh> Barn() {
    MeshBuilder b;
    b.AddBox({0, 1.5f, 0}, {5, 3, 4}, Color::FromBytes(160, 50, 40));
    const Vec2 roof[] = {{-2.3f, 3}, {2.3f, 3}, {0, 4.6f}};
    b.AddExtrusion(roof, -2.7f, 2.7f, Color::FromBytes(80, 70, 70));
    return b.Build("barn");
}

std::shared_ptr<engine::Mesh> House() {
    MeshBuilder b;
    b.AddBox({0, 1.4f, 0}, {6, 2.8f, 5}, Color::FromBytes(230, 220, 200));
    const Vec2 roof[] = {{-2.9f, 2.8f}, {2.9f, 2.8f}, {0, 4.4f}};
    b.AddExtrusion(roof, -3.2f, 3.2f, Color::FromBytes(150, 70, 50));
    return b.Build("house");
}

std::shared_ptr<engine::Mesh> Hill(Color grass) {
    MeshBuilder b;
    // A long hill beside the road, seen from the side as a trapezoid, 20 wide.
    const Vec2 profile[] = {{0, 0}, {kSegmentLength, 0}, {kSegmentLength - 6, 7}, {6, 7}};
    b.AddExtrusion(profile, 0, 20, grass);
    return b.Build("hill");
}

std::shared_ptr<const RoadLook> MakeRoadLook(const LocationLook& l) {
    auto look = std::make_shared<RoadLook>();
    look->roadHalfLeft = GroundStrip(-kRoadHalfWidth, 0, 0, "road_left");
    look->roadHalfRight = GroundStrip(0, kRoadHalfWidth, 0, "road_right");
    look->markings = Markings();
    look->shoulderLeft = GroundStrip(-kShoulderEnd, -kRoadHalfWidth, -0.005f, "shoulder_left");
    look->shoulderRight = GroundStrip(kRoadHalfWidth, kShoulderEnd, -0.005f, "shoulder_right");
    look->crossing = Crossing();
    look->meadowLeft = GroundStrip(-kMeadowEnd, -kShoulderEnd, -0.01f, "meadow_left");
    look->meadowRight = GroundStrip(kShoulderEnd, kMeadowEnd, -0.01f, "meadow_right");
    {
        MeshBuilder b;
        b.AddGroundQuad(-4, -4, 4, 4, 0.005f);
        look->grassPatch = b.Build("grass_patch");
    }
    look->tree = Tree(l.crown, l.crownDark);
    look->pine = Pine(l.crownDark);
    look->bush = Bush(l.crown);
    look->rock = Rock();
    look->barn = Barn();
    look->house = House();
    look->hill = Hill(l.grass);
    {
        MeshBuilder b;
        b.AddGroundQuad(0, 8, 30, 24, 0.0f);
        look->river = b.Build("river");
    }

    look->asphalt = Lit(Color::White(), lowpoly::NoiseTile("asphalt", kAsphalt, 0.06f, 11));
    look->marking = lowpoly::MakeMaterial(engine::ShaderRole::Unlit, kMarking);
    look->shoulder = Lit(Color::White(), lowpoly::NoiseTile("shoulder", l.shoulder, 0.12f, 12));
    look->grass = Lit(Color::White(), lowpoly::NoiseTile("grass", l.grass, 0.08f, 13));
    look->patch = Lit(Color::White(), lowpoly::NoiseTile("patch_0", l.grassDry, 0.15f, 14));
    look->crown = Lit(Color::White());
    look->white = Lit(Color::White());
    look->rockMaterial = Lit(Color::White());
    look->water = lowpoly::MakeMaterial(engine::ShaderRole::Specular, Color::FromBytes(60, 120, 190));
    for (unsigned i = 0; i < 3; ++i) {
        const float shade = 0.9f + 0.1f * i;
        look->patchTextures.push_back(lowpoly::NoiseTile("patch_" + std::to_string(i), l.grassDry * shade, 0.15f, 20 + i));
    }
    return look;
}

// The decorations of one meadow side; `side` is -1 (left) or +1 (right).
void BuildMeadowDecor(SceneObject& meadow, const RoadLook& look, float side) {
    // A row of trees, each standing with a chance.
    SceneObject* trees = AddPiece(meadow, "Trees", nullptr, nullptr);
    auto* treeChance = trees->AddComponent<ActivateRandomChild>();
    treeChance->activateOne = false;
    treeChance->spawnChance = 0.55f;
    const float treeRows[][2] = {{12, 3}, {15, 11}, {11, 19}, {18, 26}, {24, 6}, {28, 22}, {35, 14}};
    for (std::size_t i = 0; i < std::size(treeRows); ++i) {
        const bool pine = i % 3 == 1;
        AddPiece(*trees, pine ? "Pine" : "Tree", pine ? look.pine : look.tree, look.crown,
                 {side * treeRows[i][0], 0, treeRows[i][1]});
    }

    // One landmark out of three (or a bare field).
    SceneObject* landmark = AddPiece(meadow, "Landmark", nullptr, nullptr);
    landmark->AddComponent<ActivateRandomChild>();
    AddPiece(*landmark, "Barn", look.barn, look.white, {side * 30, 0, 16});
    AddPiece(*landmark, "Rocks", look.rock, look.rockMaterial, {side * 22, 0, 9});
    AddPiece(*landmark, "Field", nullptr, nullptr);

    // Bushes along the shoulder, each kept with its own chance.
    SceneObject* bushes = AddPiece(meadow, "Bushes", nullptr, nullptr);
    bushes->AddComponent<DecorHandler>();
    const float bushPlaces[][3] = {{9.5f, 4, 70}, {10, 13, 40}, {9.2f, 21, 60}, {10.5f, 29, 50}};
    for (const auto& place : bushPlaces) {
        SceneObject* bush = AddPiece(*bushes, "Bush", look.bush, look.crown, {side * place[0], 0, place[1]});
        bush->AddComponent<RandomDecor>()->spawnChance = static_cast<int>(place[2]);
    }

    // A patch of dry grass with one of three textures.
    SceneObject* patch = AddPiece(meadow, "GrassPatch", look.grassPatch, look.patch, {side * 20, 0, 24});
    patch->AddComponent<RandomTexture>()->texture = look.patchTextures;

    // The marker the meadow is laid out from, only for authoring.
    SceneObject* guide = AddPiece(meadow, "LayoutGuide", nullptr, nullptr, {side * kShoulderEnd, 0, 0});
    guide->AddComponent<DisableOnStart>();
}

engine::Template SegmentTemplate(int location) {
    const LocationLook& l = kLocations[location];
    auto look = MakeRoadLook(l);
    return {std::string("RoadSegment_") + l.name, [look](SceneObject& root) {
                auto* segment = root.AddComponent<Segment>();
                segment->objRoadLeft = AddPiece(root, "RoadLeft", look->roadHalfLeft, look->asphalt);
                segment->objRoadRight = AddPiece(root, "RoadRight", look->roadHalfRight, look->asphalt);
                AddPiece(root, "Markings", look->markings, look->marking);
                AddPiece(root, "ShoulderLeft", look->shoulderLeft, look->shoulder);
                AddPiece(root, "ShoulderRight", look->shoulderRight, look->shoulder);
                segment->objRoadCrossingLeft =
                    AddPiece(root, "RoadCrossingLeft", look->crossing, look->marking, {}, false);
                segment->objRoadCrossingRight =
                    AddPiece(root, "RoadCrossingRight", look->crossing, look->marking, {}, false);

                segment->objMeadowLeft = AddPiece(root, names::kMeadowLeft, look->meadowLeft, look->grass);
                segment->objMeadowRight = AddPiece(root, names::kMeadowRight, look->meadowRight, look->grass);
                BuildMeadowDecor(*segment->objMeadowLeft, *look, -1);
                BuildMeadowDecor(*segment->objMeadowRight, *look, 1);

                // Roadside pieces of the other biomes, off as authored.
                const auto off = [&](std::string_view name, const std::shared_ptr<engine::Mesh>& mesh,
                                     const std::shared_ptr<engine::Material>& material, Vec3 at) {
                    return AddPiece(root, name, mesh, material, at, false);
                };
                segment->objHillLeft = off("HillLeft", look->hill, look->grass, {-kShoulderEnd - 20, 0, 0});
                segment->objHillRight = off("HillRight", look->hill, look->grass, {kShoulderEnd, 0, 0});
                segment->objMeadowToHillLeft = off("MeadowToHillLeft", look->rock, look->rockMaterial, {-12, 0, 16});
                segment->objMeadowToHillRight = off("MeadowToHillRight", look->rock, look->rockMaterial, {12, 0, 16});
                segment->objHillToMeadowLeft = off("HillToMeadowLeft", look->rock, look->rockMaterial, {-14, 0, 8});
                segment->objHillToMeadowRight = off("HillToMeadowRight", look->rock, look->rockMaterial, {14, 0, 8});
                segment->objHouseLeft = off("HouseLeft", look->house, look->white, {-16, 0, 16});
                segment->objHouseRight = off("HouseRight", look->house, look->white, {16, 0, 16});
                segment->objCrossingLeft = off("CrossingLeft", look->house, look->white, {-14, 0, 16});
                segment->objCrossingRight = off("CrossingRight", look->house, look->white, {14, 0, 16});
                segment->objRiverLeft = off("RiverLeft", look->river, look->water, {-kShoulderEnd - 30, 0, 0});
                segment->objRiverRight = off("RiverRight", look->river, look->water, {kShoulderEnd, 0, 0});
            }};
}

// ---- Barrier ----

constexpr float kBlockWidth = 2.3f;
constexpr float kBlockHeight = 1.1f;
constexpr float kBlockDepth = 0.6f;
// The blocks reach a little below the road so the look-ahead rays, which
// run at road height, meet them.
constexpr float kBelowRoad = 0.3f;

std::shared_ptr<engine::Mesh> BlockMesh() {
    MeshBuilder b;
    // Red and white bands on a concrete foot.
    b.AddBox({0, 0.15f, 0}, {kBlockWidth, 0.3f, kBlockDepth + 0.1f}, Color::FromBytes(170, 170, 165));
    for (int i = 0; i < 4; ++i) {
        const Color c = i % 2 ? Color::FromBytes(240, 240, 240) : Color::FromBytes(210, 40, 35);
        const float x0 = -kBlockWidth / 2 + i * kBlockWidth / 4;
        b.AddBox({x0 + kBlockWidth / 8, 0.3f + (kBlockHeight - 0.3f) / 2, 0},
                 {kBlockWidth / 4, kBlockHeight - 0.3f, kBlockDepth}, c);
    }
    return b.Build("barrier_block");
}

}  // namespace

std::vector<engine::Template> RoadSegmentTemplates() {
    std::vector<engine::Template> segments;
    for (int location = 0; location < kLocationCount; ++location) segments.push_back(SegmentTemplate(location));
    return segments;
}

engine::Template BarrierTemplate() {
    auto mesh = BlockMesh();
    auto material = Lit(Color::White());
    return {"Barrier", [mesh, material](SceneObject& root) {
                engine::Scene& scene = root.GetScene();
                const int layer = scene.AddLayer(names::kBarrierLayer);
                root.SetLayer(layer);
                root.AddComponent<Barrier>();
                for (int lane = 0; lane < Wehicle::kLaneCount; ++lane) {
                    SceneObject* block = AddPiece(root, "Block_" + std::to_string(lane), mesh, material,
                                                  {Wehicle::kLaneX[lane], 0, 0});
                    block->SetLayer(layer);
                    auto* box = block->AddComponent<engine::BoxCollider>();
                    box->center = {0, (kBlockHeight - kBelowRoad) / 2, 0};
                    box->size = {kBlockWidth, kBlockHeight + kBelowRoad, kBlockDepth};
                }
            }};
}
