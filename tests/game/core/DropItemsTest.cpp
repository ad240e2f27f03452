// Dropping and throwing the carried tool: the keys, the push strengths, the drop point and the
// player walking through released tools.
#include "CoreFixture.h"

#include <ash/physics/BoxShape.h>
#include <ash/physics/CharacterMover.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/physics/PhysicsBody.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using ashgrove::DropItems;
using ashgrove::Inventory;

namespace {

// Releases a carried tool by Drop, by Throw or with the keys, and checks where it lands, how fast
// it moves and what becomes of the carried state. The fixture builds a player, a drop point, an
// inventory and a tool, and ends its set-up with the tool in hand. pickUp() restores that state,
// so one test can release many times. A frame has to pass between a change of the inventory flags
// and a release, because the inventory derives from them in the frame whether something is held.
// The last test does without the fixture and leaves pieces of the scene out.
struct Carry : ::testing::Test {
    coretest::Bench b;
    DropItems* drop{};
    Inventory* inv{};
    ash::SceneObject* tool{};
    ash::PhysicsBody* body{};
    ash::Collider* toolCollider{};
    ash::CharacterMover* player{};
    ash::Transform* point{};

    void SetUp() override {
        ash::Scene& s = b.scene();
        auto& playerObj = s.create("Player");
        playerObj.transform().setPosition({0, 1, 0});
        player = &playerObj.addComponent<ash::CharacterMover>();
        auto& dp = s.create("DropSP", &playerObj);
        dp.transform().setLocalPosition({0, 0.2f, 0.8f});
        dp.transform().setRotation(ash::eulerDegrees({0, 90, 0}));  // facing +X
        point = &dp.transform();
        inv = &s.create("Inventory").addComponent<Inventory>();
        {
            // Both references are set before the batch closes, so the component is never started
            // half wired.
            ash::Scene::Batch batch(s);
            drop = &s.create("GameController").addComponent<DropItems>();
            drop->Player = player;
            drop->DropSP = point;
        }
        tool = &s.create("MasterKey");
        tool->setTag("masterkey");
        tool->transform().setPosition({20, 0, 20});
        toolCollider = &tool->addComponent<ash::BoxShape>();
        body = &tool->addComponent<ash::PhysicsBody>();
        // Without gravity the speed after a release is the push alone and does not grow with
        // falling time.
        body->useGravity = false;
        // The body starts kinematic, which a push cannot move; a release has to switch that off.
        body->isKinematic = true;
        b.frames(1);
        pickUp();
    }
    // What a pick-up does: hide the tool, set the flag, record the object.
    void pickUp() {
        tool->setActive(false);
        inv->HaveMasterKey = true;
        drop->heldObject = tool;
        b.frames(1);  // the inventory derives isHaveSomething
    }
    float speed() const { return glm::length(body->velocity()); }
};

TEST_F(Carry, DropPlacesThePushedToolAtTheDropPoint) {
    drop->Drop();
    EXPECT_TRUE(tool->activeSelf());
    EXPECT_NEAR(glm::distance(tool->transform().position(), point->position()), 0, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(tool->transform().rotation(), point->rotation())), 1, 1e-5f);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_FALSE(inv->HaveMasterKey);
    EXPECT_FALSE(drop->heldObject);
    const float s = speed();
    EXPECT_TRUE(std::abs(s - 3) < 1e-3f || std::abs(s - 4) < 1e-3f) << s;
    EXPECT_GT(body->velocity().x, 0.99f * s) << "along the drop point's forward";
    auto& world = b.scene().service<ash::PhysicsWorld>();
    EXPECT_TRUE(world.isIgnoring(*player, *toolCollider));
}

