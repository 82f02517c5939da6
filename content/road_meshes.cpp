// The road's own meshes; see road_meshes.h.
#include "content/road_meshes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/roadside_shapes.h"

namespace road_kit {

MeshPtr Strip(float x0, float x1, float y, const char* name, float z0, float z1) {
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
// The far stand-in of a stretch of rail on one side: the faces that look at
// the road (the beam's front and top, the lip's front, each post's front).
void AddFarRail(MeshBuilder& b, float side, Vec2 stretch) {
    const float x = side * kRailX;
    const Vec3 toRoad{-side, 0, 0};
    const auto front = [&](float fx, float y0, float y1, float z0, float z1, Color color) {
        const Vec3 quad[4] = {{fx, y0, z0}, {fx, y1, z0}, {fx, y1, z1}, {fx, y0, z1}};
        b.AddPolygon(quad, toRoad, color);
    };
    front(x - side * 0.035f, 0.55f, 0.81f, stretch.x, stretch.y, kRailSteel);
    const float inner = x - side * 0.035f, outer = x + side * 0.035f;
    const Vec3 top[4] = {{inner, 0.81f, stretch.x}, {outer, 0.81f, stretch.x}, {outer, 0.81f, stretch.y},
                         {inner, 0.81f, stretch.y}};
    b.AddPolygon(top, {0, 1, 0}, kRailSteel);
    front(x + side * 0.02f - side * 0.03f, 0.49f, 0.55f, stretch.x, stretch.y, Shade(kRailSteel, 0.7f));
    for (float z = stretch.x + 0.3f; z < stretch.y; z += 4)
        front(x + side * 0.06f, 0, 0.8f, z - 0.06f, z + 0.06f, kPostDark);
}

MeshPtr GuardRails(std::initializer_list<Vec2> stretches, const char* name, Detail detail) {
    MeshBuilder b;
    if (detail == Detail::Far) {
        for (float side : {-1.0f, 1.0f})
            for (const Vec2 s : stretches) AddFarRail(b, side, s);
        return b.Build(std::string(name) + "_far");
    }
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

}  // namespace road_kit
