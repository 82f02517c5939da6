// Road streaming in a run built from the game's content: the first five
// segments, when the next one is laid, recycling behind the camera, a pool
// that never runs dry, the roadside plan, and the decoration components.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "content_run.h"
#include "platform/render.h"
#include "run/ActivateRandomChild.h"
#include "run/DecorHandler.h"
#include "run/DisableOnStart.h"
#include "run/RandomDecor.h"
#include "run/RandomTexture.h"

using runtest::RunWorld;
using runtest::WithContent;

namespace {

// The z of every segment on the road, in increasing order.
std::vector<float> ActiveSegmentZ(const Game& game) {
    // Only active pool entries count as road; switched-off ones may still hold the z of their last
    // use.
    std::vector<float> z;
    for (engine::SceneObject* o : game.poolSegments)
        if (o->ActiveSelf()) z.push_back(o->GetTransform().Position().z);
    // The pool's order is not the road's once segments are reused, so sorting is what lets callers
    // read front() as the farthest behind and back() as the farthest ahead.
    std::sort(z.begin(), z.end());
    return z;
}

TEST(RoadStreaming, SetupLaysFiveSegmentsFromTheOrigin) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    EXPECT_EQ(game.poolSegments.size(), 10u);
    EXPECT_EQ(game.SegmentsGenerated(), 5);
    // Exact comparison of floats works here because multiples of 32 have no rounding error.
    EXPECT_EQ(ActiveSegmentZ(game), (std::vector<float>{0, 32, 64, 96, 128}));
    // MoveZ is where the next segment goes: five are laid at 0 to 128, so it stands at 160, the z
    // at which the sixth appears in the next test.
    EXPECT_FLOAT_EQ(game.MoveZ(), 5 * 32.0f);
    // Each on its own pool entry, with its meadows shown.
    for (std::size_t i = 0; i < game.poolSegments.size(); ++i) {
        if (!game.poolSegments[i]->ActiveSelf()) {
            EXPECT_FALSE(game.segmentsScript[i]->objMeadowLeft->ActiveSelf());
            continue;
        }
        // segmentsScript runs parallel to poolSegments: index i must name the same segment in
        // both.
        const Segment& segment = *game.segmentsScript[i];
        EXPECT_EQ(segment.LeftBiome(), Biome::MEADOW);
        EXPECT_EQ(segment.RightBiome(), Biome::MEADOW);
        EXPECT_TRUE(segment.objMeadowLeft->ActiveSelf());
        EXPECT_TRUE(segment.objMeadowRight->ActiveSelf());
    }
}

// The camera rides 10 behind the held player, so 41.9 puts it at 31.9, just short of the
// threshold, and 42.0 puts it at exactly 32. The limit is inclusive: reaching 32 is enough.
TEST(RoadStreaming, TheSixthSegmentComesWhenTheCameraReachesOneSegmentLength) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    runtest::HoldPlayerAt(game, 41.9f);
    world.Frames(2);
    // Fatal on purpose: if the camera were not where the test assumes, the segment counts below
    // would say nothing about the threshold.
    ASSERT_FLOAT_EQ(runtest::CameraZ(game), 31.9f);
    EXPECT_EQ(game.SegmentsGenerated(), 5);

    runtest::HoldPlayerAt(game, 42.0f);
    world.Frame();
    ASSERT_FLOAT_EQ(runtest::CameraZ(game), 32.0f);
    EXPECT_EQ(game.SegmentsGenerated(), 6);
    EXPECT_EQ(ActiveSegmentZ(game).back(), 160.0f);
}

TEST(RoadStreaming, OneSegmentPerFrameAtMostAndNeverTwoAtOneZ) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    // A jump of four segment lengths is made up over four frames.
    runtest::HoldPlayerAt(game, 10 + 4 * 32.0f);
    // The camera is now at 128, past the marks at 32, 64, 96 and 128, so four segments are owed,
    // yet a single frame lays just one.
    world.Frame();
    EXPECT_EQ(game.SegmentsGenerated(), 6);
    world.Frames(3);
    EXPECT_EQ(game.SegmentsGenerated(), 9);
    // Extra frames lay nothing more, since the next mark is at 160 and the camera stays at 128.
    world.Frames(5);
    EXPECT_EQ(game.SegmentsGenerated(), 9);
    // A set drops equal values, so matching sizes prove that no two active segments share a z.
    const std::vector<float> z = ActiveSegmentZ(game);
    EXPECT_EQ(std::set<float>(z.begin(), z.end()).size(), z.size());
    // The farthest stands more than 96 and at most 128 ahead of the camera.
    EXPECT_GT(z.back() - runtest::CameraZ(game), 96.0f);
    // The upper bound is met exactly here: the ninth segment stands at 8 * 32 = 256 and the camera
    // at 128. The gap then shrinks toward 96 until the next lay.
    EXPECT_LE(z.back() - runtest::CameraZ(game), 128.0f);
}

