// Taking the three tools: one at a time (the carried one is dropped first with a small push),
// even when the inventory has not yet caught up with a pick-up of the same frame; tools that
// could never be released are refused and named.
#include "ItemsKit.h"
#include "Vorna/Beartrap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Tools : ::testing::Test {
    itemstest::Items h;
    ash::SceneObject& crowbar = h.thing("Crowbar", "crowbar", true);
    ash::SceneObject& masterKey = h.thing("MasterKey", "masterkey", true);
    ash::SceneObject& gun = h.thing("ElectricGun", "electricgun", true);
    ashgrove::Inventory& inv = *h.inventory;
};

TEST_F(Tools, TakingTheCrowbarWhileHoldingTheMasterKeyDropsTheKeyWithASmallPush) {
    h.look(masterKey);
    EXPECT_TRUE(h.hints["MasterKeyText"]->activeSelf());
    h.pressE();
    EXPECT_FALSE(masterKey.activeSelf());
    EXPECT_TRUE(inv.HaveMasterKey);
    EXPECT_EQ(h.drop->heldObject.get(), &masterKey);

    h.look(crowbar);
    EXPECT_TRUE(h.hints["CrowbarText"]->activeSelf());
    EXPECT_FALSE(h.hints["MasterKeyText"]->activeSelf());
    h.pressE();
    EXPECT_TRUE(inv.HaveCrowbar);
    EXPECT_FALSE(inv.HaveMasterKey);
    EXPECT_FALSE(inv.HaveElectricGun);
    EXPECT_FALSE(crowbar.activeSelf());
    EXPECT_TRUE(masterKey.activeSelf()) << "back in the world";
    EXPECT_EQ(h.drop->heldObject.get(), &crowbar);
    auto* body = masterKey.getComponent<ash::PhysicsBody>();
    EXPECT_FALSE(body->isKinematic);
    // The push happened a few frames ago; gravity is off for these boxes, so the speed stays.
    const float speed = glm::length(body->velocity());
    EXPECT_GE(speed, 2.9f);
    EXPECT_LE(speed, 4.1f);
}

// The inventory derives isHaveSomething at its own step; a tool taken in the same frame as
// another must still drop the first one rather than lose it.
TEST_F(Tools, APickUpBeforeTheInventoryCatchesUpNeverLosesTheFirstTool) {
    h.look(crowbar);
    // What a pick-up earlier in this same frame leaves behind: the flag and the held object set,
    // isHaveSomething not yet.
    gun.setActive(false);
    inv.HaveElectricGun = true;
    h.drop->heldObject = &gun;
    ASSERT_FALSE(inv.isHaveSomething);
    ashgrove::EventManager::TriggerInteractEvent();
    EXPECT_TRUE(gun.activeSelf()) << "the gun was dropped, not lost";
    EXPECT_TRUE(inv.HaveCrowbar);
    EXPECT_FALSE(inv.HaveElectricGun);
    EXPECT_EQ(h.drop->heldObject.get(), &crowbar);
}

TEST_F(Tools, DeathInTheFrameOfAPickUpStillDropsTheTool) {
    masterKey.setActive(false);
    inv.HaveMasterKey = true;
    h.drop->heldObject = &masterKey;
    ASSERT_FALSE(inv.isHaveSomething);
    h.drop->Drop();  // what the controller's death step calls
    EXPECT_TRUE(masterKey.activeSelf());
    EXPECT_FALSE(inv.HaveMasterKey);
}

TEST(ToolsRefused, AToolWithoutARigidBodyIsRefusedAndNamedOnce) {
    itemstest::Items h;
    ash::log::Capture log;
    auto& bad = h.thing("BrokenGun", "electricgun", false);
    h.frames(1);  // the pick-up starts: the scene's tools are checked
    h.look(bad);
    h.pressE();
    h.pressE();
    EXPECT_TRUE(bad.activeSelf()) << "left where it is";
    EXPECT_FALSE(h.inventory->HaveElectricGun);
    EXPECT_EQ(log.count("TakeItems on 'TakeController': the tool 'BrokenGun' has no rigid body or collider; it cannot "
                        "be carried and is left where it is"),
              1);
}

}  // namespace

namespace {

// A scene without its game controller: every item part is skipped with one logged error.
TEST(NoController, EveryPartLogsOnceAndNothingBreaks) {
    coretest::Bench b;
    ash::log::Capture log;
    ash::Scene& s = b.scene();
    s.create("Take").addComponent<ashgrove::TakeController>();
    s.create("Pick").addComponent<ashgrove::TakeItems>();
    s.create("Door").addComponent<ashgrove::OpenCloseDoors>();
    s.create("Locks").addComponent<ashgrove::ExtraLocksController>();
    auto& trap = s.create("Trap");
    trap.setTag("beartrap");
    trap.addComponent<ashgrove::Beartrap>();
    for (int i = 0; i < 3; ++i) {
        b.frames(1);
        ashgrove::EventManager::TriggerInteractEvent();
    }
    for (const char* line : {"TakeController on 'Take': GameController is not in the scene; nothing can be taken",
                             "TakeItems on 'Pick': GameController is not in the scene; tools cannot be taken",
                             "OpenCloseDoors on 'Door': GameController is not in the scene; the player cannot use this",
                             "ExtraLocksController on 'Locks': GameController is not in the scene; the player cannot use "
                             "this",
                             "Beartrap on 'Trap': GameController has no player in the scene; the trap holds no one"})
        EXPECT_EQ(log.count(line), 1) << line;
}

}  // namespace
