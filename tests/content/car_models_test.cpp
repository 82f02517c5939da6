// The cars as authored content: the car table's progression, the garage
// models (their stat levels, paint parts and ten wheel sets), the rims the
// run's car wears, the budget of triangles per car, sharing of meshes and
// materials between instances, dark windows, and the police light bar.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "app/X.h"
#include "content/car_light_bar.h"
#include "content/car_tables.h"
#include "content/car_templates.h"
#include "content/car_wheels.h"
#include "content/common_template.h"
#include "content/low_poly.h"
#include "garage/PlayerCar.h"
#include "platform/render.h"
#include "platform/render_queue.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "vehicles/CarModelStats.h"
#include "vehicles/Wehicle.h"

namespace {

namespace names = car_names;

class CarScene : public ::testing::Test {
protected:
    CarScene() { scene.GetLog().SetEcho(false); }
    engine::Scene scene;
};

// With the manager booted (its own first root stopped), as the game has it.
class BootedScene : public CarScene {
protected:
    BootedScene() {
        InstantiateStartScene(scene, CommonTemplate());
        x = X::Instance(scene);
        x->StopAllRoutines();
    }
    X* x = nullptr;
};

std::size_t Triangles(const engine::SceneObject& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    std::size_t n = 0;
    for (engine::MeshRenderer* r : renderers)
        if (r->mesh) n += r->mesh->indices.size() / 3;
    return n;
}

std::vector<engine::Template> AllRoadCars() {
    std::vector<engine::Template> all = PlayerCarTemplates();
    for (const auto& t : TrafficCarTemplates()) all.push_back(t);
    for (const auto& t : PoliceCarTemplates()) all.push_back(t);
    for (const auto& t : OpponentCarTemplates()) all.push_back(t);
    return all;
}

// ---- The car table ----

TEST(CarTable, EachCarIsAStepUpFromTheOneBefore) {
    ASSERT_EQ(kPlayerCarTable.size(), static_cast<std::size_t>(kCarCount));
    EXPECT_EQ(kPlayerCarTable[0].price, 0) << "the first car comes free";
    for (std::size_t i = 0; i < kPlayerCarTable.size(); ++i) {
        const CarTableEntry& car = kPlayerCarTable[i];
        SCOPED_TRACE(car.name);
        for (auto [level, max] : {std::pair{car.defaultSpeed, car.maxSpeed}, std::pair{car.defaultHandling, car.maxHandling},
                                  std::pair{car.defaultNitro, car.maxNitro}}) {
            EXPECT_GE(level, 1);
            EXPECT_LE(level, max);
        }
        // The burn table knows nitro levels 1 to 4; the upgrade panel 20 levels.
        EXPECT_LE(car.maxNitro, 4);
        EXPECT_LE(car.maxSpeed, 20);
        EXPECT_LE(car.maxHandling, 20);
        if (i == 0) continue;
        const CarTableEntry& before = kPlayerCarTable[i - 1];
        EXPECT_GT(car.price, before.price);
        EXPECT_GE(car.defaultSpeed, before.defaultSpeed);
        EXPECT_GE(car.maxSpeed, before.maxSpeed);
        EXPECT_GT(car.defaultSpeed + car.defaultHandling + car.defaultNitro,
                  before.defaultSpeed + before.defaultHandling + before.defaultNitro);
    }
    // The last car, upgraded to the full, outruns the fourth league's
    // fastest opponents (71); the first does not need to.
    EXPECT_GT(35 + 3 * (kPlayerCarTable.back().maxSpeed - 3), 71);
}

TEST_F(BootedScene, TheManagerReadsPricesAndStatsFromTheCarTable) {
    ASSERT_EQ(x->carPrice.size(), kPlayerCarTable.size());
    for (int car = 0; car < kCarCount; ++car) {
        SCOPED_TRACE(car);
        const CarTableEntry& entry = kPlayerCarTable[static_cast<std::size_t>(car)];
        EXPECT_EQ(x->carPrice[static_cast<std::size_t>(car)], entry.price);
        // The run reads the figures from the garage model built at boot.
        const CarModelStats stats = CarModelStatsOf(x, car);
        EXPECT_EQ(stats.defaultSpeed, entry.defaultSpeed);
        EXPECT_EQ(stats.defaultHandling, entry.defaultHandling);
        EXPECT_EQ(stats.defaultNitro, entry.defaultNitro);
        EXPECT_EQ(stats.maxSpeed, entry.maxSpeed);
        EXPECT_EQ(stats.maxHandling, entry.maxHandling);
        EXPECT_EQ(stats.maxNitro, entry.maxNitro);
        // Built inactive: none of its callbacks ran.
        const PlayerCar* model = x->PlayerPrefabCar<PlayerCar>(car);
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->Object().ActiveInHierarchy());
        EXPECT_EQ(model->carBody, nullptr);
    }
    // The upgrade tables price every level below the highest maximum.
    for (const CarTableEntry& entry : kPlayerCarTable) {
        EXPECT_GE(x->upgradePrice.size(), static_cast<std::size_t>(std::max(entry.maxSpeed, entry.maxHandling)));
        EXPECT_GE(x->upgradeNitroPrice.size(), static_cast<std::size_t>(entry.maxNitro));
    }
}

