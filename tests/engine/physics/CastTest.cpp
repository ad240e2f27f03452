// Ray and line casts: masks, first-hit order, triggers, disabled colliders, child colliders.
#include "PhysicsFixture.h"

namespace ash::test {
namespace {

// Tests place boxes along +Z, call sync() or frames() so that the world knows them, and then cast
// from around the origin. Most go through firstHit(), which reduces a ray to the name of the
// object it meets. The walls are 0.2 m thick, so their near faces lie at 1.9, 3.9 and 5.9 m, and
// the expected distances follow from those.
class CastTest : public PhysicsTest {
protected:
    // Three walls across +Z at 2, 4 and 6 m; the middle one on layer 5.
    void walls() {
        box("Near", {0, 0, 2}, {4, 4, 0.2f});
        box("Middle", {0, 0, 4}, {4, 4, 0.2f}).object().setLayer(5);
        box("Far", {0, 0, 6}, {4, 4, 0.2f});
        sync();
    }
    std::string firstHit(LayerMask mask, float dist = 20) {
        auto h = world().raycast({0, 0, 0}, vec::forward, dist, mask);
        // A miss becomes "-", so hits and misses can share one table of expected strings.
        return h ? h->object->name() : "-";
    }
};

TEST_F(CastTest, FirstHitAlongTheRayHonoursTheMask) {
    walls();
    struct Case {
        LayerMask mask;
        float dist;
        const char* expect;
    } cases[] = {
        {Layers::defaultCastMask(), 20, "Near"},
        {LayerMask::of(5), 20, "Middle"},
        {LayerMask::all().without(0), 20, "Middle"},
        {LayerMask::of(7), 20, "-"},
        {Layers::defaultCastMask(), 1.5f, "-"},   // stops short of the first wall
        {LayerMask::of(5), 3.8f, "-"},
    };
    for (const Case& c : cases) EXPECT_EQ(firstHit(c.mask, c.dist), c.expect) << c.mask.bits << " " << c.dist;

    auto h = world().raycast({0, 0, 0}, {0, 0, 3}, 20);  // direction need not be unit
    ASSERT_TRUE(h);
    // The distance is in metres, not in multiples of the direction passed: an unnormalised result
    // would be 1.9 / 3 = 0.63.
    EXPECT_NEAR(h->distance, 1.9f, 1e-3f);
    EXPECT_NEAR(h->point.z, 1.9f, 1e-3f);
    EXPECT_NEAR(h->normal.z, -1, 1e-3f);
}

TEST_F(CastTest, DefaultMaskSkipsTheIgnoreRaysLayer) {
    walls();
    // No sync() follows, so a layer change has to be visible to the very next query.
    scene().find("Near")->setLayer(Layers::kIgnoreRays);
    EXPECT_EQ(firstHit(Layers::defaultCastMask()), "Middle");
    EXPECT_EQ(firstHit(LayerMask::of(Layers::kIgnoreRays)), "Near");
}

TEST_F(CastTest, LinecastReportsTheFirstHitBetweenItsEnds) {
    walls();
    // The line runs backwards from z = 5, so Middle is met on its far face at 4.1, 0.9 m from the
    // start. Near is also on the line but comes later.
    auto h = world().linecast({0, 0, 5}, {0, 0, -1});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->object->name(), "Middle");
    EXPECT_NEAR(h->distance, 0.9f, 1e-3f);
    EXPECT_FALSE(world().linecast({0, 0, 2.5f}, {0, 0, 3.5f}));  // between two walls
    // Equal ends give no direction to normalise; the result must be a plain miss.
    EXPECT_FALSE(world().linecast({0, 0, 1}, {0, 0, 1}));          // empty segment
}

TEST_F(CastTest, CastsIgnoreTriggersUnlessAsked) {
    walls();
    // The volume's front face is at 0.75 m, ahead of Near at 1.9, so whichever name comes back
    // tells whether triggers were counted.
    box("Volume", {0, 0, 1}, {2, 2, 0.5f}).isTrigger = true;
    sync();
    EXPECT_EQ(firstHit(Layers::defaultCastMask()), "Near");
    auto h = world().raycast({0, 0, 0}, vec::forward, 20, Layers::defaultCastMask(), TriggerHits::Collide);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->object->name(), "Volume");
    // Changes the fallback for casts that pass no trigger argument; the last check shows that an
    // explicit argument still overrides it.
    world().setDefaultTriggerHits(TriggerHits::Collide);
    EXPECT_EQ(firstHit(Layers::defaultCastMask()), "Volume");
    EXPECT_EQ(world().raycast({0, 0, 0}, vec::forward, 20, Layers::defaultCastMask(), TriggerHits::Ignore)->object->name(),
              "Near");
}