// The limit is exclusive, unlike the one for laying: for the segment at 64, a camera at 96 still
// keeps it, and 96.01 switches it off.
TEST(RoadStreaming, ASegmentSwitchesOffOnceTheCameraIsASegmentLengthPastIt) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    // The object itself is remembered rather than its z, so the later checks look at the same pool
    // entry whatever the road does in between.
    engine::SceneObject* at64 = nullptr;
    for (engine::SceneObject* o : game.poolSegments)
        if (o->ActiveSelf() && o->GetTransform().Position().z == 64) at64 = o;
    ASSERT_NE(at64, nullptr);
    runtest::HoldPlayerAt(game, 106.0f);
    world.Frames(2);
    ASSERT_FLOAT_EQ(runtest::CameraZ(game), 96.0f);
    EXPECT_TRUE(at64->ActiveSelf());
    runtest::HoldPlayerAt(game, 106.01f);
    world.Frames(2);
    EXPECT_FALSE(at64->ActiveSelf());
    // Switched off, it hides its meadows until it is laid again.
    const Segment* segment = at64->GetComponent<Segment>();
    EXPECT_FALSE(segment->objMeadowLeft->ActiveSelf());
    EXPECT_FALSE(segment->objMeadowRight->ActiveSelf());
}

// AddSegment lays at once, without waiting for the camera, and no frame runs in this test, so
// nothing gets switched off and the pool really fills up: ten segments from 0 to 288.
TEST(RoadStreaming, WithNoFreeSegmentTheOneFarthestBehindIsTaken) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    // Five more fill the pool of ten.
    for (int i = 0; i < 5; ++i) game.AddSegment();
    ASSERT_EQ(ActiveSegmentZ(game).size(), 10u);
    // Cleared so that the message can only come from the one call that follows.
    world.GetScene().GetLog().Clear();
    game.AddSegment();
    EXPECT_TRUE(world.GetScene().GetLog().Contains("no free road segment; recycling the one farthest behind"));
    const std::vector<float> z = ActiveSegmentZ(game);
    ASSERT_EQ(z.size(), 10u);
    EXPECT_EQ(z.front(), 32.0f) << "the segment at 0 was taken";
    EXPECT_EQ(z.back(), 320.0f);
    // This counts lays, not objects: eleven lays were served by ten pool entries.
    EXPECT_EQ(game.SegmentsGenerated(), 11);
}

TEST(RoadPlan, OnlyMeadowsAreEverPlanned) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    for (int i = 0; i < 200; ++i) game.AddSegment();
    // The size checks keep the loops below from passing on empty or short plans.
    ASSERT_GT(game.leftBiome.size(), 200u);
    ASSERT_GT(game.rightBiome.size(), 200u);
    for (Biome b : game.leftBiome) EXPECT_EQ(b, Biome::MEADOW);
    for (Biome b : game.rightBiome) EXPECT_EQ(b, Biome::MEADOW);
}

// Only a last biome of HILL calls for the easing piece. A run that ended on HILL_TO_MEADOW is
// already down, so it is followed by plain meadow.
TEST(RoadPlan, ANewRunAfterAHillEasesDownExceptAtLocationOne) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    struct Case {
        int location;
        Biome last;
        bool startsWithHillToMeadow;
    };
    const Case cases[] = {{0, Biome::HILL, true},     {2, Biome::HILL, true},    {3, Biome::HILL, true},
                          {1, Biome::HILL, false},    {0, Biome::MEADOW, false}, {2, Biome::HILL_TO_MEADOW, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // The planner reads the location from the manager at each call, so one world can serve all
        // the cases.
        world.Manager().gameLocation = c.location;
        const std::vector<Biome> run = game.GetNewBiomeList(c.last);
        ASSERT_FALSE(run.empty());
        EXPECT_EQ(run.front() == Biome::HILL_TO_MEADOW, c.startsWithHillToMeadow);
        // Everything but the optional easing piece must be meadow: a list of four that starts with
        // HILL_TO_MEADOW has to hold exactly three meadows.
        EXPECT_EQ(std::count(run.begin(), run.end(), Biome::MEADOW),
                  static_cast<long>(run.size()) - (c.startsWithHillToMeadow ? 1 : 0));
    }
    // Past the locations 0 to 3 tried above, the planner returns an empty list, so front() must
    // not be read without a check.
    world.Manager().gameLocation = 4;
    EXPECT_TRUE(game.GetNewBiomeList(Biome::MEADOW).empty());
}