TEST(CarModelStats, ACarWithoutAModelGetsTheLowestLevels) {
    const CarModelStats none = CarModelStatsOf(nullptr, 3);
    EXPECT_EQ(none.defaultSpeed, 1);
    EXPECT_EQ(none.defaultHandling, 1);
    EXPECT_EQ(none.defaultNitro, 1);
}

// ---- Garage models ----

TEST_F(BootedScene, AGarageModelFindsItsPartsAndShowsTheFittedWheelSet) {
    x->carSelected = 4;
    x->playerCars[4].rimsSelected = 7;
    const auto models = GarageCarTemplates();
    ASSERT_EQ(models.size(), static_cast<std::size_t>(kCarCount));
    engine::SceneObject* root = scene.Instantiate(models[4]);
    auto* model = root->GetComponent<PlayerCar>();
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->carBody, nullptr);
    EXPECT_EQ(model->carBody->Object().Name(), names::kBody);
    ASSERT_NE(model->carBody2, nullptr);
    EXPECT_EQ(model->carBody2->Object().Name(), names::kMatte);
    // The lamp covers are "glass_" parts too, but never the windows.
    ASSERT_NE(model->carGlass, nullptr);
    EXPECT_EQ(model->carGlass->Object().Name(), names::kGlass);
    ASSERT_NE(root->FindChild(names::kLampCovers), nullptr);

    ASSERT_EQ(model->wheelSet.size(), static_cast<std::size_t>(kRimsSetsPerCar));
    std::set<const engine::Mesh*> rimMeshes;
    for (int set = 1; set <= kRimsSetsPerCar; ++set) {
        engine::SceneObject* holder = root->FindChild(std::string(names::kWheelSetPrefix) + std::to_string(set));
        ASSERT_NE(holder, nullptr) << set;
        EXPECT_EQ(holder->ActiveSelf(), set == 7) << set;
        ASSERT_EQ(holder->ChildCount(), 4u);
        for (engine::SceneObject* rim : holder->Children()) {
            auto* r = rim->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            rimMeshes.insert(r->mesh.get());
            // Each rim turns with its tyre below it.
            EXPECT_NE(rim->FindChild(names::kTyre), nullptr);
        }
    }
    // Ten designs, each with a left and a right face.
    EXPECT_EQ(rimMeshes.size(), 20u);

    model->SetRims(3);
    for (int set = 1; set <= kRimsSetsPerCar; ++set)
        EXPECT_EQ(root->FindChild("wheel_set_" + std::to_string(set))->ActiveSelf(), set == 3);
    model->SetRims(11);
    for (engine::Transform* set : model->wheelSet) EXPECT_FALSE(set->Owner().ActiveSelf());

    // A new rims colour reaches the hidden sets too.
    model->rimsColor = engine::Color(0.9f, 0.7f, 0.1f, 1);
    model->UpdateRimsColor();
    for (engine::Transform* set : model->wheelSet)
        for (engine::SceneObject* rim : set->Owner().Children())
            EXPECT_EQ(rim->GetComponent<engine::MeshRenderer>()->SharedMaterial()->color, model->rimsColor);
}

