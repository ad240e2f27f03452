// Rigid bodies: gravity, kinematic flag, velocity, impulses, following transforms, ignored pairs.
#include "PhysicsFixture.h"

namespace ash::test {
namespace {

// Each test builds objects in the fixture's scene, advances it with frames() and compares the
// resulting transforms and velocities with hand-worked values. The expectations assume that one
// frame() step is 0.02 s, so 50 frames make a second. Bodies come from crate(), and floor() puts a
// surface with its top at y = 0, on which a 0.5 m crate rests with its centre at 0.25.
class BodyTest : public PhysicsTest {
protected:
    PhysicsBody& crate(const std::string& name, Vec3 pos, float size = 0.5f) {
        SceneObject& o = object(name, pos);
        o.addComponent<BoxShape>().size = Vec3(size);
        return o.addComponent<PhysicsBody>();
    }
    void floor() { box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
};

TEST_F(BodyTest, DynamicBodiesFallAndKinematicOnesStay) {
    PhysicsBody& a = crate("A", {0, 10, 0});
    PhysicsBody& b = crate("B", {2, 10, 0});
    b.isKinematic = true;
    PhysicsBody& c = crate("C", {4, 10, 0});
    c.useGravity = false;
    frames(50);  // one second
    // Fifty steps that update velocity before position fall 0.5 * 9.81 * 1.02 = 5.00 m instead of
    // the exact 4.905, so the tolerance has to absorb about 0.1 m of integration error.
    EXPECT_NEAR(a.transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(a.velocity().y, -9.81f, 0.1f);
    EXPECT_FLOAT_EQ(b.transform().position().y, 10);
    EXPECT_FLOAT_EQ(c.transform().position().y, 10);
}

TEST_F(BodyTest, APlankSetNonKinematicFallsUnderPhysics) {
    floor();
    PhysicsBody& plank = crate("Plank", {0, 2, 0});
    plank.isKinematic = true;
    frames(10);
    EXPECT_FLOAT_EQ(plank.transform().position().y, 2);
    plank.isKinematic = false;  // as the game writes it: the field itself
    // The 1.75 m drop takes about 0.6 s, or 30 frames; the rest of the 75 lets the plank settle
    // before its height is checked.
    frames(75);
    EXPECT_NEAR(plank.transform().position().y, 0.25f, 0.03f);
}

TEST_F(BodyTest, ImpulseVelocityAndAngularVelocity) {
    PhysicsBody& r = crate("Tool", {0, 5, 0});
    r.mass = 2;
    r.useGravity = false;
    frames(1);
    r.addImpulse({4, 0, 0});
    EXPECT_NEAR(r.velocity().x, 2, 1e-4f);  // impulse / mass, at once
    frames(50);
    EXPECT_NEAR(r.transform().position().x, 2, 0.05f);
    r.setVelocity({0, 0, 0});
    r.setAngularVelocity({0, 90, 0});
    EXPECT_NEAR(r.angularVelocity().y, 90, 1e-3f);
    // The position is captured here because the drift has ended near 2 m, not exactly on it. With
    // the velocity zeroed, spinning must not move the centre.
    const float x = r.transform().position().x;
    frames(50);
    EXPECT_NEAR(r.transform().position().x, x, 1e-4f);
    EXPECT_NEAR(toEulerDegrees(r.transform().rotation()).y, 90, 3);  // ~90 degrees about +Y
}

TEST_F(BodyTest, DropFromKinematicWithAnImpulseInTheSameFrame) {
    // The drop of a carried tool: activate, teleport, zero velocities, kinematic off, push.
    PhysicsBody& tool = crate("Tool", {0, 0, 0});
    tool.isKinematic = true;
    tool.object().setActive(false);
    frames(2);
    tool.object().setActive(true);
    // The tool moves 20 m while still kinematic. Treated as an ordinary kinematic move, that would
    // be 1000 m/s over one step, hence the later checks on both velocity and height.
    tool.transform().setPosition({0, 20, 0});
    tool.setVelocity({0, 0, 0});
    tool.setAngularVelocity({0, 0, 0});
    tool.isKinematic = false;
    // The push must come after setVelocity, which would otherwise overwrite it. Expecting 3 m/s
    // from an impulse of 3 also relies on a default mass of 1.
    tool.addImpulse({0, 0, 3});
    frames(1);
    EXPECT_NEAR(tool.velocity().z, 3, 1e-3f);
    // One step at 3 m/s covers 0.06 m, so this fails if the body starts moving a frame late.
    // Gravity takes just 0.004 m off the height in the same step.
    EXPECT_GT(tool.transform().position().z, 0.05f);
    EXPECT_NEAR(tool.transform().position().y, 20, 0.05f);  // teleported, not dragged from 0
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    floor();
    PhysicsBody& door = crate("Door", {-2, 0.5f, 0}, 1.0f);
    door.isKinematic = true;
    PhysicsBody& ball = crate("Ball", {0, 0.25f, 0});
    frames(10);
    for (int i = 0; i < 40; ++i) {
        door.transform().translate({0.05f, 0, 0});  // 2.5 m/s, moved by code
        frames(1);
    }
    EXPECT_NEAR(door.transform().position().x, 0, 1e-4f);
    // The door ends at x = 0 with its leading face at 0.5. A crate of half width 0.25 in front of
    // it must therefore be centred at about 0.75 or beyond.
    EXPECT_GT(ball.transform().position().x, 0.7f);  // pushed ahead of the door
    // Checks that the collision shape travelled along with the transform: the ray meets the door
    // where the crate used to stand.
    auto h = world().raycast({0, 0.5f, -5}, vec::forward, 10);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->object, &door.object());
}

TEST_F(BodyTest, PartsRescaledAndMovedInOneStepFollowTheirTransforms) {
    // An animated figure: one part grows while another moves in the same frame.
    SceneObject& root = object("Figure", {0, 5, 0});
    // The root has a body but no collider of its own; the shapes on its two children belong to
    // that one body, so a change to one part must not disturb the other's update.
    root.addComponent<PhysicsBody>().useGravity = false;
    SceneObject& grow = object("Grow", {0, 5, 0}, &root);
    grow.addComponent<BoxShape>().size = Vec3(0.5f);
    SceneObject& slide = object("Slide", {1, 5, 0}, &root);
    slide.addComponent<BoxShape>().size = Vec3(0.5f);
    frames(2);
    grow.transform().setLocalScale(Vec3(2));
    slide.transform().setLocalPosition({2.5f, 0, 0});
    frames(1);
    // At scale 1 the box reaches x = 0.25 and at scale 2 it reaches 0.5, so a ray at 0.4 hits
    // after the growth and would miss before it.
    auto edge = world().raycast({0.4f, 5, -5}, vec::forward, 10);  // inside the grown box only
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->object, &grow);
    EXPECT_NEAR(edge->point.z, -0.5f, 0.01f);
    auto moved = world().raycast({2.5f, 5, -5}, vec::forward, 10);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->object, &slide);
    EXPECT_FALSE(world().raycast({1, 5, -5}, vec::forward, 10));  // where it was
}

TEST_F(BodyTest, IgnoredPairsPassThroughEachOther) {
    BoxShape& f = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    PhysicsBody& a = crate("A", {0, 1, 0});
    PhysicsBody& b = crate("B", {2, 1, 0});
    world().ignoreCollision(*a.object().getComponent<BoxShape>(), f);
    // The arguments are swapped compared with the call above, which pins down that an ignored pair
    // has no order.
    EXPECT_TRUE(world().isIgnoring(f, *a.object().getComponent<BoxShape>()));
    EXPECT_FALSE(world().isIgnoring(f, *b.object().getComponent<BoxShape>()));
    frames(50);
    EXPECT_LT(a.transform().position().y, -2);
    EXPECT_NEAR(b.transform().position().y, 0.25f, 0.03f);
    // Ignoring starts at once even for a pair already in contact.
    world().ignoreCollision(*b.object().getComponent<BoxShape>(), f);
    frames(25);
    // Half a second of free fall from 0.25 is about 1.2 m. A crate that had come to rest must
    // start falling again without being touched.
    EXPECT_LT(b.transform().position().y, 0);
}

TEST_F(BodyTest, ColliderEnabledFlagTakesItOutOfTheSimulation) {
    BoxShape& f = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    PhysicsBody& a = crate("A", {0, 1, 0});
    frames(50);
    EXPECT_NEAR(a.transform().position().y, 0.25f, 0.03f);
    // Nothing nudges the resting crate here, so removing its support must be enough to set it
    // falling.
    f.setEnabled(false);
    frames(25);
    EXPECT_LT(a.transform().position().y, 0);
}

}  // namespace
}  // namespace ash::test
