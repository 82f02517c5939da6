// The roadside scenery's meshes; see scenery_meshes.h.
#include "content/scenery_meshes.h"

#include <algorithm>
#include <string>

#include "content/roadside_shapes.h"

namespace road_kit {

namespace {
// The mesh name of a version: the far stand-in's ends in "_far".
std::string Named(std::string name, Detail detail) { return detail == Detail::Far ? name + "_far" : name; }
constexpr bool IsFar(Detail detail) { return detail == Detail::Far; }
}  // namespace

// The trunk is a box centred at 0.3 of the height and 0.6 tall, so it stands on y = 0 and ends
// inside the crown. The two blobs take seed and seed + 1. The mesh name holds the seed and the
// detail but not the height, so trees of different heights built with one seed get the same name.
MeshPtr RoundTree(const LocationStyle& s, float height, unsigned seed, Detail detail) {
    const bool far = IsFar(detail);
    MeshBuilder b;
    b.AddBox({0, height * 0.3f, 0}, {0.32f, height * 0.6f, 0.32f}, s.trunk);
    roadside::AddBlob(b, {0, height * 0.68f, 0}, {height * 0.36f, height * 0.3f, height * 0.36f}, far ? 5 : 7,
                      far ? 3 : 4, s.foliage, seed);
    roadside::AddBlob(b, {height * 0.12f, height * 0.9f, -height * 0.06f}, {height * 0.22f, height * 0.2f, height * 0.22f},
                      far ? 5 : 6, far ? 2 : 3, Shade(s.foliage, 1.12f), seed + 1);
    return b.Build(Named("round_tree_" + std::to_string(seed), detail));
}

MeshPtr Pine(const LocationStyle& s, float height, bool snowy, unsigned seed, Detail detail) {
    const int sides = IsFar(detail) ? 5 : 7;
    MeshBuilder b;
    b.AddBox({0, height * 0.12f, 0}, {0.3f, height * 0.24f, 0.3f}, s.trunk);
    constexpr int kTiers = 3;
    // Tiers start at 0.18, 0.42 and 0.66 of the height and are each 0.42 tall, so each one
    // overlaps the next and the tip ends at 1.08 times the height.
    for (int i = 0; i < kTiers; ++i) {
        const float base = height * (0.18f + 0.24f * i);
        const float radius = height * (0.3f - 0.07f * i);
        const Color green = Shade(s.foliageDark, 1.0f + 0.08f * i);
        roadside::AddCone(b, {0, base, 0}, radius, height * 0.42f, sides, green);
        // The snow cone starts 0.2 of the height above its tier's base, where a green cone
        // tapering to a point has shrunk to about 0.52 of its radius. At 0.55 the snow lies just
        // outside it, and its top, at 0.44 against 0.42, covers the tip.
        if (snowy) roadside::AddCone(b, {0, base + height * 0.2f, 0}, radius * 0.55f, height * 0.24f, sides, kSnow);
    }
    (void)seed;
    // The height is cut to a whole number in the name: 7.9 gives "pine_7", the same as 7.2.
    return b.Build(Named(std::string(snowy ? "snow_pine_" : "pine_") + std::to_string(static_cast<int>(height)), detail));
}

MeshPtr Bush(Color color, float size, unsigned seed, Detail detail) {
    const bool far = IsFar(detail);
    MeshBuilder b;
    roadside::AddBlob(b, {0, 0, 0}, {size, size * 0.7f, size * 0.85f}, far ? 5 : 6, far ? 2 : 3, color, seed, true);
    roadside::AddBlob(b, {size * 0.6f, 0, size * 0.3f}, {size * 0.6f, size * 0.5f, size * 0.6f}, far ? 4 : 5,
                      far ? 2 : 3, Shade(color, 1.1f), seed + 3, true);
    return b.Build(Named("bush_" + std::to_string(seed), detail));
}

// The blob seeds are fixed at 5, 6 and 7, so the rock's shape inputs do not vary between calls;
// only the colour, the cap and the detail do. The cap is not part of the name.
MeshPtr Rock(const LocationStyle& s, bool snowCap, Detail detail) {
    const bool far = IsFar(detail);
    MeshBuilder b;
    roadside::AddBlob(b, {0, 0, 0}, {1.3f, 1.0f, 1.0f}, far ? 5 : 6, far ? 2 : 3, s.rock, 5, true);
    roadside::AddBlob(b, {1.1f, 0, 0.5f}, {0.7f, 0.55f, 0.6f}, far ? 4 : 5, 2, Shade(s.rock, 0.9f), 6, true);
    if (snowCap) roadside::AddBlob(b, {0, 0.72f, 0}, {1.0f, 0.3f, 0.8f}, far ? 5 : 6, 2, kSnow, 7, true);
    return b.Build(Named("rock", detail));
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

// The origin and the size {5, 3, 7} repeat those passed for the walls in FarmHouse. Change both
// together, or the details no longer line up with the facade.
MeshPtr FarmHouseWindows(const LocationStyle& s) {
    MeshBuilder b;
    roadside::AddFacadeDetails(b, {0, 0, 0}, {5, 3, 7}, s.kind == LocationKind::City ? s.lamp : kWindowDark,
                               Shade(s.roof, 0.7f), 3);
    return b.Build("farm_house_windows");
}

MeshPtr Barn(const LocationStyle& s) {
    MeshBuilder b;
    // The body is 7 wide, which puts its road side at x = -3.5. The trim boxes below are 0.05
    // thick around x = -3.53, so they span -3.555 to -3.505 and stand just in front of the wall
    // instead of sharing its plane.
    roadside::AddGableHouse(b, {0, 0, 0}, {7, 4.2f, 9}, 3.0f, s.accent, C(70, 66, 66), 0.35f);
    // White trim: the doors' cross and frame on the road side.
    const float x = -3.53f;
    const Color white = C(230, 226, 220);
    b.AddBox({x, 1.6f, 0}, {0.05f, 3.2f, 0.2f}, white);
    b.AddBox({x, 3.2f, 0}, {0.05f, 0.2f, 3.6f}, white);
    for (float z : {-1.8f, 1.8f}) b.AddBox({x, 1.6f, z}, {0.05f, 3.2f, 0.2f}, white);
    const Vec3 d1[4] = {{x, 0, -1.8f}, {x, 0.25f, -1.8f}, {x, 3.2f, -0.1f}, {x, 2.95f, -0.1f}};
    b.AddPolygon(d1, {-1, 0, 0}, white);
    // The mirror of d1 across z = 0, with its points listed in the opposite direction so that both
    // quads still run the same way round when seen from the road.
    const Vec3 d2[4] = {{x, 0, 1.8f}, {x, 2.95f, 0.1f}, {x, 3.2f, 0.1f}, {x, 0.25f, 1.8f}};
    b.AddPolygon(d2, {-1, 0, 0}, white);
    return b.Build("barn");
}

MeshPtr Silo() {
    MeshBuilder b;
    roadside::AddPrismY(b, {0, 0, 0}, 1.5f, 8, 10, C(126, 128, 132));
    roadside::AddCone(b, {0, 8, 0}, 1.6f, 1.4f, 10, C(150, 64, 48));
    // The hoops have the same ten sides as the body and a radius 0.03 larger, so they show as thin
    // raised bands.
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

MeshPtr WindmillSails(const LocationStyle& s, Detail detail) {
    MeshBuilder b;
    const Color frame = Shade(s.trunk, 1.2f), cloth = C(210, 204, 190);
    for (int i = 0; i < 4; ++i) {
        // Quarter turns only: each sail then lies along y or z, which the axis-aligned boxes below
        // rely on. Any other angle would need rotated geometry. The sails are built around the
        // origin, so the mesh can turn about its own x axis.
        const float a = engine::kPi / 2 * static_cast<float>(i);
        const float cy = std::cos(a), cz = std::sin(a);
        if (IsFar(detail)) {
            // Far away the lattice reads as one bar and one cloth panel a sail.
            constexpr float kLength = 5.0f, kMiddle = 2.5f;
            // The absolute cosine and sine choose which side of the box is long. For i = 0, cy is
            // 1 and cz is 0, so the bar is centred at y = 2.5, is 5 tall and 0.16 wide, and
            // reaches from the hub to the sail's end.
            b.AddBox({0, cy * kMiddle, cz * kMiddle},
                     {0.12f, 0.16f + std::fabs(cy) * (kLength - 0.16f), 0.16f + std::fabs(cz) * (kLength - 0.16f)}, frame);
            // (-cz, cy) is the direction at right angles to the sail, so the cloth sits 0.55 to
            // one side of the bar, the same side in turning order for all four. For i = 0 it is 4
            // tall and 0.5 wide, from y = 0.5 to 4.5.
            b.AddBox({0.05f, cy * kMiddle - cz * 0.55f, cz * kMiddle + cy * 0.55f},
                     {0.04f, 0.5f + std::fabs(cy) * (kLength - 1.5f), 0.5f + std::fabs(cz) * (kLength - 1.5f)}, cloth);
            continue;
        }
        // Each sail a lattice bar with a cloth panel beside it, in the y-z plane.
        for (float r = 0.5f; r < 5.5f; r += 1.0f) {
            b.AddBox({0, cy * r, cz * r}, {0.12f, 0.16f + std::fabs(cz) * 0.84f, 0.16f + std::fabs(cy) * 0.84f}, frame);
            b.AddBox({0.05f, cy * r - cz * 0.55f, cz * r + cy * 0.55f},
                     {0.04f, 0.1f + std::fabs(cz) * 0.9f, 0.1f + std::fabs(cy) * 0.9f}, cloth);
        }
    }
    return b.Build(Named("windmill_sails", detail));
}

MeshPtr Fence(float length, Color wood) {
    MeshBuilder b;
    // The fence starts at z = 0 and runs toward +z; it is not centred. A length of 10 gives posts
    // at 0, 2.5, 5, 7.5 and 10. A length of 6 gives posts at 0, 2.5 and 5, and the rails run on
    // past the last one.
    for (float z = 0; z <= length; z += 2.5f) b.AddBox({0, 0.5f, z}, {0.14f, 1.0f, 0.14f}, Shade(wood, 0.9f));
    for (float y : {0.45f, 0.85f}) b.AddBox({0, y, length / 2}, {0.06f, 0.12f, length}, wood);
    return b.Build("fence");
}

MeshPtr HayBale() {
    MeshBuilder b;
    // The centre height equals the radius, 0.7, so the bale rests on y = 0. It lies along z from
    // -0.6 to 0.6.
    b.AddDisc({0, 0.7f}, 0.7f, 8, -0.6f, 0.6f, kHay);
    return b.Build("hay_bale");
}

// A patch on the verge: a field, a flower meadow or a sand hollow; its
// texture is picked per segment.
MeshPtr Patch() {
    MeshBuilder b;
    // The height is relative to the verge, so a patch placed at kVergeY ends up at kPatchY.
    roadside::AddTiledGround(b, -8, -6, 8, 6, kPatchY - kVergeY, 8);
    return b.Build("verge_patch");
}

MeshPtr Cabin(const LocationStyle& s) {
    MeshBuilder b;
    // Log walls: alternate bands of the same brown.
    for (int i = 0; i < 6; ++i)
        b.AddBox({0, 0.22f + 0.44f * i, 0}, {4.2f, 0.44f, 5.2f}, Shade(s.wall, i % 2 ? 0.9f : 1.0f));
    // The top of the log walls: six bands of 0.44 make 2.64. Changing the number or height of the
    // bands means changing this too, or the gables will leave a gap or sink into the walls.
    const float top = 2.64f;
    const Vec3 gable[2][3] = {{{-2.1f, top, -2.6f}, {2.1f, top, -2.6f}, {0, top + 1.8f, -2.6f}},
                              {{-2.1f, top, 2.6f}, {2.1f, top, 2.6f}, {0, top + 1.8f, 2.6f}}};
    b.AddPolygon(gable[0], {0, 0, -1}, s.wall);
    b.AddPolygon(gable[1], {0, 0, 1}, s.wall);
    // Each slope runs from the eaves at x = 2.6, y = 2.29 to the ridge at y = 4.54. Above the
    // wall's edge, x = 2.1, it is at about 2.72, so it clears the gable's corner at 2.64. It also
    // overhangs the gables by 0.4 at both ends.
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 roof[4] = {{side * 2.6f, top - 0.35f, -3.0f}, {0, top + 1.9f, -3.0f}, {0, top + 1.9f, 3.0f},
                              {side * 2.6f, top - 0.35f, 3.0f}};
        // The same four points are added twice with opposite normals, as snow above and dark
        // boards below. (0.6, 0.8) has unit length and is close to the slope's real normal of
        // about (0.65, 0.76).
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
    // Rows of four, three and two logs. Each row moves in by 0.4, half the 0.8 spacing, so its
    // logs sit over the gaps below: x starts at -1.2, then -0.8, then -0.4. The top row ends at y
    // = 1.87, just under the snow slab, which begins at 1.9.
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
    // Heights of 3.5, 3.1, 2.7 and 2.3 stack to 11.6. A band narrows to 0.93 of its radius while
    // the next starts at 0.9, which leaves a small ledge: the first ends at 8.37 and the second
    // begins at 8.1. The count must match the bands array.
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
    // The cap starts at radius 1.4 on a column that has narrowed to 1.2, so it overhangs by 0.2.
    roadside::AddCone(b, {0, 11, 0}, 1.4f, 1.2f, 6, Shade(s.rock, 1.1f), 0.4f);
    return b.Build("spire");
}

// The arms' heights scale with the plant, but their reach and thickness are fixed. At height 5 one
// arm rises from 2.25 to 3.75 and the other from 3.0 to 4.1. Each begins with a box whose inner
// end lies within the trunk's radius of 0.32, so no gap shows.
MeshPtr Saguaro(const LocationStyle& s, float height, Detail detail) {
    const int sides = IsFar(detail) ? 4 : 6;
    MeshBuilder b;
    const Color g = s.foliage;
    roadside::AddPrismY(b, {0, 0, 0}, 0.32f, height, sides, g);
    roadside::AddCone(b, {0, height, 0}, 0.32f, 0.3f, sides, Shade(g, 1.1f));
    // Two arms bent upward.
    b.AddBox({0.55f, height * 0.45f, 0}, {0.8f, 0.4f, 0.4f}, Shade(g, 0.95f));
    roadside::AddPrismY(b, {0.85f, height * 0.45f, 0}, 0.22f, height * 0.3f, sides, g);
    b.AddBox({-0.5f, height * 0.6f, 0}, {0.7f, 0.36f, 0.36f}, Shade(g, 0.95f));
    roadside::AddPrismY(b, {-0.75f, height * 0.6f, 0}, 0.2f, height * 0.22f, sides, g);
    return b.Build(Named("saguaro_" + std::to_string(static_cast<int>(height)), detail));
}

MeshPtr SmallCactus(const LocationStyle& s, Detail detail) {
    const bool far = IsFar(detail);
    MeshBuilder b;
    roadside::AddBlob(b, {0, 0, 0}, {0.45f, 0.6f, 0.45f}, far ? 5 : 7, far ? 2 : 3, s.foliage, 11, true);
    roadside::AddBlob(b, {0, 0.6f, 0}, {0.12f, 0.1f, 0.12f}, far ? 4 : 5, 2, C(230, 80, 120), 12, true);
    return b.Build(Named("small_cactus", detail));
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
    // The base is at y = 0 and the block is centred in x and z. TowerWindows works out its faces
    // from the same size, so both must be given equal values.
    b.AddBox({0, size.y / 2, 0}, size, color);
    b.AddBox({0, size.y + 0.25f, 0}, {size.x + 0.2f, 0.5f, size.z + 0.2f}, Shade(color, 0.85f));
    b.AddBox({size.x * 0.15f, size.y + 1.0f, size.z * 0.2f}, {size.x * 0.35f, 1.5f, size.z * 0.3f}, Shade(color, 0.75f));
    // A lit shop front at street level.
    b.AddBox({-size.x / 2 - 0.3f, 3.2f, 0}, {0.8f, 0.2f, size.z * 0.9f}, s.accent);
    return b.Build("tower_" + std::to_string(index));
}

namespace {

// A window pane: a quad on the building face at `x` facing -x (toward the road).
void AddPane(MeshBuilder& b, float x, float y, float z, float height, float width, Color color) {
    // The height runs along y and the width along z, in that order in the parameters.
    const Vec3 quad[4] = {{x, y - height / 2, z - width / 2}, {x, y + height / 2, z - width / 2},
                          {x, y + height / 2, z + width / 2}, {x, y - height / 2, z + width / 2}};
    b.AddPolygon(quad, {-1, 0, 0}, color);
}

}  // namespace

// The lit windows of a building: some on, some off.
MeshPtr TowerWindows(const LocationStyle& s, Vec3 size, int index) {
    MeshBuilder b;
    const float x = -size.x / 2 - 0.03f;
    // Starting at a different n for each building shifts the pattern of dark windows without any
    // random numbers, so a given index always gives the same building.
    int n = index * 7;
    // Rows start above the awning and stop a unit below the roof: a height of 12 gives rows at
    // 4.2, 6.6 and 9.0. A building 5.2 tall or lower gets no rows, only the shop window.
    for (float y = 4.2f; y < size.y - 1; y += 2.4f)
        for (float z = -size.z / 2 + 1.2f; z < size.z / 2 - 0.6f; z += 2.0f, ++n) {
            // Along a row, one window in three is dark. With index 0 in the first row, y counts as
            // 4: n = 0 gives 4 % 3 = 1, lit; n = 1 gives 9 % 3 = 0, dark; n = 2 gives 14 % 3 = 2,
            // lit.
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
    // The white triangle lies 0.02 in front of the red one, which is itself just in front of the
    // post's face at x = -0.04, so the three never share a plane.
    const Vec3 white[3] = {{-0.07f, 2.4f, -0.32f}, {-0.07f, 2.4f, 0.32f}, {-0.07f, 1.85f, 0}};
    b.AddPolygon(white, {-1, 0, 0}, C(240, 240, 240));
    return b.Build("yield_sign");
}

MeshPtr Reeds(const LocationStyle& s) {
    MeshBuilder b;
    for (int i = 0; i < 9; ++i) {
        const float z = static_cast<float>(i) * 0.7f - 3;
        // (i * 5) % 3 runs 0, 2, 1 and repeats, giving heights of 0.8, 1.4 and 1.1. The clump
        // looks uneven yet comes out the same on each build.
        const float h = 0.8f + 0.3f * static_cast<float>((i * 5) % 3);
        b.AddBox({0.3f * static_cast<float>(i % 3), h / 2, z}, {0.08f, h, 0.08f}, Shade(s.foliage, 1.1f));
    }
    return b.Build("reeds");
}

// A roadside diner / shop at the corner of the crossing.
MeshPtr Corner(const LocationStyle& s) {
    MeshBuilder b;
    // The wall's face is at x = -3, and CornerWindows places its panes just in front of it, so a
    // change of width here must be carried over there.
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
    // The stripes are painted into a copy, which leaves the texture returned by NoiseTile as it
    // was.
    auto t = std::make_shared<engine::Texture>(*base);
    // Rows across x, four to a tile, so a field shows its furrows.
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            std::uint8_t* p = &t->rgba[(static_cast<std::size_t>(y) * t->width + x) * 4];
            // Stripes are four pixels wide: x from 0 to 3 takes b, 4 to 7 takes a, and so on.
            const Color c = (x / 4) % 2 ? a : b;
            // The red channel serves as the brightness for all three channels, as the base tile is
            // made from white. It has to be read before p[0] is overwritten below.
            const float n = p[0] / 255.0f;
            // The noise scales the colour: 0.5 with a noise byte of 230 gives 115. The cap at 255
            // matters for colours brighter than 1, since converting a larger float to a byte is
            // undefined. Alpha, p[3], keeps the base tile's value.
            p[0] = static_cast<std::uint8_t>(std::min(255.0f, c.r * n * 255));
            p[1] = static_cast<std::uint8_t>(std::min(255.0f, c.g * n * 255));
            p[2] = static_cast<std::uint8_t>(std::min(255.0f, c.b * n * 255));
        }
    return t;
}

}  // namespace road_kit
