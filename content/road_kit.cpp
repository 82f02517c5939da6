// Builds the kit of one location: its road and scenery meshes, the verge
// patches' textures and the materials, once per location for the process.
#include "content/road_kit.h"

#include <array>
#include <string>

#include "content/road_meshes.h"
#include "content/road_pieces.h"
#include "content/scenery_meshes.h"

namespace road_kit {

namespace {

// A mesh built by `build` at full detail, with its far stand-in (the same
// call at far detail) registered for every piece that draws it.
template <class Build>
MeshPtr WithFar(Build build, float pixelsPerUnit = kSceneryFarPixelsPerUnit) {
    MeshPtr near = build(Detail::Near);
    SetFarStandIn(near, build(Detail::Far), pixelsPerUnit);
    return near;
}

MaterialPtr Lit(Color color, std::shared_ptr<const engine::Texture> texture = nullptr) {
    return lowpoly::MakeMaterial(engine::ShaderRole::StandardLit, color, std::move(texture));
}

// The asphalt, shoulders and verges, the river and the crossing road, rails,
// lamps, the bridge and the sign gantry.
void AddRoadMeshes(Kit& k, const LocationStyle& s) {
    // The asphalt is two halves that meet at x = 0. Shoulders and verges follow outward and share
    // their edge values (6.5, then 8), so a changed width moves both neighbours and opens no gap.
    k.roadLeft = Strip(-kRoadHalfWidth, 0, 0, "road_left");
    k.roadRight = Strip(0, kRoadHalfWidth, 0, "road_right");
    k.markings = Markings();
    k.shoulderLeft = Strip(-kShoulderEnd, -kRoadHalfWidth, kShoulderY, "shoulder_left");
    k.shoulderRight = Strip(kRoadHalfWidth, kShoulderEnd, kShoulderY, "shoulder_right");
    k.verge[0] = Strip(-kVergeEnd, -kShoulderEnd, kVergeY, "verge_left");
    k.verge[1] = Strip(kShoulderEnd, kVergeEnd, kVergeY, "verge_right");
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the left side (-1) and index 1 the right (+1), the same order as the verges
        // above. Code that picks from these arrays relies on it.
        const float side = i == 0 ? -1.0f : 1.0f;
        k.river[i] = River(side, s);
        k.sideRoad[i] = SideRoad(side);
        k.roadCrossing[i] = RoadCrossing(side);
    }
    k.railFull = WithFar([](Detail d) { return GuardRails({{0, kSegmentLength}}, "rails", d); },
                         kRailsFarPixelsPerUnit);
    // Rails run from 0 to 7.5 and from 24.5 to 32, leaving out the stretch of the bridge.
    k.railRiver = WithFar(
        [](Detail d) { return GuardRails({{0, kBridgeZ0}, {kBridgeZ1, kSegmentLength}}, "rails_river", d); },
        kRailsFarPixelsPerUnit);
    // The gap is the crossing road widened by 1.5 at each end: rails stop at 10.5 and start again
    // at 21.5, which leaves the junction open.
    k.railCrossing = WithFar(
        [](Detail d) {
            return GuardRails({{0, kCrossZ0 - 1.5f}, {kCrossZ1 + 1.5f, kSegmentLength}}, "rails_crossing", d);
        },
        kRailsFarPixelsPerUnit);
    k.lamps = LampRows("lamps");
    k.lampLenses = LampLenses("lamp_lenses", s.lamp);
    k.lampHalos = LampHalos("lamp_halos", s.lamp);
    k.bridge = Bridge(s);
    k.gantry = Gantry(s);
    k.gantryGlow = GantryGlow();
}

// The location's tall plants (trees, pines, saguaros) and low ones.
void AddPlants(Kit& k, const LocationStyle& s) {
    // These helpers capture by reference, which holds only because WithFar runs the builder before
    // it returns. Storing the builder for later would leave it with dead references to the height
    // and seed.
    const auto tree = [&](float height, unsigned seed) {
        return WithFar([&](Detail d) { return RoundTree(s, height, seed, d); });
    };
    const auto pine = [&](float height, bool snowy, unsigned seed) {
        return WithFar([&](Detail d) { return Pine(s, height, snowy, seed, d); });
    };
    const auto saguaro = [&](float height) { return WithFar([&](Detail d) { return Saguaro(s, height, d); }); };
    const auto bush = [&](Color color, float size, unsigned seed) {
        return WithFar([&](Detail d) { return Bush(color, size, seed, d); });
    };
    const auto cactus = [&] { return WithFar([&](Detail d) { return SmallCactus(s, d); }); };
    // Each location gets four tall plants and two low ones. The seeds differ within a list, so
    // that plants of one kind do not come out identical. A new kind of location needs its own case
    // here, since without one both lists stay empty.
    switch (s.kind) {
        case LocationKind::Countryside:
            k.trees = {tree(5.5f, 1), tree(7.0f, 2), tree(4.5f, 3), pine(8, false, 4)};
            k.bushes = {bush(s.foliage, 0.8f, 1), bush(Shade(s.foliage, 1.15f), 0.6f, 2)};
            break;
        case LocationKind::Snow:
            k.trees = {pine(7, true, 1), pine(9.5f, true, 2), pine(5.5f, true, 3), pine(11, false, 4)};
            k.bushes = {bush(kSnow, 0.9f, 1), bush(Shade(s.foliageDark, 1.2f), 0.6f, 2)};
            break;
        case LocationKind::Canyon:
            // The canyon mixes three saguaros of different heights with one round tree, and a
            // small cactus takes the place of the second bush.
            k.trees = {saguaro(4.5f), saguaro(6), saguaro(3.5f), tree(4, 5)};
            k.bushes = {bush(C(130, 110, 60), 0.6f, 1), cactus()};
            break;
        case LocationKind::City:
            k.trees = {tree(5, 1), tree(6.5f, 2), tree(4, 3), pine(7, false, 4)};
            k.bushes = {bush(s.foliage, 0.7f, 1), bush(s.foliageDark, 0.5f, 2)};
            break;
    }
}

// Rocks, the verge patch, the hills, and the small things of the roadside.
void AddGround(Kit& k, const LocationStyle& s) {
    const bool snow = s.kind == LocationKind::Snow;
    k.rock = WithFar([&](Detail d) { return Rock(s, snow, d); });
    k.patch = Patch();
    // Snow wins first, then the canyon, then the rest. The hills take a shade slightly off the
    // ground's own colour, 1.05 or 1.1 times it, so that they stand out from the flat verge.
    k.mound = Mound(snow ? kSnow : s.kind == LocationKind::Canyon ? Shade(s.ground, 1.05f) : Shade(s.ground, 1.1f), 14, 12, 6,
                    3, "mound");
    k.bigMound = Mound(snow ? Shade(kSnow, 0.95f) : s.kind == LocationKind::Canyon ? s.rock : Shade(s.ground, 0.95f), 26,
                       20, 15, 9, "big_mound");
    k.fence = Fence(24, s.kind == LocationKind::City ? C(90, 90, 96) : Shade(s.trunk, 1.4f));
    k.sign = Sign();
    k.reeds = Reeds(s);
    k.billboard = Billboard(s);
}

// The buildings of every kind: each location's biomes pick among them, and
// the far land borrows the big mound, the mesa or the tall tower.
void AddBuildings(Kit& k, const LocationStyle& s) {
    k.house = FarmHouse(s);
    k.houseWindows = FarmHouseWindows(s);
    k.barn = Barn(s);
    k.silo = Silo();
    k.windmill = WindmillTower(s);
    k.windmillSails = WithFar([&](Detail d) { return WindmillSails(s, d); });
    k.hay = HayBale();
    k.cabin = Cabin(s);
    k.cabinWindows = CabinWindows(s);
    k.woodpile = WoodPile(s);
    k.mesa = Mesa(s);
    k.spire = Spire(s);
    k.adobe = Adobe(s);
    k.waterTower = WaterTower(s);
    k.cactusSmall = WithFar([&](Detail d) { return SmallCactus(s, d); });
    const Vec3 towerSizes[3] = {{9, 22, 12}, {8, 14, 10}, {10, 32, 10}};
    const Color towerColors[3] = {C(120, 112, 122), C(140, 84, 70), C(84, 100, 126)};
    for (int i = 0; i < 3; ++i) {
        // The tower and its window mesh are built from the same size and index, so the windows fit
        // the walls. Both calls must keep using the same entry.
        k.tower[i] = Tower(s, towerSizes[i], towerColors[i], i);
        k.towerWindows[i] = TowerWindows(s, towerSizes[i], i);
    }
    k.warehouse = Warehouse(s);
    k.hedge = Hedge(s);
    k.corner = Corner(s);
    k.cornerWindows = CornerWindows(s);
}

void AddMaterials(Kit& k, const LocationStyle& s) {
    // The surface colour is in the noise texture, so the material is white and does not tint it a
    // second time. The location's name is part of the texture's name, which keeps the asphalt of
    // two locations apart.
    k.asphalt = Lit(Color::White(), lowpoly::NoiseTile(std::string("asphalt_") + s.name, s.asphalt, 0.07f, 11));
    k.marking = lowpoly::MakeMaterial(engine::ShaderRole::StandardLit, s.marking);
    k.shoulder = Lit(Color::White(), lowpoly::NoiseTile(std::string("shoulder_") + s.name, s.shoulder, 0.14f, 12));
    k.ground = Lit(Color::White(), lowpoly::NoiseTile(std::string("ground_") + s.name, s.ground, 0.1f, 13));
    // The large flat surfaces share one render queue, while the markings, and the patches further
    // down, use another. These layers lie only about a centimetre apart, so they depend on this
    // grouping as well as on their heights.
    for (const MaterialPtr& m : {k.asphalt, k.shoulder, k.ground}) m->renderQueue = lowpoly::kQueueGround;
    k.marking->renderQueue = lowpoly::kQueueOnGround;
    k.decor = Lit(Color::White());
    k.water = lowpoly::MakeMaterial(engine::ShaderRole::Specular, s.water);
    k.glow = roadside::GlowMaterial();
    k.lit = lowpoly::MakeMaterial(engine::ShaderRole::Unlit, Color::White());
}

// The verge patches: fields, flowers, dry grass, snow drifts, sand; each
// pooled patch picks one of them.
void AddPatchTextures(Kit& k, const LocationStyle& s) {
    // The number of textures differs by location: four in the countryside, two in the snow, three
    // in the canyon and the city. Code that picks one must go by the list's size.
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
    // The first texture is the material's default. Calling front() on an empty list is undefined,
    // so each kind of location must add at least one texture above.
    k.patchMaterial = Lit(Color::White(), k.patchTextures.front());
    k.patchMaterial->renderQueue = lowpoly::kQueueOnGround;
}

std::shared_ptr<const Kit> MakeKit(const LocationStyle& s) {
    auto kit = std::make_shared<Kit>();
    // The kit keeps only a pointer to the style, so the style must outlive it; a temporary must
    // not be passed in.
    kit->style = &s;
    AddRoadMeshes(*kit, s);
    AddPlants(*kit, s);
    AddGround(*kit, s);
    AddBuildings(*kit, s);
    AddMaterials(*kit, s);
    AddPatchTextures(*kit, s);
    return kit;
}

}  // namespace

// `location` is used as an index without a check and must lie in 0 to kLocationCount - 1. The
// slots start out null, the first request for a location builds its kit, and later ones return the
// same pointer. The static array holds its own reference, so a kit stays alive after the last
// segment using it is gone. Testing and filling a slot are separate steps, so calls must not
// overlap on different threads.
std::shared_ptr<const Kit> KitFor(int location) {
    static std::array<std::shared_ptr<const Kit>, kLocationCount> kits;
    std::shared_ptr<const Kit>& kit = kits[static_cast<std::size_t>(location)];
    if (!kit) kit = MakeKit(LocationStyles()[static_cast<std::size_t>(location)]);
    return kit;
}

}  // namespace road_kit