TEST_F(BootedScene, ShadersFollowTheQualityOnTheGarageModel) {
    struct Case {
        QualityMode quality;
        engine::ShaderRole body, glass;
    };
    const Case cases[] = {
        {QualityMode::HIGH, engine::ShaderRole::ReflectiveSpecular, engine::ShaderRole::ReflectiveSpecular},
        {QualityMode::LOW, engine::ShaderRole::ReflectiveSpecular, engine::ShaderRole::TransparentDiffuse},
        {QualityMode::LOW_NO_CUBE, engine::ShaderRole::Specular, engine::ShaderRole::TransparentDiffuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        x->quality = c.quality;
        engine::SceneObject* root = scene.Instantiate(GarageCarTemplates()[2]);
        auto* model = root->GetComponent<PlayerCar>();
        EXPECT_EQ(model->carBody->SharedMaterial()->shader, c.body);
        EXPECT_EQ(model->carGlass->SharedMaterial()->shader, c.glass);
        scene.DestroyImmediate(root);
    }
}

// ---- The run's cars ----

TEST_F(BootedScene, ThePlayersRunCarWearsTheFittedRimsDesign) {
    for (int rims : {1, 6, 10}) {
        SCOPED_TRACE(rims);
        x->carSelected = 9;
        x->playerCars[9].rimsSelected = rims;
        engine::SceneObject* car = scene.Instantiate(PlayerCarTemplates()[9]);
        for (std::string_view wheel : {names::kWheelBackLeftLod2, names::kWheelFrontLeftLod2}) {
            auto* r = car->FindChild(wheel)->GetComponent<engine::MeshRenderer>();
            EXPECT_EQ(r->mesh, car_wheels::RimMesh(rims, -1)) << wheel;
        }
        for (std::string_view wheel : {names::kWheelBackRightLod2, names::kWheelFrontRightLod2})
            EXPECT_EQ(car->FindChild(wheel)->GetComponent<engine::MeshRenderer>()->mesh, car_wheels::RimMesh(rims, 1));
        scene.DestroyImmediate(car);
    }
}

TEST_F(CarScene, EveryCarKeepsToItsTriangleBudget) {
    // Sixty traffic cars and five race cars are drawn every frame.
    for (const engine::Template& t : AllRoadCars()) {
        engine::SceneObject* car = scene.Instantiate(t);
        EXPECT_LE(Triangles(*car), 1000u) << t.name;
        scene.DestroyImmediate(car);
    }
}

// Down the road a car is drawn from its far meshes, and further still from
// its distant ones: each level keeps the whole car's outline (within a few
// centimetres of the full car's, wheels included; mirrors, pipes and roof
// rails may go) with far fewer triangles. From the far level on the wheels' own renderers are
// hidden and the shell carries still wheels in their place.
TEST_F(CarScene, TheFarAndDistantCarsKeepTheOutlineWithFarFewerTriangles) {
    // A view whose focal length is 1000 pixels: a unit covers 100 pixels at
    // 10 units, 15 at 67 and 5 at 200.
    constexpr float kFocal = 1000;
    const struct {
        const char* level;
        float depth;
    } levels[] = {{"full", 10}, {"far", kFocal / 15}, {"distant", kFocal / 5}};
    for (const engine::Template& t : AllRoadCars()) {
        SCOPED_TRACE(t.name);
        engine::SceneObject* car = scene.Instantiate(t);
        std::vector<engine::MeshRenderer*> renderers;
        car->GetComponentsInChildren(renderers, true);
        engine::Vec3 lo[3], hi[3];
        std::size_t triangles[3] = {};
        for (int level = 0; level < 3; ++level) {
            lo[level] = engine::Vec3{1e9f, 1e9f, 1e9f};
            hi[level] = engine::Vec3{-1e9f, -1e9f, -1e9f};
            for (engine::MeshRenderer* r : renderers) {
                const engine::Mesh* mesh = engine::MeshAtDistance(*r, levels[level].depth, kFocal);
                bool wheel = false;  // a wheel, or the tyre below a rim
                for (const engine::SceneObject* o = &r->Object(); o && o != car; o = o->Parent())
                    wheel = wheel || o->Name().rfind("Wheel_", 0) == 0;
                if (level > 0 && wheel) EXPECT_EQ(mesh, nullptr) << levels[level].level << " " << r->Object().Name();
                if (!mesh) continue;
                triangles[level] += mesh->indices.size() / 3;
                const engine::Mat4& m = r->GetTransform().LocalToWorld();
                const engine::Vec3 a = mesh->BoundsMin(), b = mesh->BoundsMax();
                for (int corner = 0; corner < 8; ++corner) {
                    const engine::Vec3 p = m.TransformPoint(
                        {corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z});
                    lo[level] = engine::Vec3{std::min(lo[level].x, p.x), std::min(lo[level].y, p.y),
                                             std::min(lo[level].z, p.z)};
                    hi[level] = engine::Vec3{std::max(hi[level].x, p.x), std::max(hi[level].y, p.y),
                                             std::max(hi[level].z, p.z)};
                }
            }
        }
        for (int level = 1; level < 3; ++level) {
            SCOPED_TRACE(levels[level].level);
            const engine::Vec3 dLo = lo[level] - lo[0], dHi = hi[level] - hi[0];
            // The mirrors stick out sideways, the exhaust pipes behind and
            // the roof rails above.
            EXPECT_LE(std::abs(dLo.x), 0.2f);
            EXPECT_LE(std::abs(dHi.x), 0.2f);
            EXPECT_LE(std::abs(dLo.z), 0.1f);
            EXPECT_LE(std::abs(dHi.y), 0.08f);
            // The still wheels stand on the road as the real ones do.
            for (float d : {dLo.y, dHi.z}) EXPECT_LE(std::abs(d), 0.02f);
            EXPECT_LT(triangles[level], triangles[level - 1] * 3 / 4)
                << triangles[level] << " of " << triangles[level - 1];
        }
        scene.DestroyImmediate(car);
    }
}

// Driving away from the camera through the far switch, a car always shows
// its wheels: each wheel's own renderer is still drawn, or the trim already
// carries the still ones. Each part switches by the depth of its own middle
// (a front wheel lies further away than the trim's), on a landscape view and
// on an upright one drawn at the cheaper levels' size.
TEST_F(CarScene, ACarDrivingAwayNeverLosesItsWheelsAtTheFarSwitch) {
    // Focal lengths in pixels: 1280×720 at 45°, and 720×1280 drawn at 0.7.
    for (float focal : {869.0f, 350.0f}) {
        SCOPED_TRACE(focal);
        for (const engine::Template& t : AllRoadCars()) {
            SCOPED_TRACE(t.name);
            engine::SceneObject* car = scene.Instantiate(t);
            std::vector<engine::MeshRenderer*> renderers;
            car->GetComponentsInChildren(renderers, true);
            // How far along the car each renderer's middle lies.
            auto middleZ = [](const engine::MeshRenderer& r) {
                return r.GetTransform().LocalToWorld().TransformPoint((r.mesh->BoundsMin() + r.mesh->BoundsMax()) * 0.5f).z;
            };
            engine::MeshRenderer* trim = nullptr;
            std::vector<engine::MeshRenderer*> wheels;
            for (engine::MeshRenderer* r : renderers) {
                if (r->Object().Name() == names::kMatte) trim = r;
                if (r->Object().Name().rfind("Wheel_", 0) == 0) wheels.push_back(r);
            }
            ASSERT_NE(trim, nullptr);
            ASSERT_EQ(wheels.size(), 4u);
            // The camera behind the car; `d` is the depth of the car's origin.
            for (float d = 5; d < 120; d += 0.25f) {
                const bool stillWheels =
                    engine::MeshAtDistance(*trim, d + middleZ(*trim), focal) != trim->mesh.get();
                for (engine::MeshRenderer* wheel : wheels) {
                    const bool drawn = engine::MeshAtDistance(*wheel, d + middleZ(*wheel), focal) != nullptr;
                    EXPECT_TRUE(drawn || stillWheels) << wheel->Object().Name() << " at " << d;
                    if (!drawn && !stillWheels) break;
                }
            }
            scene.DestroyImmediate(car);
        }
    }
}

// A car that flickers through another moves its children and grandchildren
// to the hidden layer; a renderer any deeper would stay on screen.
TEST_F(CarScene, EveryPartOfARoadCarIsWithinTwoLevelsOfItsRoot) {
    for (const engine::Template& t : AllRoadCars()) {
        engine::SceneObject* car = scene.Instantiate(t);
        std::vector<engine::MeshRenderer*> renderers;
        car->GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* r : renderers) {
            int depth = 0;
            for (engine::SceneObject* o = &r->Object(); o != car; o = o->Parent()) ++depth;
            EXPECT_LE(depth, 2) << t.name << ": " << r->Object().Name();
        }
        scene.DestroyImmediate(car);
    }
}

