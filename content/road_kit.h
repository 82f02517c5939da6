// The pieces of one location's road segments: the segment's measures, the
// shared colours, and the kit of meshes and materials every pooled segment
// of the location draws. Internal to the road content (road_templates.cpp
// and the files it is split into).
//
// Every mesh and material is built once per location and shared by the
// ten pooled segments, so the renderer draws each kind of tree, house or
// rail as one instanced batch.
#pragma once

#include <memory>
#include <vector>

#include "content/location_looks.h"
#include "content/low_poly.h"
#include "content/roadside_shapes.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace road_kit {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using lowpoly::MeshBuilder;
using roadside::Shade;
using MeshPtr = std::shared_ptr<engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

// ---- Measures of a segment ----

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

// Ground heights: the asphalt at 0, everything flat sits a little apart so
// no two surfaces fight for the same pixels.
constexpr float kMarkingY = 0.012f;
constexpr float kShoulderY = -0.004f;
constexpr float kVergeY = -0.012f;
constexpr float kPatchY = -0.006f;
constexpr float kSideRoadY = 0.004f;
constexpr float kWaterY = 0.03f;
constexpr float kBankY = 0.02f;

// ---- Shared colours ----

constexpr Color C(int r, int g, int b) { return Color::FromBytes(r, g, b); }
constexpr Color kConcrete = C(150, 148, 142);
constexpr Color kRailSteel = C(160, 166, 172);
constexpr Color kPostDark = C(70, 72, 78);
constexpr Color kWindowDark = C(40, 52, 70);
constexpr Color kSnow = C(210, 216, 226);
constexpr Color kSignGreen = C(20, 100, 60);
constexpr Color kSignBlue = C(30, 70, 150);
constexpr Color kHay = C(190, 150, 70);

// ---- Coarse stand-ins far down the road ----

// Which version of a roadside mesh to build: the full one, or the coarse
// stand-in the renderer draws once the piece is far away (the same outline
// and colours with fewer facets, no details smaller than a pixel there).
enum class Detail { Near, Far };
// Where the stand-ins take over: once a metre covers fewer than this many
// pixels of the drawn picture's height. Plants and rocks switch deep in the
// haze (about 110 m on a 720-pixel-high view, where the haze hides four
// fifths of them), the rails, which change only in details of a pixel or
// two, nearer (about 70 m).
constexpr float kSceneryFarPixelsPerUnit = 8;
constexpr float kRailsFarPixelsPerUnit = 12;

// ---- The kit of one location ----

struct Kit {
    const LocationStyle* style = nullptr;
    // Road.
    MeshPtr roadLeft, roadRight, markings, shoulderLeft, shoulderRight, verge[2];
    MeshPtr railFull, railRiver, railCrossing, bridge, lamps, lampLenses, lampHalos;
    MeshPtr river[2], sideRoad[2], roadCrossing[2], gantry, gantryGlow;
    // Scenery by kind, filled per location.
    std::vector<MeshPtr> trees;   // tall roadside plants
    std::vector<MeshPtr> bushes;  // low plants
    MeshPtr rock, patch, mound, bigMound, fence, sign, reeds, billboard;
    MeshPtr house, houseWindows, barn, silo, windmill, windmillSails, hay;  // farm
    MeshPtr cabin, cabinWindows, woodpile;                                  // snow
    MeshPtr mesa, spire, adobe, waterTower, cactusSmall;                    // canyon
    MeshPtr tower[3], towerWindows[3], warehouse, hedge, corner, cornerWindows;  // city
    // Materials.
    MaterialPtr asphalt, marking, shoulder, ground, patchMaterial, decor, water, glow, lit;
    std::vector<std::shared_ptr<const engine::Texture>> patchTextures;
};

// The kit of a location (0 to kLocationCount - 1), built the first time a
// segment there needs it and kept for the process: each run's segments, and
// every run after it, draw the same meshes.
std::shared_ptr<const Kit> KitFor(int location);

}  // namespace road_kit
