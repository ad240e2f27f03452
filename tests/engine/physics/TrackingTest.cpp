// The world follows only what changed: colliders whose transforms have not moved are skipped,
// and the behaviours that hear a collider's contacts are kept between steps. Each case here is
// a change that skipping must not miss.
#include "PhysicsFixture.h"

namespace ash::test {
namespace {

class TrackingTest : public PhysicsTest {
protected:
    // Distance to the first thing a ray straight down from above x, z meets.
    float depthAt(float x, float z) {
        auto hit = world().raycast({x, 10, z}, {0, -1, 0}, 20);
        return hit ? hit->distance : -1;
    }
};

struct MoveCase {
    const char* name;
    // Moves (or reshapes) the pad, a 2x2 m fixed box at the origin under a parent "Holder".
    void (*act)(SceneObject& holder, SceneObject& pad);
    float x, z;    // where a ray should now find the top of the pad
    float depth;   // at this distance from y = 10
};

TEST_F(TrackingTest, MovedOrRescaledFixedCollidersAreSeenAfterQuietSteps) {
    const MoveCase cases[] = {
        {"ParentMoved", [](SceneObject& h, SceneObject&) { h.transform().setPosition({5, 0, 0}); }, 5, 0, 9},
        {"ParentRaised", [](SceneObject& h, SceneObject&) { h.transform().setPosition({0, 3, 0}); }, 0, 0, 6},
        {"ParentRescaled", [](SceneObject& h, SceneObject&) { h.transform().setLocalScale({1, 4, 1}); }, 0, 0, 6},
        {"ParentTurned",
         [](SceneObject& h, SceneObject& p) {
             p.transform().setLocalPosition({3, 0, 0});
             h.transform().setLocalRotation(angleAxisDegrees(90, vec::up));
         },
         0, -3, 9},
        {"OwnSizeChanged", [](SceneObject&, SceneObject& p) { p.getComponent<BoxShape>()->size = {2, 6, 2}; }, 0, 0, 7},
        {"Reparented",
         [](SceneObject&, SceneObject& p) {
             SceneObject& other = *p.scene().find("Elsewhere");
             p.transform().setParent(&other.transform(), false);
         },
         -6, 0, 9},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        rt.setScene(std::make_unique<Scene>(rt, c.name));
        SceneObject& holder = object("Holder", {0, 0, 0});
        object("Elsewhere", {-6, 0, 0});
        BoxShape& pad = box("Pad", {0, 0, 0}, {2, 2, 2}, false, &holder);
        frames(3);  // several steps in which nothing moves
        ASSERT_NEAR(depthAt(0, 0), 9, 1e-3);
        // Someone else reads the pose first (as the renderer does): the change must still count.
        c.act(holder, pad.object());
        (void)pad.transform().localToWorld();
        frames(1);
        EXPECT_NEAR(depthAt(c.x, c.z), c.depth, 1e-3);
    }
}

TEST_F(TrackingTest, BodyPartsMovedOrRescaledUnderASleepingBodyAreSeen) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = object("Crate", {0, 0.5f, 0});
    crate.addComponent<BoxShape>().size = {1, 1, 1};
    auto& body = crate.addComponent<PhysicsBody>();
    body.mass = 1;
    SceneObject& arm = object("Arm", {3, 0.5f, 0}, &crate);
    arm.addComponent<BoxShape>().size = {1, 1, 1};
    for (int i = 0; i < 200 && !body.isSleeping(); ++i) frames(1);
    ASSERT_TRUE(body.isSleeping());
    const float armX = arm.transform().position().x;
    ASSERT_NEAR(depthAt(armX, 0), 9, 0.05);
    // An animation moves the arm up: the compound follows though the body sleeps.
    arm.transform().setLocalPosition(arm.transform().localPosition() + Vec3(0, 2, 0));
    frames(1);
    EXPECT_NEAR(depthAt(armX, 0), 7, 0.05);
    arm.transform().setLocalScale({1, 3, 1});
    frames(1);
    EXPECT_NEAR(depthAt(armX, 0), 6, 0.05);
}

TEST_F(TrackingTest, ContactReceiversFollowBehavioursAddedSwitchedAndTheBody) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = object("Crate", {0, 0.45f, 0});
    crate.addComponent<BoxShape>().size = {1, 1, 1};
    crate.addComponent<PhysicsBody>().mass = 1;
    SceneObject& floor = *scene().find("Floor");
    Recorder& first = floor.addComponent<Recorder>();
    frames(5);
    ASSERT_GT(first.count("contact=", "Crate"), 0);
    // Added while the pair is in contact: it hears the next stays.
    Recorder& late = floor.addComponent<Recorder>();
    frames(2);
    EXPECT_EQ(late.count("contact=", "Crate"), 2);
    // Switched off: it hears nothing; on again: it hears again.
    late.setEnabled(false);
    const int before = late.count("contact=");
    frames(2);
    EXPECT_EQ(late.count("contact="), before);
    late.setEnabled(true);
    frames(1);
    EXPECT_EQ(late.count("contact="), before + 1);
    // A behaviour on the body's object hears the contacts of a part below it, also once the
    // part has been moved under the body after contacts began.
    SceneObject& part = object("Part", {0, 0.25f, 2});
    part.addComponent<BoxShape>().size = {0.5f, 0.5f, 0.5f};
    Recorder& partHears = part.addComponent<Recorder>();
    frames(2);
    EXPECT_EQ(partHears.count("contact=", "Floor"), 0) << "a fixed part touches nothing fixed";
    Recorder& crateHears = crate.addComponent<Recorder>();
    part.transform().setParent(&crate.transform());
    frames(3);
    EXPECT_GT(crateHears.count("contact=", "Floor"), 3) << "the crate's own box and the part";
    EXPECT_GT(partHears.count("contact=", "Floor"), 0);
}

}  // namespace
}  // namespace ash::test