TEST_F(CarScene, InstancesOfATemplateShareTheirMeshesAndMaterials) {
    for (const engine::Template& t : AllRoadCars()) {
        SCOPED_TRACE(t.name);
        engine::SceneObject* a = scene.Instantiate(t);
        engine::SceneObject* b = scene.Instantiate(t);
        std::vector<engine::MeshRenderer*> ra, rb;
        a->GetComponentsInChildren(ra, true);
        b->GetComponentsInChildren(rb, true);
        ASSERT_EQ(ra.size(), rb.size());
        for (std::size_t i = 0; i < ra.size(); ++i) {
            EXPECT_EQ(ra[i]->mesh, rb[i]->mesh) << ra[i]->Object().Name();
            EXPECT_EQ(ra[i]->SharedMaterial(), rb[i]->SharedMaterial()) << ra[i]->Object().Name();
        }
        scene.DestroyImmediate(a);
        scene.DestroyImmediate(b);
    }
}

TEST_F(CarScene, TrafficComesInManyModelsAndColours) {
    std::set<const engine::Mesh*> bodies;
    std::set<std::tuple<float, float, float>> paints;
    for (const engine::Template& t : TrafficCarTemplates()) {
        engine::SceneObject* car = scene.Instantiate(t);
        auto* body = car->FindChild(names::kBody)->GetComponent<engine::MeshRenderer>();
        bodies.insert(body->mesh.get());
        const engine::Color c = body->SharedMaterial()->color;
        paints.insert({c.r, c.g, c.b});
    }
    EXPECT_GE(bodies.size(), 6u);
    EXPECT_GE(paints.size(), 10u);
}

