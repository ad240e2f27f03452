// The inventory: the derived flag lags a change until the inventory's own step, hand models
// follow the flags, a second inventory removes itself.
#include "CoreFixture.h"

#include <gtest/gtest.h>

using ashgrove::Inventory;

namespace {

// Drives one inventory through its flags and watches four plain objects, the three hand models and
// the drop hint, switch on and off. The fixture wires them up before the component wakes; the
// tests then write flags directly and run a frame, since nothing visible changes before that. The
// last test does without the fixture and leaves the models unset, to count the messages.
struct Hands : ::testing::Test {
    coretest::Bench b;
    ash::SceneObject *crowbar{}, *masterKey{}, *gun{}, *dropText{};
    Inventory* inv{};
    void SetUp() override {
        ash::Scene& s = b.scene();
        // The batch delays the creation step until SetUp ends, so the flag set on its last line is
        // still wiped.
        ash::Scene::Batch batch(s);
        crowbar = &s.create("CrowbarHand");
        masterKey = &s.create("MasterKeyHand");
        gun = &s.create("ElectricGunHand");
        dropText = &s.create("DropText");
        inv = &s.create("Inventory").addComponent<Inventory>();
        inv->CrowbarHand = crowbar;
        inv->MasterKeyHand = masterKey;
        inv->ElectricGunHand = gun;
        inv->DropText = dropText;
        inv->HaveCrowbar = true;  // cleared at creation
    }
};

TEST_F(Hands, StartsEmptyAndHidesEverything) {
    b.frames(1);
    EXPECT_EQ(Inventory::Instance.get(), inv);
    EXPECT_FALSE(inv->HaveCrowbar);
    EXPECT_FALSE(inv->isHaveSomething);
    for (auto* o : {crowbar, masterKey, gun, dropText}) EXPECT_FALSE(o->activeSelf()) << o->name();
}

TEST_F(Hands, IsHaveSomethingLagsUntilTheNextStep) {
    b.frames(1);
    inv->HaveMasterKey = true;
    EXPECT_FALSE(inv->isHaveSomething);
    b.frames(1);
    EXPECT_TRUE(inv->isHaveSomething);
    EXPECT_TRUE(masterKey->activeSelf());
    EXPECT_TRUE(dropText->activeSelf());

    inv->ResetItems();
    EXPECT_FALSE(inv->HaveMasterKey);
    EXPECT_TRUE(inv->isHaveSomething) << "still the old answer";
    b.frames(1);
    EXPECT_FALSE(inv->isHaveSomething);
    EXPECT_FALSE(masterKey->activeSelf());
    EXPECT_FALSE(dropText->activeSelf());
}

TEST_F(Hands, SwitchingToolsAndModelsSetBack) {
    inv->HaveMasterKey = true;
    b.frames(1);
    inv->ResetItems();  // what a pick-up does before it sets the new flag
    inv->HaveCrowbar = true;
    b.frames(1);
    EXPECT_FALSE(masterKey->activeSelf());
    EXPECT_TRUE(crowbar->activeSelf());
    // Both models now contradict the flags, though no flag has changed since the last frame. The
    // step therefore has to write the active states each time, not just on a change.
    crowbar->setActive(false);  // another component hides the model
    gun->setActive(true);
    b.frames(1);
    EXPECT_TRUE(crowbar->activeSelf());
    EXPECT_FALSE(gun->activeSelf());
}

TEST_F(Hands, SecondInventoryRemovesItsOwnObject) {
    inv->HaveElectricGun = false;
    b.frames(1);
    // Not yet stepped: the frame that removes the duplicate is also the one that must show the
    // gun.
    inv->HaveElectricGun = true;
    ash::SceneObject* other = &b.scene().create("Inventory2");
    ash::Ref<ash::SceneObject> ref(other);
    {
        // Sharing the models makes interference visible: one step of an empty duplicate could hide
        // them.
        ash::Scene::Batch batch(b.scene());
        auto& dup = other->addComponent<Inventory>();
        dup.CrowbarHand = crowbar;
        dup.MasterKeyHand = masterKey;
        dup.ElectricGunHand = gun;
        dup.DropText = dropText;
    }
    EXPECT_TRUE(inv->HaveElectricGun) << "the first one's flags are untouched";
    EXPECT_EQ(Inventory::Instance.get(), inv);
    b.frames(1);
    EXPECT_FALSE(ref);
    // The removed duplicate (holding nothing) never switched the hand models or the hint.
    EXPECT_TRUE(gun->activeSelf());
    EXPECT_TRUE(dropText->activeSelf());
}

TEST(InventoryMissing, ReportsEachMissingModelOnce) {
    coretest::Bench b;
    ash::log::Capture log;
    auto& inv = b.scene().create("Inventory").addComponent<Inventory>();
    // Outside a batch, creation has already run, so this flag survives.
    inv.HaveCrowbar = true;
    // Five steps but one message per model, and the derived flag still works without models.
    b.frames(5);
    EXPECT_TRUE(inv.isHaveSomething);
    EXPECT_EQ(log.count("Inventory on 'Inventory': CrowbarHand is not set"), 1);
    EXPECT_EQ(log.count("Inventory on 'Inventory': DropText is not set"), 1);
}

}  // namespace