// Of 9000 runs about 3000, 4000 and 2000 are expected, and the tolerance of 0.02 allows 180 either
// way, close to four standard deviations, so chance alone rarely fails this.
TEST(RoadPlan, MeadowRunsOfThreeFourAndFiveComeAtOneThirdFourNinthsAndTwoNinths) {
    RunWorld world(WithContent());
    Game& game = world.Start();
    std::map<std::size_t, int> lengths;
    constexpr int kRuns = 9000;
    for (int i = 0; i < kRuns; ++i) ++lengths[game.GetNewBiomeList(Biome::MEADOW).size()];
    // Checked before the lookups below, because operator[] would itself add a missing length to
    // the map.
    EXPECT_EQ(lengths.size(), 3u);
    EXPECT_NEAR(lengths[3] / double(kRuns), 1.0 / 3, 0.02);
    EXPECT_NEAR(lengths[4] / double(kRuns), 4.0 / 9, 0.02);
    EXPECT_NEAR(lengths[5] / double(kRuns), 2.0 / 9, 0.02);
}

// ---- Decorations, in a plain scene ----

class Decorations : public ::testing::Test {
protected:
    Decorations() { scene.GetLog().SetEcho(false); }

    // An object with `children` children, built as one template so the
    // component sees them at its creation.
    template <class T>
    T& WithChildren(int children, const std::function<void(T&)>& configure = {}) {
        // The children come before the component, and configure runs while the template is still
        // being built, so the choice made at instantiation sees both. The returned component
        // belongs to the scene.
        engine::Template t{"decor", [children, configure](engine::SceneObject& root) {
                               for (int i = 0; i < children; ++i)
                                   root.GetScene().CreateObject("child_" + std::to_string(i), &root);
                               T* c = root.AddComponent<T>();
                               if (configure) configure(*c);
                           }};
        return *scene.Instantiate(t)->GetComponent<T>();
    }

    // Counts direct children only, by their own switch; deeper objects are not looked at.
    static int ActiveChildren(const engine::SceneObject& o) {
        int n = 0;
        for (engine::SceneObject* child : o.Children()) n += child->ActiveSelf() ? 1 : 0;
        return n;
    }

    engine::Scene scene;
};

TEST_F(Decorations, ActivateRandomChildShowsExactlyOne) {
    std::set<int> chosen;
    // With four equally likely children, 60 tries leave one of them out about once in eight
    // million runs.
    for (int i = 0; i < 60; ++i) {
        auto& decor = WithChildren<ActivateRandomChild>(4);
        EXPECT_EQ(ActiveChildren(decor.Object()), 1);
        // Fatal because the value is used as a child index on the next line, and -1 stands for no
        // choice.
        ASSERT_GE(decor.RandomChild(), 0);
        EXPECT_TRUE(decor.Object().Child(decor.RandomChild())->ActiveSelf());
        chosen.insert(decor.RandomChild());
    }
    EXPECT_EQ(chosen.size(), 4u) << "every child gets its turn";
}

TEST_F(Decorations, ActivateRandomChildWithoutChildrenShowsNothing) {
    auto& decor = WithChildren<ActivateRandomChild>(0);
    EXPECT_EQ(decor.RandomChild(), -1);
}

TEST_F(Decorations, ActivateRandomChildByChance) {
    struct Case {
        float chance;
        int minShown, maxShown;  // of 200 children
    };
    // At one half the mean is 100 with a standard deviation of about 7, so 70 to 130 is over four
    // deviations each way. At chance 0 up to two children may still show, as a draw can land right
    // on the limit.
    for (const Case c : {Case{1, 200, 200}, Case{0, 0, 2}, Case{0.5f, 70, 130}}) {
        SCOPED_TRACE(c.chance);
        auto& decor = WithChildren<ActivateRandomChild>(200, [&](ActivateRandomChild& a) {
            // With activateOne off, each child gets its own roll against spawnChance instead of
            // one child being picked.
            a.activateOne = false;
            a.spawnChance = c.chance;
        });
        EXPECT_GE(ActiveChildren(decor.Object()), c.minShown);
        EXPECT_LE(ActiveChildren(decor.Object()), c.maxShown);
    }
}