// The reflection is added over the paint by the strip's alpha: the body's
// must leave the paint its colour, the windows' must leave them dark.
TEST(ReflectionStrips, AddLittleOverPaintAndLessOverGlass) {
    auto meanAdded = [](const engine::Texture& t) {
        double sum = 0;
        for (std::size_t i = 0; i < t.rgba.size(); i += 4) {
            const double a = t.rgba[i + 3] / 255.0;
            const double rgb = (t.rgba[i] + t.rgba[i + 1] + t.rgba[i + 2]) / (3 * 255.0);
            sum += 0.45 * a * rgb;  // what the reflective shader adds
        }
        return sum / static_cast<double>(t.rgba.size() / 4);
    };
    const double body = meanAdded(*lowpoly::ReflectionStrip());
    const double glass = meanAdded(*lowpoly::GlassReflectionStrip());
    EXPECT_LT(body, 0.15);
    EXPECT_LT(glass, 0.06);
    EXPECT_LT(glass, body);
}

// ---- Police light bar ----

TEST(CarLightBar, RedAndBlueFlashInTurnNeverTogether) {
    int red = 0, blue = 0;
    for (int i = 0; i < 800; ++i) {
        const CarLightBar::Lit lit = CarLightBar::PatternAt(static_cast<float>(i) * 0.001f, 0.8f);
        EXPECT_FALSE(lit.red && lit.blue) << i;
        red += lit.red;
        blue += lit.blue;
    }
    EXPECT_GT(red, 100);
    EXPECT_NEAR(red, blue, 2);
    // Red in the first half of the period, blue in the second.
    EXPECT_TRUE(CarLightBar::PatternAt(0.01f, 0.8f).red);
    EXPECT_TRUE(CarLightBar::PatternAt(0.41f, 0.8f).blue);
}

