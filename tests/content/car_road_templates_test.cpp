// The car, road and barrier templates against what the code looks up in
// them: child names, layers, physics, the colliders the look-ahead rays
// meet at road height, and the decoration components of the segments.
#include <gtest/gtest.h>

#include <string>

#include "content/car_templates.h"
#include "content/road_templates.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "run/ActivateRandomChild.h"
#include "run/Barrier.h"
#include "run/DecorHandler.h"
#include "run/RandomTexture.h"
#include "run/Segment.h"
#include "vehicles/PlayerCarLow.h"

namespace {

namespace names = car_names;

// GoogleTest builds a new fixture for each test, so every test gets its own scene and nothing
// instantiated in one can be found by another.
class TemplateScene : public ::testing::Test {
protected:
    TemplateScene() { scene.GetLog().SetEcho(false); }
    engine::Scene scene;
};

// The collider spans the road height, so a ray at y 0 meets it, and the
// body only turns about the vertical.
void ExpectCarPhysics(engine::SceneObject& car) {
    auto* body = car.GetComponent<engine::RigidBody>();
    // A fatal assertion in a helper leaves only the helper: the calling test carries on with its
    // own checks of the same car.
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->useGravity);
    // Compared as a whole rather than bit by bit, so an extra frozen axis fails as surely as a
    // missing one; movement along x and z has to stay free.
    EXPECT_EQ(body->constraints, engine::kFreezePositionY | engine::kFreezeRotationX | engine::kFreezeRotationZ);
    auto* box = car.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Both edges are worked out in the collider's own coordinates and compared strictly. A centre
    // of 0.6 with a height of 1.4 spans -0.1 to 1.3 and passes; a box resting exactly on 0 fails.
    EXPECT_LT(box->center.y - box->size.y / 2, 0.0f);
    EXPECT_GT(box->center.y + box->size.y / 2, 1.0f);
}

// Missing names are non-fatal failures, so one run lists all of them, each with the car's name.
void ExpectChildren(const engine::SceneObject& car, std::initializer_list<std::string_view> children) {
    for (std::string_view name : children) EXPECT_NE(car.FindChild(name), nullptr) << car.Name() << " lacks " << name;
}

TEST_F(TemplateScene, PlayerCarsCarryTheirPartsFlamesAndRenderers) {
    const auto templates = PlayerCarTemplates();
    ASSERT_EQ(templates.size(), 12u);
    for (const engine::Template& t : templates) {
        engine::SceneObject* car = scene.Instantiate(t);
        SCOPED_TRACE(car->Name());
        ExpectCarPhysics(*car);
        EXPECT_EQ(car->Layer(), scene.LayerFromName(names::kTrafficLayer));
        auto* script = car->GetComponent<PlayerCarLow>();
        ASSERT_NE(script, nullptr);
        // Compares pointers, so the script must hold the body of this very instance and not merely
        // some rigid body.
        EXPECT_EQ(script->RB, car->GetComponent<engine::RigidBody>());
        // Fatal because the next check reads through the pointer, to prove that the script is
        // wired to the child with the body's name and not to another part.
        ASSERT_NE(script->body, nullptr);
        EXPECT_EQ(script->body->Object().Name(), names::kBody);
        ASSERT_NE(script->body2, nullptr);
        ASSERT_NE(script->glass, nullptr);
        // The cheaper quality levels swap in the second texture set.
        EXPECT_EQ(script->body->mesh->uv1.size(), script->body->mesh->positions.size());
        ExpectChildren(*car, {names::kWheelBackLeftLod2, names::kWheelBackRightLod2, names::kWheelFrontLeftLod2,
                              names::kWheelFrontRightLod2, names::kNitro});
        engine::SceneObject* nitro = car->FindChild(names::kNitro);
        // Without this lower bound, a nitro object with no flames would pass, as the loop below
        // would have nothing to check.
        ASSERT_GE(nitro->ChildCount(), 1u);
        for (engine::SceneObject* flame : nitro->Children())
            EXPECT_NE(flame->GetComponent<engine::ParticleSystem>(), nullptr);
        scene.DestroyImmediate(car);
    }
}

