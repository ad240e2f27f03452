// Joints: a hinge swings within its limits and keeps its anchor; a jointed body of boxes
// dropped at a tilted pose folds onto the floor and settles without flying apart; a body that
// goes lets its joints go.
#include "PhysicsFixture.h"

#include <cmath>

namespace ash::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    PhysicsBody& part(const std::string& name, Vec3 pos, Vec3 size, SceneObject* parent = nullptr) {
        SceneObject& o = object(name, pos, parent);
        o.addComponent<BoxShape>().size = size;
        auto& rb = o.addComponent<PhysicsBody>();
        rb.mass = size.x * size.y * size.z * 1000;
        rb.angularDrag = 0.3f;
        return rb;
    }
    void floor() { box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
};

TEST_F(JointTest, HingeSwingsAboutItsAxisWithinItsLimits) {
    // A bar hanging sideways from a hinge at the origin, free to turn about Z down to 60 degrees.
    PhysicsBody& bar = part("Bar", {0.5f, 0, 0}, {1, 0.1f, 0.1f});
    bar.useGravity = true;
    auto& h = bar.object().addComponent<HingeJoint>();
    h.anchor = {-0.5f, 0, 0};
    h.axis = {0, 0, 1};
    h.lowerLimit = -60;
    h.upperLimit = 60;
    float lowest = 0, maxGap = 0, maxZ = 0;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        ASSERT_TRUE(h.isHolding());
        const Vec3 p = bar.transform().position();
        lowest = std::min(lowest, p.y);
        maxGap = std::max(maxGap, h.anchorGap());
        maxZ = std::max(maxZ, std::abs(p.z));
    }
    // Its centre is 0.5 m from the hinge: at 60 degrees down it is sin(60) * 0.5 = 0.433 low.
    EXPECT_LT(lowest, -0.35f) << "it swings down";
    EXPECT_GT(lowest, -0.47f) << "but not past the limit";
    EXPECT_LT(maxGap, 0.02f);
    EXPECT_LT(maxZ, 0.01f) << "it only turns about its axis";
    EXPECT_NEAR(glm::length(bar.transform().position()), 0.5f, 0.03f);
}

