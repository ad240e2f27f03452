// Trigger begin/stay/end and collision begin/stay, as behaviours on both sides see them.
#include "PhysicsFixture.h"

namespace ash::test {
namespace {

// Recorder components on both objects log the events they receive, and tests compare the logs
// after moving or switching off one side. The trigger tests start from setUp(), which they call
// themselves, since its lower-case name is not the hook GoogleTest runs. `volume` and `ball` point
// at components owned by the current scene, so they are valid until it is replaced or the object
// destroyed, and setUp() has to run again for a new scene.
class ContactTest : public PhysicsTest {
protected:
    // A trigger volume at the origin and a small solid sphere that code moves along +X.
    void setUp() {
        BoxShape& v = box("Volume", {0, 0, 0}, {2, 2, 2});
        v.isTrigger = true;
        volume = &v.object().addComponent<Recorder>();
        SphereShape& s = sphere("Ball", {-3, 0, 0}, 0.25f);
        ball = &s.object().addComponent<Recorder>();
        // Registers the pair while it is still apart, so that a later overlap counts as a begin.
        frames(1);
    }
    // Moves the ball 0.5 m per frame (one fixed step each) for n frames.
    void walk(int n) {
        for (int i = 0; i < n; ++i) {
            scene().find("Ball")->transform().translate({0.5f, 0, 0});
            frames(1);
        }
    }
    Recorder* volume = nullptr;
    Recorder* ball = nullptr;
};

TEST_F(ContactTest, TriggerBeginStayEndInOrderOnBothSides) {
    setUp();
    walk(12);  // from -3 to +3: inside while |x| < 1.25
    // The ball is inside at x = -1, -0.5, 0, 0.5 and 1, which gives five stays. The first of them
    // comes in the same step as the begin, and the end follows at 1.5.
    const std::vector<std::string> expect = {"trigger+Ball", "trigger=Ball", "trigger=Ball", "trigger=Ball",
                                             "trigger=Ball", "trigger=Ball", "trigger-Ball"};
    EXPECT_EQ(volume->sequence(), expect);
    ASSERT_EQ(ball->count("trigger+", "Volume"), 1);
    EXPECT_EQ(ball->count("trigger=", "Volume"), 5);
    EXPECT_EQ(ball->count("trigger-", "Volume"), 1);
    EXPECT_EQ(volume->count("contact+"), 0);  // triggers never collide
}

TEST_F(ContactTest, StayRunsInEveryFixedStepAndAddsUpItsTime) {
    setUp();
    scene().find("Ball")->transform().setPosition({0, 0, 0});
    frames(1);
    // Long frames run several fixed steps; every one of them reports the stay.
    rt.frame(0.1f);
    rt.frame(0.06f);
    // The terms are the single step of the first frame, then 0.1 / 0.02 = 5 and 0.06 / 0.02 = 3
    // steps.
    EXPECT_EQ(volume->count("trigger="), 1 + 5 + 3);
    EXPECT_NEAR(volume->stayTime, 9 * Time::kFixedStep, 1e-5f);
    EXPECT_NEAR(ball->stayTime, 9 * Time::kFixedStep, 1e-5f);
    rt.time().setScale(0);
    frames(5);
    EXPECT_EQ(volume->count("trigger="), 9);  // paused: no steps, no stays
}

TEST_F(ContactTest, SwitchingOffOrDestroyingInsideGivesAnExit) {
    struct Case {
        const char* name;
        void (*act)(Scene&);
    } cases[] = {
        {"collider disabled", [](Scene& s) { s.find("Ball")->getComponent<SphereShape>()->setEnabled(false); }},
        {"object deactivated", [](Scene& s) { s.find("Ball")->setActive(false); }},
        {"trigger disabled", [](Scene& s) { s.find("Volume")->getComponent<BoxShape>()->setEnabled(false); }},
        {"object destroyed", [](Scene& s) { s.destroy(*s.find("Ball")); }},
        {"trigger flag cleared", [](Scene& s) { s.find("Volume")->getComponent<BoxShape>()->isTrigger = false; }},
    };
    for (const Case& c : cases) {
        // A fresh scene per case keeps one way of leaving from affecting the next. It leaves both
        // recorder pointers stale until setUp() reassigns them.
        rt.setScene(std::make_unique<Scene>(rt, "t"));
        setUp();
        scene().find("Ball")->transform().setPosition({0, 0, 0});
        frames(2);
        ASSERT_EQ(volume->count("trigger+"), 1) << c.name;
        c.act(scene());
        frames(2);
        // The check reads the volume's side because the ball's recorder may be gone by now. The
        // end event must still name the ball even when that object has been destroyed.
        EXPECT_EQ(volume->count("trigger-", "Ball"), 1) << c.name;
        // With the end last in the log, no late stay or second begin can have slipped in after it.
        EXPECT_EQ(volume->log.back().what, "trigger-") << c.name;
    }
}

TEST_F(ContactTest, ChildColliderEventsReachTheRigidBodysObject) {
    SceneObject& root = object("Enemy", {-3, 0, 0});
    root.addComponent<PhysicsBody>().isKinematic = true;
    auto* rootRec = &root.addComponent<Recorder>();
    SceneObject& hand = object("Hand", {-3, 1, 0}, &root);
    hand.addComponent<SphereShape>().isTrigger = true;
    auto* handRec = &hand.addComponent<Recorder>();
    BoxShape& wall = box("Player", {0, 1, 0}, {0.5f, 2, 0.5f}, false);
    frames(1);
    // Moving the root carries the hand along at its offset of one metre up, to (0, 1, 0), which is
    // inside the Player box.
    root.transform().setPosition({0, 0, 0});
    frames(2);
    EXPECT_EQ(handRec->count("trigger+", "Player"), 1);
    // The root has no collider, so this event can only come from the hand's trigger, passed on to
    // the object that holds the body. Exactly one is expected.
    EXPECT_EQ(rootRec->count("trigger+", "Player"), 1);
    (void)wall;
}

TEST_F(ContactTest, FallingBodyTouchesTheFloorOnceThenStays) {
    BoxShape& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto* floorRec = &floor.object().addComponent<Recorder>();
    SceneObject& crate = object("Crate", {0, 1, 0});
    crate.addComponent<BoxShape>().size = {0.5f, 0.5f, 0.5f};
    crate.addComponent<PhysicsBody>();
    auto* crateRec = &crate.addComponent<Recorder>();
    frames(60);
    EXPECT_EQ(crateRec->count("contact+", "Floor"), 1);
    EXPECT_EQ(floorRec->count("contact+", "Crate"), 1);
    // The crate lands after roughly 20 of the 60 frames, leaving about 40 for stays. Contacts must
    // therefore go on being reported while it lies at rest.
    EXPECT_GT(crateRec->count("contact=", "Floor"), 20);
    // front() on an empty vector is undefined behaviour, so the test has to stop here if nothing
    // was recorded.
    ASSERT_FALSE(crateRec->contacts.empty());
    const Contact& first = crateRec->contacts.front();
    EXPECT_EQ(first.object, &floor.object());
    // The contact is described from the receiver's side: `object` is the other party, while
    // `thisCollider` is the crate's own shape.
    EXPECT_EQ(first.thisCollider, crate.getComponent<BoxShape>());
    ASSERT_GT(first.pointCount, 0);
    EXPECT_NEAR(first.points[0].normal.y, 1, 1e-3f);  // from the floor towards the crate
    EXPECT_NEAR(first.points[0].point.y, 0, 0.02f);
    // A 0.75 m fall ends at about 3.8 m/s. The sign shows that the velocity is the receiver's
    // relative to the other object.
    EXPECT_LT(first.relativeVelocity.y, -1);         // it was falling onto the floor
    EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace ash::test