TEST_F(CastTest, SwitchedOffCollidersAreNotHit) {
    walls();
    BoxShape& near = *scene().find("Near")->getComponent<BoxShape>();
    near.setEnabled(false);
    EXPECT_EQ(firstHit(Layers::defaultCastMask()), "Middle");
    near.setEnabled(true);
    EXPECT_EQ(firstHit(Layers::defaultCastMask()), "Near");
    near.object().setActive(false);
    EXPECT_EQ(firstHit(Layers::defaultCastMask()), "Middle");
    // Near is switched back on before being destroyed, so that the final miss can be put down to
    // the destruction. The frame after destroy() lets the removal take place, and `near` must not
    // be used from then on.
    near.object().setActive(true);
    scene().destroy(near.object());
    frames(1);
    EXPECT_EQ(firstHit(Layers::defaultCastMask()), "Middle");
}

TEST_F(CastTest, ReportsTheChildColliderObjectNotItsRigidBody) {
    SceneObject& body = object("Body", {0, 0, 3});
    body.addComponent<PhysicsBody>().isKinematic = true;
    box("Handle", {1, 0, 3}, {0.5f, 0.5f, 0.5f}, false, &body);
    box("Blade", {-1, 0, 3}, {0.5f, 0.5f, 0.5f}, false, &body).object().setLayer(4);
    sync();
    auto h = world().raycast({1, 0, 0}, vec::forward, 10);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->object->name(), "Handle");
    EXPECT_EQ(h->physicsBody, body.getComponent<PhysicsBody>());
    auto blade = world().raycast({-1, 0, 0}, vec::forward, 10, LayerMask::of(4));
    ASSERT_TRUE(blade);
    EXPECT_EQ(blade->object->name(), "Blade");
    // The mask is matched against the layer of the collider's own object, so Blade's layer 4 does
    // not extend to its sibling under the same body.
    EXPECT_FALSE(world().raycast({1, 0, 0}, vec::forward, 10, LayerMask::of(4)));  // Handle is layer 0
}

TEST_F(CastTest, RayFromInsideAColliderPassesOutOfIt) {
    // The interaction ray starts inside the player's own capsule.
    SceneObject& player = object("Player", {0, 0, 0});
    auto& cc = player.addComponent<CharacterMover>();
    cc.height = 1.8f;
    cc.radius = 0.3f;
    walls();
    EXPECT_EQ(firstHit(Layers::defaultCastMask()), "Near");
    // A cast from outside does report the capsule. Without this, the check above would also pass
    // if the controller were missing from queries altogether.
    auto seen = world().linecast({0, 0, -5}, {0, 0, 0});  // someone looking at the player
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->object, &player);
}

TEST_F(CastTest, CollidersMovedByCodeAreHitWhereTheyAre) {
    BoxShape& door = box("Door", {0, 0, 2}, {1, 2, 0.1f}, false);
    sync();
    door.transform().setPosition({5, 0, 2});
    frames(1);
    EXPECT_FALSE(world().raycast({0, 0, 0}, vec::forward, 10));
    EXPECT_TRUE(world().raycast({5, 0, 0}, vec::forward, 10));
    door.size = {1, 2, 2};  // grown in place
    frames(1);
    auto h = world().raycast({5, 0, 0}, vec::forward, 10);
    ASSERT_TRUE(h);
    // A depth of 2 centred on z = 2 brings the front face to 1.0; with the old depth of 0.1 it
    // would be 1.95.
    EXPECT_NEAR(h->distance, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace ash::test