TEST_F(Carry, PushStrengthsCoverTheirWholeRanges) {
    std::set<int> drops, throws;
    // The strength varies from one release to the next. If the three throw strengths are equally
    // likely, 40 throws miss one of them with a chance of about 3 * (2/3)^40, less than one in a
    // million.
    for (int i = 0; i < 40; ++i) {
        drop->Drop();
        // Tests for a whole number first, since the rounding below would hide a fraction.
        EXPECT_NEAR(speed(), std::round(speed()), 1e-3f);
        drops.insert(int(std::lround(speed())));
        pickUp();
        drop->Throw();
        throws.insert(int(std::lround(speed())));
        pickUp();
    }
    EXPECT_EQ(drops, (std::set<int>{3, 4}));
    EXPECT_EQ(throws, (std::set<int>{9, 10, 11}));
}

TEST_F(Carry, SpaceDropsAndShiftSpaceThrows) {
    b.tap(ash::Key::Space);
    EXPECT_TRUE(tool->activeSelf());
    // The strongest drop is 4 and the weakest throw 9, so the speed alone tells which of the two
    // happened.
    EXPECT_LE(speed(), 4.01f);

    pickUp();
    b.key(ash::Key::LeftShift, true);
    b.frames(1);
    b.tap(ash::Key::Space);
    EXPECT_TRUE(tool->activeSelf());
    EXPECT_GE(speed(), 8.99f) << "a throw, and never a drop as well";
    b.key(ash::Key::LeftShift, false);
}

TEST_F(Carry, NothingCarriedDoesNothing) {
    // The flags are cleared while heldObject still points to the tool. One without the other is
    // not enough to release anything; the second half tries the opposite case.
    inv->ResetItems();
    b.frames(1);
    drop->Drop();
    EXPECT_FALSE(tool->activeSelf());
    inv->HaveMasterKey = true;
    b.frames(1);
    drop->heldObject = nullptr;
    drop->Throw();
    EXPECT_TRUE(inv->HaveMasterKey);
}

TEST_F(Carry, AReleasedToolNeverBlocksThePlayer) {
    drop->Drop();
    // Stopped and made kinematic, the tool can be neither carried off by its push nor shoved
    // aside, so only the ignored collision lets the player through.
    body->setVelocity(ash::Vec3(0));
    body->isKinematic = true;
    tool->transform().setPosition({0, 1, 1.5f});  // right in the player's way
    b.frames(2);
    // From z 0 the player would be stopped before the tool at 1.5; ending beyond 2.5 means it
    // walked through.
    player->move({0, 0, 3});
    EXPECT_GT(player->transform().position().z, 2.5f);
}

}  // namespace

namespace {

// Each missing piece is reported once, and one missing piece does not hide another.
TEST(DropItemsMissing, EachMissingPieceIsReportedOnce) {
    coretest::Bench b;
    auto* inv = &b.scene().create("Inventory").addComponent<Inventory>();
    DropItems* drop = &b.scene().create("GameController").addComponent<DropItems>();
    auto& tool = b.scene().create("Crowbar");
    tool.addComponent<ash::BoxShape>();  // and no rigid body
    b.frames(1);
    ash::log::Capture log;
    // Repeats a pick-up by hand, with the frame the inventory needs. It is called after each
    // successful drop, because that drop clears the carried state.
    auto carry = [&] {
        tool.setActive(false);
        inv->HaveCrowbar = true;
        drop->heldObject = &tool;
        b.frames(1);
    };
    carry();
    drop->Drop();  // no drop point: the tool stays carried
    EXPECT_FALSE(tool.activeSelf());
    drop->Drop();
    auto& dp = b.scene().create("DropSP");
    drop->DropSP = &dp.transform();
    // Two rounds, so that a warning repeated with each drop would be counted twice below.
    for (int i = 0; i < 2; ++i) {
        drop->Drop();  // no player and no rigid body: dropped all the same
        EXPECT_TRUE(tool.activeSelf());
        carry();
    }
    EXPECT_EQ(log.count("DropItems on 'GameController': DropSP is not set; the tool stays in the hand"), 1);
    EXPECT_EQ(log.count("DropItems on 'GameController': Player is not set; released tools will block the player"), 1);
    EXPECT_EQ(log.count("DropItems on 'GameController': heldObject has no rigid body; it is dropped without a push"), 1);
}

}  // namespace