// Colour-safe, the two sides keep apart by rhythm (red flashes twice each
// period, blue once), and the white beacon strobes only in the dark between
// them, never with a colour.
TEST(CarLightBar, ColourSafeTheSidesDifferInRhythmAndTheBeaconStrobesBetween) {
    struct Count {
        int flashes = 0, litSteps = 0;
        bool was = false;
        void Step(bool lit) {
            flashes += lit && !was;
            litSteps += lit;
            was = lit;
        }
    };
    Count red, blue, strobe;
    for (int i = 0; i < 800; ++i) {
        const CarLightBar::Lit lit = CarLightBar::PatternAt(static_cast<float>(i) * 0.001f, 0.8f, true);
        EXPECT_FALSE(lit.strobe && (lit.red || lit.blue)) << i;
        EXPECT_FALSE(lit.red && lit.blue) << i;
        red.Step(lit.red);
        blue.Step(lit.blue);
        strobe.Step(lit.strobe);
    }
    EXPECT_EQ(red.flashes, 2);
    EXPECT_EQ(blue.flashes, 1);
    EXPECT_EQ(strobe.flashes, 2);
    EXPECT_GT(blue.litSteps, red.litSteps / 2);
    // Without the setting the beacon stays dark.
    for (int i = 0; i < 800; ++i) EXPECT_FALSE(CarLightBar::PatternAt(static_cast<float>(i) * 0.001f, 0.8f).strobe);
}

TEST_F(CarScene, APoliceCarsLightBarBlinksWhileItDrives) {
    for (const engine::Template& t : PoliceCarTemplates()) {
        SCOPED_TRACE(t.name);
        engine::SceneObject* car = scene.Instantiate(t);
        // Only the lamps here: the car is not on a road.
        car->GetComponent<Wehicle>()->SetEnabled(false);
        auto* bar = car->GetComponent<CarLightBar>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->red, nullptr);
        ASSERT_NE(bar->blue, nullptr);
        std::set<std::pair<bool, bool>> seen;
        for (int frame = 0; frame < 60; ++frame) {
            scene.RunFrame(1.0 / 60);
            seen.insert({bar->red->ActiveSelf(), bar->blue->ActiveSelf()});
        }
        EXPECT_TRUE(seen.count({true, false}));
        EXPECT_TRUE(seen.count({false, true}));
        EXPECT_FALSE(seen.count({true, true}));
        scene.DestroyImmediate(car);
    }
}

}  // namespace
