// World placements are worked out lazily, each part (rotation and scale,
// position, matrix) only when read, and a subtree already stale is not
// visited again. Whatever was read in between, a child must end up exactly
// (to the bit) where a fresh copy of the same tree, read only at the end,
// puts it; and the change counts the physics backend compares must grow as
// one count per own move of the object or of any ancestor.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene.h"

using engine::Mat4;
using engine::Quat;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

// root > mid > leaf, with a second child under mid.
struct Chain {
    SceneObject* root;
    SceneObject* mid;
    SceneObject* leaf;
    SceneObject* sibling;
    explicit Chain(Scene& scene) {
        root = scene.CreateObject("root");
        mid = scene.CreateObject("mid", root);
        leaf = scene.CreateObject("leaf", mid);
        sibling = scene.CreateObject("sibling", mid);
        root->GetTransform().SetLocalPositionAndRotation({1, 2, 3}, Quat::Euler(10, 20, 30));
        mid->GetTransform().SetLocalScale({2, 1, 0.5f});
        mid->GetTransform().SetLocalPositionAndRotation({0, 1, 4}, Quat::Euler(0, 45, 0));
        leaf->GetTransform().SetLocalPositionAndRotation({3, 0, 1}, Quat::Euler(5, 0, 15));
        sibling->GetTransform().SetLocalPosition({-1, 0, 0});
    }
};

// The moves a frame makes: the physics write-back moves the root, the game
// tilts the middle object, a wheel turns the leaf.
void Move(Chain& c, int step) {
    const float s = static_cast<float>(step);
    c.root->GetTransform().SetPositionAndRotation({1 + s, 2, 3 + 0.5f * s}, Quat::Euler(10, 20 + s, 30));
    c.mid->GetTransform().SetLocalRotation(Quat::Euler(0, 45 + 3 * s, s));
    if (step % 2) c.leaf->GetTransform().SetLocalPosition({3, 0.1f * s, 1});
}

bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSamePlacement(const Transform& a, const Transform& b, const std::string& what) {
    EXPECT_EQ(a.Position(), b.Position()) << what;
    EXPECT_EQ(a.Rotation(), b.Rotation()) << what;
    EXPECT_EQ(a.LossyScale(), b.LossyScale()) << what;
    EXPECT_TRUE(SameBits(a.LocalToWorld(), b.LocalToWorld())) << what;
}

TEST(TransformCache, ChildrenEndUpExactlyWhereAFreshTreeIsWhateverWasReadInBetween) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> read;
    };
    const std::vector<Case> cases = {
        {"nothing read", [](Chain&) {}},
        {"root rotation only", [](Chain& c) { (void)c.root->GetTransform().Rotation(); }},
        {"leaf rotation only", [](Chain& c) { (void)c.leaf->GetTransform().Rotation(); }},
        {"leaf position only", [](Chain& c) { (void)c.leaf->GetTransform().Position(); }},
        {"mid matrix only", [](Chain& c) { (void)c.mid->GetTransform().LocalToWorld(); }},
        {"sibling position, leaf rotation",
         [](Chain& c) {
             (void)c.sibling->GetTransform().Position();
             (void)c.leaf->GetTransform().Rotation();
         }},
        {"everything",
         [](Chain& c) {
             for (SceneObject* o : {c.root, c.mid, c.leaf, c.sibling}) (void)o->GetTransform().LocalToWorld();
             (void)c.leaf->GetTransform().Position();
         }},
    };
    for (const Case& k : cases) {
        Scene scene;
        Chain read(scene), fresh(scene);
        for (int step = 1; step <= 5; ++step) {
            Move(read, step);
            k.read(read);
            Move(fresh, step);
        }
        for (auto [a, b] : {std::pair{read.leaf, fresh.leaf}, std::pair{read.sibling, fresh.sibling},
                            std::pair{read.mid, fresh.mid}})
            ExpectSamePlacement(a->GetTransform(), b->GetTransform(), std::string(k.name) + ", " + a->Name());
    }
}

TEST(TransformCache, ChangeCountsGrowWithEveryOwnOrAncestorMove) {
    Scene scene;
    Chain c(scene);
    auto count = [](SceneObject* o) { return o->GetTransform().ChangeCount(); };
    std::uint32_t root = count(c.root), mid = count(c.mid), leaf = count(c.leaf);

    // A parent's move counts once for each descendant, read or not, and the
    // same for all of them (a collider below a body moved with the body).
    for (int i = 0; i < 3; ++i) {
        c.root->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        if (i == 1) (void)c.leaf->GetTransform().Position();
    }
    EXPECT_EQ(count(c.root) - root, 3u);
    EXPECT_EQ(count(c.mid) - mid, 3u);
    EXPECT_EQ(count(c.leaf) - leaf, 3u);

    // A child's own move counts for it and its descendants only.
    root = count(c.root), mid = count(c.mid), leaf = count(c.leaf);
    c.mid->GetTransform().SetLocalPosition({0, 0, 9});
    EXPECT_EQ(count(c.root), root);
    EXPECT_EQ(count(c.mid) - mid, 1u);
    EXPECT_EQ(count(c.leaf) - leaf, 1u);

    // Moving to another parent, keeping the world placement or not, counts
    // as a change for the object and its subtree, and the counts never come
    // back to a value they had (the new chain may add up to less).
    SceneObject* other = scene.CreateObject("other");
    for (bool keepWorld : {true, false}) {
        mid = count(c.mid), leaf = count(c.leaf);
        c.mid->SetParent(c.mid->Parent() == other ? c.root : other, keepWorld);
        EXPECT_GT(count(c.mid) - mid, 0u) << keepWorld;
        EXPECT_EQ(count(c.leaf) - leaf, count(c.mid) - mid) << keepWorld;
        EXPECT_LT(count(c.mid) - mid, 3u) << keepWorld;
    }
}

}  // namespace