TEST_F(TemplateScene, ComputerCarsCarryLightsWheelsAndTheTrafficLayer) {
    // One row per family of cars. The flags choose the child names to look for: lod2Wheels stands
    // for the second set of wheel names and the nitro object together.
    struct Kind {
        std::vector<engine::Template> templates;
        bool lights;
        bool lod2Wheels;
        bool nameHasOpponent;
    };
    const Kind kinds[] = {
        {TrafficCarTemplates(), true, false, false},
        {PoliceCarTemplates(), true, false, false},
        {OpponentCarTemplates(), false, true, true},
    };
    for (const Kind& kind : kinds) {
        // An empty list would skip the inner loop and let the whole family pass unchecked.
        ASSERT_FALSE(kind.templates.empty());
        for (const engine::Template& t : kind.templates) {
            engine::SceneObject* car = scene.Instantiate(t);
            SCOPED_TRACE(car->Name());
            ExpectCarPhysics(*car);
            EXPECT_NE(car->GetComponent<Wehicle>(), nullptr);
            const int traffic = scene.LayerFromName(names::kTrafficLayer);
            EXPECT_EQ(car->Layer(), traffic);
            // Covers the direct children only; a deeper object on another layer would not be
            // noticed here.
            for (engine::SceneObject* child : car->Children()) EXPECT_EQ(child->Layer(), traffic) << child->Name();
            // Works in both directions: an opponent car must have the word in its name, and a
            // traffic or police car must not.
            EXPECT_EQ(car->Name().find("opponent") != std::string::npos, kind.nameHasOpponent);
            if (kind.lights) ExpectChildren(*car, {names::kBrakeLights, names::kSignalsLeft, names::kSignalsRight});
            if (kind.lod2Wheels) {
                ExpectChildren(*car, {names::kWheelBackLeftLod2, names::kWheelBackRightLod2, names::kWheelFrontLeftLod2,
                                      names::kWheelFrontRightLod2, names::kNitro});
            } else {
                ExpectChildren(*car, {names::kWheelRearLeft, names::kWheelRearRight, names::kWheelFrontLeft,
                                      names::kWheelFrontRight});
            }
            // Exactly one painted body, so an opponent's colour lands on all of it.
            int bodies = 0;
            // Matches the text anywhere in the name, among direct children only. Two children
            // named body_a and body_b would count 2 and fail, so a new part needs a name without
            // it.
            for (engine::SceneObject* child : car->Children())
                if (child->Name().find("body_") != std::string::npos) ++bodies;
            EXPECT_EQ(bodies, 1);
            ExpectChildren(*car, {names::kGlass, names::kMatte});
            scene.DestroyImmediate(car);
        }
    }
}

TEST_F(TemplateScene, SegmentsHaveEveryRoadsidePieceAndDecorations) {
    const auto templates = RoadSegmentTemplates();
    ASSERT_EQ(templates.size(), static_cast<std::size_t>(kLocationCount));
    for (const engine::Template& t : templates) {
        engine::SceneObject* root = scene.Instantiate(t);
        SCOPED_TRACE(root->Name());
        auto* segment = root->GetComponent<Segment>();
        ASSERT_NE(segment, nullptr);
        // Goes through the pointers held by the segment script instead of searching by name, so a
        // piece that exists but was never assigned still fails.
        for (engine::SceneObject* piece :
             {segment->objRoadLeft, segment->objRoadRight, segment->objRoadCrossingLeft, segment->objRoadCrossingRight,
              segment->objHillLeft, segment->objHillRight, segment->objMeadowLeft, segment->objMeadowRight,
              segment->objMeadowToHillLeft, segment->objMeadowToHillRight, segment->objHillToMeadowLeft,
              segment->objHillToMeadowRight, segment->objHouseLeft, segment->objHouseRight, segment->objCrossingLeft,
              segment->objCrossingRight, segment->objRiverLeft, segment->objRiverRight})
            EXPECT_NE(piece, nullptr);
        // The road covers the 32 units from the segment's origin.
        const auto* road = segment->objRoadLeft->GetComponent<engine::MeshRenderer>();
        // These are the bounds of the mesh itself, so an offset on the object's transform would
        // not show up here.
        EXPECT_FLOAT_EQ(road->mesh->BoundsMin().z, 0.0f);
        EXPECT_FLOAT_EQ(road->mesh->BoundsMax().z, 32.0f);
        // The scenery layouts carry the decoration components.
        engine::SceneObject* scenery = root->FindChild(road_names::kScenery);
        ASSERT_NE(scenery, nullptr);
        EXPECT_NE(scenery->GetComponent<ActivateRandomChild>(), nullptr);
        // One match satisfies each search, so this does not prove that every layout is decorated.
        EXPECT_NE(scenery->GetComponentInChildren<DecorHandler>(true), nullptr);
        EXPECT_NE(scenery->GetComponentInChildren<RandomTexture>(true), nullptr);
        scene.DestroyImmediate(root);
    }
}

TEST_F(TemplateScene, BarrierIsARowOfFiveBlocksOnTheBarrierLayer) {
    engine::SceneObject* root = scene.Instantiate(BarrierTemplate());
    ASSERT_NE(root->GetComponent<Barrier>(), nullptr);
    const int layer = scene.LayerFromName(road_names::kBarrierLayer);
    // Checked before the blocks, so that a negative result for an unknown layer name cannot pass
    // by equalling the same negative value on them.
    ASSERT_GE(layer, 0);
    ASSERT_EQ(root->ChildCount(), 5u);
    for (std::size_t lane = 0; lane < 5; ++lane) {
        // The order of the children matters: child 0 must stand at kLaneX[0], child 1 at kLaneX[1]
        // and so on. The right positions in another order fail.
        engine::SceneObject* block = root->Child(lane);
        EXPECT_EQ(block->Layer(), layer);
        EXPECT_FLOAT_EQ(block->GetTransform().LocalPosition().x, Wehicle::kLaneX[lane]);
        auto* box = block->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The lower edge has to lie strictly below the road: a block with centre 0.5 and height 1
        // ends exactly at 0 and fails.
        EXPECT_LT(box->center.y - box->size.y / 2, 0.0f);
    }
}

}  // namespace
