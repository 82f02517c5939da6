// Road segment templates: the five-lane road with its shoulders and rails,
// the verge, and the roadside scenery of each location, with the
// decoration components that make the pooled segments differ.
//
// A segment is put together from the location's kit (road_kit.h: the
// meshes of road_meshes.h and scenery_meshes.h, built once per location),
// placed with the helpers of road_pieces.h; the roadside biomes of its open
// stretches are in roadside_biomes.h.
#include "content/road_templates.h"

#include <iterator>
#include <memory>
#include <string>

#include "content/road_kit.h"
#include "content/road_pieces.h"
#include "content/roadside_biomes.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "run/ActivateRandomChild.h"
#include "run/DisableOnStart.h"
#include "run/Segment.h"

namespace {

using namespace road_kit;
namespace names = road_names;

// Open stretches among the layouts (beside one river and one crossing).
constexpr int kOpenLayouts = 4;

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
    Piece(*far, "Far", big, k.decor, At(side, 62, 0, 16), 30, kind == LocationKind::Canyon ? 1.6f : 1.0f);
    Piece(*far, "FarOffset", big, k.decor, At(side, 74, 0, 6), 200, kind == LocationKind::Canyon ? 1.3f : 0.8f);
    Group(*far, "None");
    // The feet are placed in the segment's frame, so they undo the hill's own placement.
    SceneObject* feet = Group(parent, side < 0 ? "HillFeetLeft" : "HillFeetRight");
    SceneObject* start = Piece(*feet, "FootStart", k.rock, k.decor, At(side, 38, 0, 2), 0, 1.6f);
    SceneObject* end = Piece(*feet, "FootEnd", k.rock, k.decor, At(side, 40, 0, 29), 90, 1.6f);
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

// The asphalt, markings, shoulders and verges every segment starts with.
struct RoadSurface {
    SceneObject* roadLeft;
    SceneObject* roadRight;
    SceneObject* meadowLeft;
    SceneObject* meadowRight;
};

RoadSurface AddRoadSurface(SceneObject& root, const Kit& k) {
    RoadSurface r{};
    r.roadLeft = Piece(root, "RoadLeft", k.roadLeft, k.asphalt);
    r.roadRight = Piece(root, "RoadRight", k.roadRight, k.asphalt);
    Piece(root, "Markings", k.markings, k.marking);
    Piece(root, "ShoulderLeft", k.shoulderLeft, k.shoulder);
    Piece(root, "ShoulderRight", k.shoulderRight, k.shoulder);
    r.meadowLeft = Piece(root, names::kMeadowLeft, k.verge[0], k.ground);
    r.meadowRight = Piece(root, names::kMeadowRight, k.verge[1], k.ground);
    return r;
}

// The plain road with its shoulders, rails and verges.
void BuildPlainRoad(SceneObject& root, const Kit& k) {
    AddRoadSurface(root, k);
    Piece(root, "Rails", k.railFull, k.decor);
}

// Street lamps line the city's road whatever the layout.
void AddCityLamps(SceneObject& root, const Kit& k) {
    SceneObject* lamps = Piece(root, "Lamps", k.lamps, k.decor);
    Piece(*lamps, "Lens", k.lampLenses, k.lit);
    Piece(*lamps, "Glow", k.lampHalos, k.glow);
}

// One layout per pooled segment: four open stretches, a river or a
// crossing, so a run of ten segments mostly shows one or two of each.
void AddLayouts(SceneObject& root, const Kit& k, Segment& segment) {
    SceneObject* scenery = OneOf(root, names::kScenery);
    for (int i = 0; i < kOpenLayouts; ++i) BuildOpen(*Group(*scenery, names::kOpenLayout), k, segment, i < 2);
    BuildRiver(*Group(*scenery, names::kRiverLayout), k, segment);
    BuildCrossing(*Group(*scenery, names::kCrossingLayout), k, segment);
}

// The far land behind both sides, and the rocks at its foot.
void AddFarLand(SceneObject& root, const Kit& k, Segment& segment) {
    const FarPieces left = FarSide(root, k, -1), right = FarSide(root, k, 1);
    segment.objHillLeft = left.hill;
    segment.objHillRight = right.hill;
    segment.objMeadowToHillLeft = left.footStart;
    segment.objMeadowToHillRight = right.footStart;
    segment.objHillToMeadowLeft = left.footEnd;
    segment.objHillToMeadowRight = right.footEnd;
}

engine::Template SegmentTemplate(int location) {
    const LocationStyle& style = LocationStyles()[static_cast<std::size_t>(location)];
    return {std::string("RoadSegment_") + style.name, [location](SceneObject& root) {
                const std::shared_ptr<const Kit> kit = KitFor(location);
                const Kit& k = *kit;
                auto* segment = root.AddComponent<Segment>();
                const RoadSurface road = AddRoadSurface(root, k);
                segment->objRoadLeft = road.roadLeft;
                segment->objRoadRight = road.roadRight;
                segment->objMeadowLeft = road.meadowLeft;
                segment->objMeadowRight = road.meadowRight;
                if (k.style->kind == LocationKind::City) AddCityLamps(root, k);
                AddLayouts(root, k, *segment);
                AddFarLand(root, k, *segment);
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