// Seven boxes (pelvis, torso, head, arms, legs) jointed as a body, placed as a template copy.
TEST_F(JointTest, AJointedBodyFoldsOntoTheFloorAndSettles) {
    floor();
    SceneObject& tmpl = scene().createTemplate("Limp");
    auto add = [&](const char* name, Vec3 at, Vec3 size) -> PhysicsBody& { return part(name, at, size, &tmpl); };
    PhysicsBody& pelvis = add("Pelvis", {0, 1.0f, 0}, {0.35f, 0.2f, 0.2f});
    PhysicsBody& torso = add("Torso", {0, 1.35f, 0}, {0.4f, 0.45f, 0.22f});
    PhysicsBody& head = add("Head", {0, 1.75f, 0}, {0.22f, 0.25f, 0.22f});
    PhysicsBody& armL = add("ArmL", {-0.33f, 1.3f, 0}, {0.12f, 0.55f, 0.12f});
    PhysicsBody& armR = add("ArmR", {0.33f, 1.3f, 0}, {0.12f, 0.55f, 0.12f});
    PhysicsBody& legL = add("LegL", {-0.1f, 0.5f, 0}, {0.14f, 0.8f, 0.14f});
    PhysicsBody& legR = add("LegR", {0.1f, 0.5f, 0}, {0.14f, 0.8f, 0.14f});
    auto cone = [](PhysicsBody& on, PhysicsBody& to, Vec3 anchor, Vec3 axis, float swing, float twist) {
        auto& j = on.object().addComponent<ConeTwistJoint>();
        j.connectedBody = &to;
        j.anchor = anchor;
        j.axis = axis;
        j.swingLimit = swing;
        j.twistLimit = twist;
    };
    auto hinge = [](PhysicsBody& on, PhysicsBody& to, Vec3 anchor) {
        auto& j = on.object().addComponent<HingeJoint>();
        j.connectedBody = &to;
        j.anchor = anchor;
        j.axis = {1, 0, 0};
        j.lowerLimit = -20;
        j.upperLimit = 70;
    };
    hinge(torso, pelvis, {0, -0.22f, 0});
    cone(head, torso, {0, -0.12f, 0}, {0, 1, 0}, 40, 30);
    cone(armL, torso, {0, 0.27f, 0}, {0, -1, 0}, 80, 20);
    cone(armR, torso, {0, 0.27f, 0}, {0, -1, 0}, 80, 20);
    cone(legL, pelvis, {0, 0.4f, 0}, {0, -1, 0}, 50, 15);
    cone(legR, pelvis, {0, 0.4f, 0}, {0, -1, 0}, 50, 15);

    // Copied in leaning forward, as a figure that was struck while walking.
    const Quat lean = eulerDegrees({25, 90, 0});
    SceneObject& body = scene().instantiate(tmpl, {2, 0.3f, 1}, lean);
    std::vector<PhysicsBody*> parts;
    std::vector<Joint*> joints;
    for (Transform* c : body.transform().children()) {
        parts.push_back(c->object().getComponent<PhysicsBody>());
        if (auto* j = c->object().getComponent<Joint>()) joints.push_back(j);
    }
    ASSERT_EQ(parts.size(), 7u);
    ASSERT_EQ(joints.size(), 6u);
    const Vec3 start = parts[0]->transform().position();

    float maxGap = 0, maxSpeed = 0;
    for (int i = 0; i < 250; ++i) {  // five seconds
        frames(1);
        for (Joint* j : joints) {
            ASSERT_TRUE(j->isHolding());
            maxGap = std::max(maxGap, j->anchorGap());
        }
        for (PhysicsBody* p : parts) maxSpeed = std::max(maxSpeed, glm::length(p->velocity()));
    }
    EXPECT_LT(maxGap, 0.05f) << "the joints hold";
    EXPECT_LT(maxSpeed, 8.0f) << "nothing is flung";
    for (PhysicsBody* p : parts) {
        const Vec3 at = p->transform().position();
        EXPECT_GT(at.y, 0.0f) << p->object().name() << " stays above the floor";
        EXPECT_LT(at.y, 0.45f) << p->object().name() << " lies on the floor";
        EXPECT_LT(glm::length(p->velocity()), 0.15f) << p->object().name() << " has come to rest";
        EXPECT_LT(glm::distance(Vec3(at.x, 0, at.z), Vec3(start.x, 0, start.z)), 2.5f) << p->object().name();
    }
}

TEST_F(JointTest, ABodyThatGoesLetsItsJointsGoAndTheWorldCanEndWithJoints) {
    PhysicsBody& a = part("A", {0, 5, 0}, {0.3f, 0.3f, 0.3f});
    PhysicsBody& b = part("B", {0, 4.5f, 0}, {0.3f, 0.3f, 0.3f});
    b.useGravity = a.useGravity = false;
    auto& j = b.object().addComponent<ConeTwistJoint>();
    j.connectedBody = &a;
    j.anchor = {0, 0.25f, 0};
    frames(2);
    ASSERT_TRUE(j.isHolding());
    a.setEnabled(false);  // leaves the world: the joint lets go
    frames(2);
    EXPECT_FALSE(j.isHolding());
    a.setEnabled(true);   // and takes hold again from the kept frames
    frames(2);
    EXPECT_TRUE(j.isHolding());
    scene().destroy(a.object());
    frames(2);
    EXPECT_FALSE(j.isHolding());
    b.useGravity = true;
    frames(25);
    EXPECT_LT(b.transform().position().y, 3.5f) << "falls freely";
    // A second joint stays in the world when the scene ends (the fixture tears it down).
    PhysicsBody& c = part("C", {3, 5, 0}, {0.3f, 0.3f, 0.3f});
    auto& h = c.object().addComponent<HingeJoint>();
    frames(1);
    EXPECT_TRUE(h.isHolding());
}

}  // namespace
}  // namespace ash::test
