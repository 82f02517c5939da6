// The roadside biomes of each location; see roadside_biomes.h.
#include "content/roadside_biomes.h"

#include <initializer_list>
#include <iterator>

#include "content/road_pieces.h"
#include "run/RandomTexture.h"
#include "run/Segment.h"
#include "ui/Rotate.h"

namespace road_kit {

namespace {

// A patch on the verge that shows one of the location's patch textures.
void AddPatch(SceneObject& parent, const Kit& k, Vec3 at, float yaw = 0, float scale = 1) {
    SceneObject* patch = Piece(parent, "Patch", k.patch, k.patchMaterial, at, yaw, scale);
    patch->AddComponent<RandomTexture>()->texture = k.patchTextures;
}

// Bushes and small plants near the shoulder, each kept by its own chance;
// a place is (x, z, chance in percent).
void VergeBushes(SceneObject& parent, const Kit& k, float side, std::initializer_list<Vec3> places) {
    SceneObject* bushes = DecorGroup(parent, "Bushes");
    int i = 0;
    for (const Vec3 p : places) {
        // The place's y is the position along z, and its z is the chance. Mesh, yaw and scale
        // follow from the index, so a list gives the same bushes each time: the third place is
        // turned 74 degrees at scale 1.1, and the fourth starts again at 0.9. The kit must have at
        // least one bush, or the modulo divides by zero.
        Decor(*bushes, "Bush", k.bushes[static_cast<std::size_t>(i) % k.bushes.size()], k.decor, At(side, p.x, 0, p.y),
              static_cast<int>(p.z), 37.0f * i, 0.9f + 0.1f * (i % 3));
        ++i;
    }
}

// A grove: trees of every size, some of which stay away per segment.
void Grove(SceneObject& s, const Kit& k, float side, Segment&) {
    SceneObject* trees = DecorGroup(s, "Trees");
    // Each row is x away from the road, z along the segment and the chance in percent.
    const float places[][3] = {{12, 3, 90}, {15, 10, 80}, {11.5f, 17, 70}, {18, 24, 85}, {13, 29, 60},
                               {22, 6, 75}, {26, 15, 80}, {21, 20, 70}, {30, 27, 75}, {34, 9, 70}};
    // The tree mesh cycles through the kit while the scale runs through four steps from 0.85 to
    // 1.09, so the fifth tree is back at 0.85 but turned 188 degrees.
    for (std::size_t i = 0; i < std::size(places); ++i)
        Decor(*trees, "Tree", k.trees[i % k.trees.size()], k.decor, At(side, places[i][0], 0, places[i][1]),
              static_cast<int>(places[i][2]), 47.0f * i, 0.85f + 0.08f * (i % 4));
    VergeBushes(s, k, side, {{9.6f, 7, 60}, {10, 21, 50}});
}

// The group carries the position while the house and its windows sit at its origin with the same
// turn, which keeps the two meshes aligned. On the left the group is at x = -22 and both are
// turned 180 degrees. The segment gets the group, so its pointer covers both meshes.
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
    // Each patch carries its own RandomTexture, so the three fields do not share one texture
    // choice.
    AddPatch(s, k, At(side, 38, 0, 16), 90, 1.3f);
    // A windmill between the fields, its sails turning toward the road.
    SceneObject* mill = Piece(s, "Windmill", k.windmill, k.decor, At(side, 29.5f, 0, 16), Facing(side));
    // The offset is in the mill's frame, so the mill's turn carries it to the road side: the
    // sails' centre is at x = 27.2 on the right (29.5 - 2.3) and at -27.2 on the left, where the
    // half turn flips the offset.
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
    // With a chance of 100 this tree stays whenever the meadow is shown; the other decorations
    // here may be missing.
    Decor(*decor, "BigTree", k.trees[1], k.decor, At(side, 20, 0, 22), 100, 0, 1.25f);
    Decor(*decor, "Rock", k.rock, k.decor, At(side, 14, 0, 6), 70, 30);
    Decor(*decor, "Rock", k.rock, k.decor, At(side, 27, 0, 12), 50, 200, 0.7f);
    // The tree index is fixed here instead of wrapped by the list's size, so a kit used with this
    // biome needs at least four trees. Hills and Ranch rely on the same.
    Decor(*decor, "Tree", k.trees[3], k.decor, At(side, 34, 0, 4), 70);
    Decor(*decor, "Tree", k.trees[3], k.decor, At(side, 37, 0, 9), 70, 80, 1.2f);
    VergeBushes(s, k, side, {{9.5f, 3, 70}, {10.2f, 11, 60}, {9.8f, 19, 60}, {10.5f, 28, 70}});
}

void Hills(SceneObject& s, const Kit& k, float side, Segment&) {
    // Multiplying by the side mirrors the turn: 40 degrees on the right, -40 on the left.
    Piece(s, "Hill", k.mound, k.decor, At(side, 27, 0, 16), 40 * side);
    SceneObject* top = DecorGroup(s, "OnTheHill");
    // The heights of this tree and the next are fixed numbers, not taken from the mound's surface.
    // Moving, turning or scaling the mound means setting them again, or the trees float or sink.
    // The third tree and the rock stand on the ground beside it, at y = 0.
    Decor(*top, "Tree", k.trees[3], k.decor, At(side, 24, 2.5f, 10), 70);
    Decor(*top, "Tree", k.trees[2], k.decor, At(side, 30, 3.5f, 19), 70);
    Decor(*top, "Tree", k.trees[0], k.decor, At(side, 14, 0, 28), 60);
    Decor(*top, "Rock", k.rock, k.decor, At(side, 13, 0, 5), 60, 70);
    VergeBushes(s, k, side, {{9.6f, 14, 60}, {10.2f, 24, 50}});
}

// Snow: dense pines, a cabin, snow hills and a frozen pond.
void PineForest(SceneObject& s, const Kit& k, float side, Segment&) {
    SceneObject* trees = DecorGroup(s, "Pines");
    // Scatters the pines without a random source, so the layout is the same on every build and
    // only the chances vary it. Since 7 shares no factor with 26, nor 11 with 31, no x or z
    // repeats within the 14 steps. Pine 4 gets x = 11 + 28 % 26 = 13 and z = 1 + 44 % 31 = 14.
    // Overall x runs from 11 to 36 and z from 1 to 29, inside the segment's 32 units.
    for (int i = 0; i < 14; ++i) {
        const float x = 11 + static_cast<float>((i * 7) % 26);
        const float z = 1 + static_cast<float>((i * 11) % 31);
        // The first six pines nearly always stay, which keeps the forest dense even when many of
        // the other eight drop out.
        Decor(*trees, "Pine", k.trees[static_cast<std::size_t>(i) % k.trees.size()], k.decor, At(side, x, 0, z),
              i < 6 ? 95 : 75, 40.0f * i, 0.85f + 0.05f * (i % 5));
    }
    VergeBushes(s, k, side, {{9.6f, 5, 70}, {10.0f, 18, 60}, {9.8f, 27, 60}});
}

void CabinYard(SceneObject& s, const Kit& k, float side, Segment& segment) {
    SceneObject* house = Group(s, side < 0 ? "HouseLeft" : "HouseRight", At(side, 19, 0, 14));
    Piece(*house, "Cabin", k.cabin, k.decor, {}, Facing(side));
    // These windows use the lit material, unlike the farm house's, which are drawn with the decor
    // material.
    Piece(*house, "Windows", k.cabinWindows, k.lit, {}, Facing(side));
    (side < 0 ? segment.objHouseLeft : segment.objHouseRight) = house;
    Piece(s, "WoodPile", k.woodpile, k.decor, At(side, 16, 0, 21), 90);
    Piece(s, "Fence", k.fence, k.decor, At(side, 12, 0, 4));
    SceneObject* trees = DecorGroup(s, "Pines");
    const float places[][2] = {{27, 6}, {30, 16}, {26, 26}, {14, 3}, {35, 24}, {13, 29}};
    // All six share one chance, so the rows hold only x and z; the turn grows by 70 degrees a
    // tree, up to 350.
    for (std::size_t i = 0; i < std::size(places); ++i)
        Decor(*trees, "Pine", k.trees[i % k.trees.size()], k.decor, At(side, places[i][0], 0, places[i][1]), 80,
              70.0f * i);
}

void SnowHills(SceneObject& s, const Kit& k, float side, Segment&) {
    Piece(s, "Hill", k.mound, k.decor, At(side, 22, 0, 12), 30 * side);
    // The same mound mesh again; a different turn and the smaller scale keep it from reading as a
    // copy of the first. Neither hill has a chance, so both stand whenever this biome is shown.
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
    // The pines step outward from x = 14 to 34 and alternate between z = 3.5 and z = 28, so they
    // line both ends and leave the middle, where the pond lies at z = 16, open. Pine 3, for
    // example, stands at x = 26, z = 28.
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
    // Cycles through the first three trees only; Ranch places the fourth under another name, so
    // the order of the canyon kit's trees matters here.
    for (std::size_t i = 0; i < std::size(places); ++i)
        Decor(*cacti, "Saguaro", k.trees[i % 3], k.decor, At(side, places[i][0], 0, places[i][1]), 75, 60.0f * i);
    Decor(*cacti, "Spire", k.spire, k.decor, At(side, 44, 0, 24), 60);
    VergeBushes(s, k, side, {{9.6f, 8, 70}, {10.0f, 17, 60}, {10.2f, 26, 70}});
}

void Dunes(SceneObject& s, const Kit& k, float side, Segment&) {
    // Both dunes are the kit's mound, scaled down and turned by the same angles on either side of
    // the road.
    Piece(s, "Dune", k.mound, k.decor, At(side, 28, 0, 10), 10, 0.75f);
    Piece(s, "Dune", k.mound, k.decor, At(side, 40, 0, 25), 70, 0.9f);
    SceneObject* extras = DecorGroup(s, "Scrub");
    Decor(*extras, "Spire", k.spire, k.decor, At(side, 16, 0, 26), 50, 30, 0.8f);
    Decor(*extras, "Rock", k.rock, k.decor, At(side, 13, 0, 3), 70);
    VergeBushes(s, k, side, {{9.6f, 14, 70}, {10.1f, 21, 60}});
}

void Ranch(SceneObject& s, const Kit& k, float side, Segment& segment) {
    // The house is a single mesh here, so the segment points at the drawn piece itself rather than
    // at a group around it.
    SceneObject* house = Piece(s, side < 0 ? "HouseLeft" : "HouseRight", k.adobe, k.decor, At(side, 18, 0, 12),
                               Facing(side));
    (side < 0 ? segment.objHouseLeft : segment.objHouseRight) = house;
    Piece(s, "WaterTower", k.waterTower, k.decor, At(side, 25, 0, 22));
    Piece(s, "Fence", k.fence, k.decor, At(side, 12, 0, 4));
    SceneObject* extras = DecorGroup(s, "Yard");
    Decor(*extras, "Saguaro", k.trees[1], k.decor, At(side, 30, 0, 6), 70);
    Decor(*extras, "Tree", k.trees[3], k.decor, At(side, 14, 0, 26), 60);
    // The extra turn is mirrored: 20 degrees on the right and 160 on the left, so both boards are
    // angled toward the same end of the segment.
    Decor(*extras, "Billboard", k.billboard, k.decor, At(side, 13, 0, 28), 40, Facing(side) + side * 20);
}

// City: towers, shops, a park and a warehouse lot.

// A city block facing the road: tower `index` of the kit with its lit windows.
void CityBlock(SceneObject& parent, const Kit& k, float side, float x, float z, int index) {
    // Body and windows are picked by the same index and share the group's origin and turn, so the
    // index must be valid in both of the kit's lists and their entries must match.
    SceneObject* tower = Group(parent, "Tower", At(side, x, 0, z));
    Piece(*tower, "Body", k.tower[index], k.decor, {}, Facing(side));
    Piece(*tower, "Windows", k.towerWindows[index], k.lit, {}, Facing(side));
}

void Towers(SceneObject& s, const Kit& k, float side, Segment&) {
    // The third number is the tower's index in the kit, kept as a float and cast back: the last
    // row puts tower 1 at x = 32, z = 13, behind the two nearer the road.
    const float places[][3] = {{17, 6, 0}, {18, 20, 2}, {32, 13, 1}};
    for (const auto& p : places) CityBlock(s, k, side, p[0], p[1], static_cast<int>(p[2]));
    VergeBushes(s, k, side, {{10.0f, 13, 60}, {10.0f, 28, 60}});
}

// Nothing in this biome has a chance of staying away, so a segment that shows it has the shop and
// both towers.
void Shops(SceneObject& s, const Kit& k, float side, Segment& segment) {
    SceneObject* house = Group(s, side < 0 ? "HouseLeft" : "HouseRight", At(side, 15, 0, 9));
    Piece(*house, "Shop", k.corner, k.decor, {}, Facing(side));
    Piece(*house, "Windows", k.cornerWindows, k.lit, {}, Facing(side));
    (side < 0 ? segment.objHouseLeft : segment.objHouseRight) = house;
    CityBlock(s, k, side, 17, 23, 1);
    CityBlock(s, k, side, 33, 16, 2);
}

void Park(SceneObject& s, const Kit& k, float side, Segment&) {
    AddPatch(s, k, At(side, 19, 0, 16), 0, 1.0f);
    Piece(s, "Hedge", k.hedge, k.decor, At(side, 10.5f, 0, 16));
    SceneObject* trees = DecorGroup(s, "Trees");
    const float places[][2] = {{14, 4}, {20, 9}, {15, 25}, {24, 22}, {28, 12}, {13, 15}};
    for (std::size_t i = 0; i < std::size(places); ++i)
        Decor(*trees, "Tree", k.trees[i % k.trees.size()], k.decor, At(side, places[i][0], 0, places[i][1]), 80,
              40.0f * i);
    // Set at x = 38, beyond the farthest tree at 28, so the park has a building as its backdrop.
    CityBlock(s, k, side, 38, 18, 0);
}

void Industry(SceneObject& s, const Kit& k, float side, Segment&) {
    Piece(s, "Warehouse", k.warehouse, k.decor, At(side, 20, 0, 16), Facing(side));
    AddPatch(s, k, At(side, 14, 0, 4), 90, 0.6f);
    Piece(s, "Fence", k.fence, k.decor, At(side, 11.5f, 0, 4));
    SceneObject* extras = DecorGroup(s, "Lot");
    Decor(*extras, "Billboard", k.billboard, k.decor, At(side, 12, 0, 27), 70, Facing(side) + side * 15);
    // A decoration draws one mesh, so this is the tower's body without the lit windows that
    // CityBlock adds; its single chance decides the whole tower.
    Decor(*extras, "Tower", k.tower[2], k.decor, At(side, 36, 0, 8), 60, Facing(side));
}

}  // namespace

// BuildOpen calls each builder in the list once per side of each open layout and puts the result
// in its own child of a OneOf group. The list is therefore the set of choices for a side, and each
// builder has to leave a complete scene within the parent it is given. Builders that record no
// house still take the segment, because one list needs one signature.
std::vector<SideBuilder> SideBiomes(LocationKind kind) {
    switch (kind) {
        case LocationKind::Countryside: return {Grove, Farm, Fields, Meadow, Hills};
        // The forest is listed twice and so makes two of the five children, which doubles its
        // share if the children are picked evenly.
        case LocationKind::Snow: return {PineForest, CabinYard, SnowHills, FrozenPond, PineForest};
        case LocationKind::Canyon: return {MesaView, CactusFlat, Dunes, Ranch};
        case LocationKind::City: return {Towers, Shops, Park, Industry};
    }
    // Reached only by a value outside the four kinds; the side's choice group then has no
    // children.
    return {};
}

}  // namespace road_kit
