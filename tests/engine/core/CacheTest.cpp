// What the scene keeps between changes stays true to the scene: the components of a kind and
// the world matrices follow every addition, removal, copy, move and re-parenting.
#include "Probe.h"

#include <ash/core/Transform.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ash;
using test::Probe;
using test::World;

namespace {

// Compares addresses and never follows them, so it can be asked about a component that is already
// gone, as happens with pa below.
bool has(const std::vector<Component*>& list, const Component* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

TEST(SceneCache, ComponentsOfAKindFollowAddsDestroysAndCopies) {
    World w;
    auto& a = w.scene().create("A");
    Probe& pa = w.probe(a, "a");
    const TypeInfo& kind = typeOf<Probe>();
    ASSERT_EQ(w.scene().allComponents(kind).size(), 1u);
    auto& b = w.scene().create("B");
    Probe& pb = w.probe(b, "b");
    EXPECT_TRUE(has(w.scene().allComponents(kind), &pb)) << "a component added after the last ask";
    auto& copy = w.scene().instantiate(a);
    EXPECT_EQ(w.scene().allComponents(kind).size(), 3u) << "a copy's components";
    (void)copy;
    w.scene().destroy(pa);
    // Destruction is carried out at the end of a frame, so one must run before the count drops
    // from 3 to 2: B's probe and the copy's.
    w.frames(1);
    auto after = w.scene().allComponents(kind);
    EXPECT_FALSE(has(after, &pa));
    EXPECT_EQ(after.size(), 2u);
    w.scene().destroy(b);
    w.frames(1);
    EXPECT_EQ(w.scene().allComponents(kind).size(), 1u) << "an object destroyed with its components";
}

TEST(SceneCache, WorldMatricesFollowEveryMoveOfTheObjectOrItsParents) {
    World w;
    auto& root = w.scene().create("Root");
    auto& mid = w.scene().create("Mid", &root);
    auto& leaf = w.scene().create("Leaf", &mid);
    mid.transform().setLocalPosition({1, 0, 0});
    // Leaf's local position stays zero until setPosition below, so its world origin shows what the
    // parents contribute. Reading it after each change means the next change must reach a matrix
    // already read.
    auto at = [&] { return Vec3(leaf.transform().localToWorld() * Vec4(0, 0, 0, 1)); };
    EXPECT_EQ(at(), Vec3(1, 0, 0));
    root.transform().setLocalPosition({0, 2, 0});
    EXPECT_EQ(at(), Vec3(1, 2, 0)) << "a grandparent moved";
    root.transform().setLocalScale({2, 2, 2});
    EXPECT_EQ(at(), Vec3(2, 2, 0)) << "a grandparent scaled";
    root.transform().rotate(vec::up, 90);
    // Mid's (1, 0, 0) is doubled to (2, 0, 0), yaw 90 turns that to (0, 0, -2), and the root's own
    // (0, 2, 0) is added last.
    EXPECT_NEAR(glm::distance(at(), Vec3(0, 2, -2)), 0, 1e-5f) << "a grandparent turned";
    auto& other = w.scene().create("Other");
    other.transform().setLocalPosition({10, 0, 0});
    leaf.transform().setParent(&other.transform(), false);
    EXPECT_EQ(at(), Vec3(10, 0, 0)) << "re-parented, keeping the local values";
    // Under Other at (10, 0, 0), this world position comes out as local (-7, 3, 3).
    leaf.transform().setPosition({3, 3, 3});
    EXPECT_NEAR(glm::distance(at(), Vec3(3, 3, 3)), 0, 1e-5f);
}

}  // namespace