// The expected shares are those of a whole-number roll from 0 to 100, both included, where a child
// stays if the roll is at most its chance. A chance of 50 keeps 51 of 101 values, and even 0 keeps
// one, about 20 of 2000 children.
TEST_F(Decorations, EachRandomDecorStaysByItsChance) {
    struct Case {
        int chance;
        double expected;  // share that stays
    };
    for (const Case c : {Case{100, 1.0}, Case{50, 51.0 / 101}, Case{0, 1.0 / 101}}) {
        SCOPED_TRACE(c.chance);
        engine::Template t{"decor", [&](engine::SceneObject& root) {
                               root.AddComponent<DecorHandler>();
                               for (int i = 0; i < 2000; ++i) {
                                   engine::SceneObject* child = root.GetScene().CreateObject("bush", &root);
                                   // Switched off as authored: the handler shows it first.
                                   child->SetActive(false);
                                   child->AddComponent<RandomDecor>()->spawnChance = c.chance;
                               }
                               // A child without a decoration is left alone.
                               root.GetScene().CreateObject("plain", &root)->SetActive(false);
                           }};
        engine::SceneObject* root = scene.Instantiate(t);
        EXPECT_EQ(root->GetComponent<DecorHandler>()->DecorList().size(), 2000u);
        // The plain child was created last, so it is back(). It must still be off, or it would be
        // counted among those that stayed.
        EXPECT_FALSE(root->Children().back()->ActiveSelf());
        const int stayed = ActiveChildren(*root);
        EXPECT_NEAR(stayed / 2000.0, c.expected, 0.035);
    }
}

TEST_F(Decorations, RandomTextureOnTheRenderersOwnMaterial) {
    auto shared = std::make_shared<engine::Material>();
    std::vector<std::shared_ptr<const engine::Texture>> textures;
    for (int i = 0; i < 3; ++i) textures.push_back(std::make_shared<engine::Texture>());
    engine::Template t{"patch", [&](engine::SceneObject& root) {
                           // The renderer is added with the shared material already set, so that
                           // RandomTexture has something to work on and the test can tell the
                           // renderer's own copy from the original.
                           root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
                           root.AddComponent<RandomTexture>()->texture = textures;
                       }};
    std::set<const engine::Texture*> used;
    for (int i = 0; i < 40; ++i) {
        auto* r = scene.Instantiate(t)->GetComponent<engine::MeshRenderer>();
        EXPECT_TRUE(r->OwnsMaterial());
        // The textures are all default-made, so they are told apart by address.
        used.insert(r->GetMaterial().mainTexture.get());
    }
    EXPECT_EQ(used.size(), 3u);
    // Writing to the shared material instead would change every renderer that uses it.
    EXPECT_EQ(shared->mainTexture, nullptr) << "the shared material stays as authored";
}

TEST_F(Decorations, RandomTextureWithNoTexturesOrRendererLeavesThingsAlone) {
    auto shared = std::make_shared<engine::Material>();
    engine::Template t{"patch", [&](engine::SceneObject& root) {
                           root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
                           root.AddComponent<RandomTexture>();
                       }};
    auto* r = scene.Instantiate(t)->GetComponent<engine::MeshRenderer>();
    // With nothing to choose from, no copy of the material is made, so the renderer goes on
    // sharing.
    EXPECT_FALSE(r->OwnsMaterial());
    engine::Template bare{"bare", [](engine::SceneObject& root) {
                              root.AddComponent<RandomTexture>()->texture.push_back(std::make_shared<engine::Texture>());
                          }};
    // The opposite case, textures but no renderer, only has to get through instantiation.
    EXPECT_NE(scene.Instantiate(bare), nullptr);
}

TEST_F(Decorations, DisableOnStartSwitchesItsObjectOff) {
    engine::Template t{"guide", [](engine::SceneObject& root) { root.AddComponent<DisableOnStart>(); }};
    EXPECT_FALSE(scene.Instantiate(t)->ActiveSelf());
}

// The random choices belong to an instance's creation, not to each time it is switched on;
// otherwise a reused segment would change its scenery.
TEST_F(Decorations, PooledSegmentsKeepTheirChoicesWhenReused) {
    engine::SceneObject* root = scene.Instantiate(RoadSegmentTemplates()[1]);
    auto* segment = root->GetComponent<Segment>();
    engine::SceneObject* scenery = root->FindChild(road_names::kScenery);
    ASSERT_NE(scenery, nullptr);
    // Every choice below the scenery: the layout, each side's biome, each decoration.
    const auto choices = [&] {
        std::vector<bool> shown;
        // An explicit stack walks the whole tree. The order depends only on the child lists, so
        // two snapshots can be compared entry by entry.
        std::vector<engine::SceneObject*> open{scenery};
        while (!open.empty()) {
            engine::SceneObject* o = open.back();
            open.pop_back();
            shown.push_back(o->ActiveSelf());
            for (engine::SceneObject* child : o->Children()) open.push_back(child);
        }
        return shown;
    };
    const std::vector<bool> before = choices();
    // Off, on and a new biome are the steps a pooled segment goes through between two uses.
    root->SetActive(false);
    root->SetActive(true);
    segment->SetBiome(Biome::MEADOW, Biome::MEADOW);
    EXPECT_EQ(choices(), before);
}

}  // namespace
