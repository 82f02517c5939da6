// The roadside scenery's meshes: plants, rocks and hills, and the
// buildings of each location (farm, snowy cabins, canyon ranch, city
// blocks). Buildings face -x, toward a road on their left. Each is built
// once per location (road_kit.h).
#pragma once

#include <memory>
#include <string>

#include "content/road_kit.h"

namespace road_kit {

// ---- Plants, rocks and ground ----
// (Those with a Detail build their full version or their far stand-in.)
MeshPtr RoundTree(const LocationStyle& s, float height, unsigned seed, Detail detail = Detail::Near);
MeshPtr Pine(const LocationStyle& s, float height, bool snowy, unsigned seed, Detail detail = Detail::Near);
MeshPtr Bush(Color color, float size, unsigned seed, Detail detail = Detail::Near);
MeshPtr Rock(const LocationStyle& s, bool snowCap, Detail detail = Detail::Near);
MeshPtr Mound(Color color, float rx, float rz, float h, unsigned seed, const char* name);
MeshPtr Saguaro(const LocationStyle& s, float height, Detail detail = Detail::Near);
MeshPtr SmallCactus(const LocationStyle& s, Detail detail = Detail::Near);
MeshPtr Reeds(const LocationStyle& s);
MeshPtr Hedge(const LocationStyle& s);
// A patch on the verge: a field, a flower meadow or a sand hollow; its
// texture is picked per segment.
MeshPtr Patch();
// A noise tile striped in rows of `a` and `b`, for fields and parking lots.
std::shared_ptr<const engine::Texture> StripeTile(std::string name, Color a, Color b, unsigned seed);

// ---- Farm ----
MeshPtr FarmHouse(const LocationStyle& s);
MeshPtr FarmHouseWindows(const LocationStyle& s);
MeshPtr Barn(const LocationStyle& s);
MeshPtr Silo();
// A windmill's tower; its sails are their own mesh, turning about the axis
// that points at the road.
MeshPtr WindmillTower(const LocationStyle& s);
MeshPtr WindmillSails(const LocationStyle& s, Detail detail = Detail::Near);
MeshPtr Fence(float length, Color wood);
MeshPtr HayBale();

// ---- Snow ----
MeshPtr Cabin(const LocationStyle& s);
MeshPtr CabinWindows(const LocationStyle& s);
MeshPtr WoodPile(const LocationStyle& s);

// ---- Canyon ----
MeshPtr Mesa(const LocationStyle& s);
MeshPtr Spire(const LocationStyle& s);
MeshPtr Adobe(const LocationStyle& s);
MeshPtr WaterTower(const LocationStyle& s);

// ---- City and the roadside ----
// A city building of `size`, and its lit windows (some on, some off).
MeshPtr Tower(const LocationStyle& s, Vec3 size, Color color, int index);
MeshPtr TowerWindows(const LocationStyle& s, Vec3 size, int index);
MeshPtr Warehouse(const LocationStyle& s);
MeshPtr Billboard(const LocationStyle& s);
MeshPtr Sign();
// A roadside diner / shop at the corner of the crossing, and its windows.
MeshPtr Corner(const LocationStyle& s);
MeshPtr CornerWindows(const LocationStyle& s);

}  // namespace road_kit
