// The interaction controller: keys and books counted with their icons, the exit with seven and
// eight books (and with the extra locks), the map, recharging at a power point.
#include "ItemsKit.h"

#include <gtest/gtest.h>

using ashgrove::TakeController;

namespace {

// Drives the interaction controller as a player would: put an object under the crosshair with
// look, press E, then read the counters, icons and requested scene loads. The kit sits behind a
// pointer so that a test can rebuild the whole scene with other settings, and references into the
// old one must not be kept across that. Key and book counts are static, and the exit, the map and
// recharging also depend on what the inventory holds. A look has to come before each press,
// because the press acts on whatever is under the crosshair.
struct Take : ::testing::Test {
    std::unique_ptr<itemstest::Items> h;
    void make(std::map<std::string, int> ints = {}) {
        // Assigning the new kit directly would build it while the old one still lived, and the old
        // one's clean-up would then wipe the events the new one had just registered.
        h.reset();  // the old house clears the events when it goes
        h = std::make_unique<itemstest::Items>(ints);
    }
    void SetUp() override { make(); }

    // The names start again at Book0 on each call. That does no harm, since books are counted as
    // they are taken and not by name.
    void takeBooks(int n) {
        for (int i = 0; i < n; ++i) {
            auto& book = h->thing("Book" + std::to_string(i), "book");
            h->look(book);
            h->pressE();
        }
    }
};

TEST_F(Take, AKeyRaisesTheCountByOneAndShowsItsIcon) {
    auto& key = h->thing("Key", "doorKey");
    // Taking the key removes its object, so the test watches it through a reference that turns
    // false instead of touching the object again.
    ash::Ref<ash::SceneObject> keyRef = &key;
    h->frames(2);
    EXPECT_FALSE(h->keyIcon->activeSelf());
    EXPECT_EQ(h->keyText->text, "0");
    h->look(key);
    EXPECT_TRUE(h->hints["KeyText"]->activeSelf()) << "the hint shows while the crosshair is on it";
    h->pressE();
    EXPECT_EQ(TakeController::KeyCount, 1);
    EXPECT_FALSE(keyRef) << "taken out of the scene";
    EXPECT_TRUE(h->keyIcon->activeSelf());
    EXPECT_EQ(h->keyText->text, "1");
    EXPECT_TRUE(h->take->TakeKey->isPlaying());
    EXPECT_FALSE(h->hints["KeyText"]->activeSelf());

    // The count is changed directly, without an event; the icon follows the number on the next
    // frame.
    TakeController::KeyCount = 0;  // spent on a door
    h->frames(1);
    EXPECT_FALSE(h->keyIcon->activeSelf());
}

TEST_F(Take, CountersStartAtZeroAndResetWhenTheControllerIsSwitched) {
    TakeController::KeyCount = 3;
    TakeController::BookCount = 5;
    h->take->object().setActive(false);
    EXPECT_EQ(TakeController::KeyCount, 0);
    // Set while the controller is off, so the zero after switching on shows that enabling clears
    // the counts as well as disabling.
    TakeController::BookCount = 2;
    h->take->object().setActive(true);
    EXPECT_EQ(TakeController::BookCount, 0);
    h->pressE();  // nothing under the crosshair
    EXPECT_EQ(TakeController::KeyCount + TakeController::BookCount, 0);
}

TEST_F(Take, SevenBooksAreRefusedAtTheExitAndTheEighthOpensIt) {
    auto& exit = h->thing("ExitDoor", "ExitDoor");
    takeBooks(7);
    EXPECT_EQ(TakeController::BookCount, 7);
    EXPECT_FALSE(h->findExit->activeSelf());
    EXPECT_EQ(h->bookText->text, "7");
    EXPECT_TRUE(h->bookIcon->activeSelf());
    // The exit is tried twice, and the message is hidden in between so that the second refusal has
    // to show it again.
    for (int i = 0; i < 2; ++i) {
        h->look(exit);
        h->pressE();
        EXPECT_TRUE(h->bookF->activeSelf());
        h->bookF->setActive(false);
    }
    // A load shows up in the list a frame after the press, so frames must pass before an empty
    // list means a refusal.
    h->frames(2);
    EXPECT_TRUE(h->loads.empty());
    takeBooks(1);
    EXPECT_TRUE(h->findExit->activeSelf()) << "the eighth book shows the way out";
    EXPECT_TRUE(h->loads.empty());
    h->look(exit);
    h->pressE();
    h->frames(1);
    ASSERT_EQ(h->loads.size(), 1u);
    EXPECT_EQ(h->loads[0], "TrappScen");
}

// Extra locks on: the exit wants both planks off (crowbar only) and then the master key.
TEST_F(Take, WithExtraLocksTheExitWantsBothPlanksOffAndTheMasterKey) {
    // Replaces the kit that SetUp built, so it has to come before anything is taken from h.
    make({{"ExtraLocks", 1}});
    ash::Scene& s = h->scene();
    auto& exit = h->thing("ExitDoor", "ExitDoor");
    auto& lookObj = s.create("LockedLook");
    auto& p1 = h->thing("Planka1", "planka", true);
    auto& p2 = h->thing("Planka", "planka", true);
    auto& needCrowbar = h->hidden("NeedCrowbar");
    auto& crowbar = h->thing("Crowbar", "crowbar", true);
    auto& masterKey = h->thing("MasterKey", "masterkey", true);
    ashgrove::ExtraLocksController* locks{};
    {
        ash::Scene::Batch batch(s);
        auto& lo = s.create("ExtraLocks");
        // The object is switched off before the component is added and on again once the planks
        // and message are assigned, so the controller never becomes active with empty fields.
        lo.setActive(false);
        locks = &lo.addComponent<ashgrove::ExtraLocksController>();
        locks->Planka1 = p1.getComponent<ash::PhysicsBody>();
        locks->Planka = p2.getComponent<ash::PhysicsBody>();
        locks->NeedCrowbar = &needCrowbar;
        locks->ExtraLocksObjects = {&lookObj};
        lo.setActive(true);
    }
    EXPECT_TRUE(lookObj.activeSelf());
    // Eight books would open the exit by themselves, so the refusal below is down to the planks.
    takeBooks(8);

    h->look(exit);
    h->pressE();
    EXPECT_TRUE(h->loads.empty()) << "the planks are still on";
    // The planks are checked before the key, and the master key message must not appear while they
    // are still on.
    EXPECT_FALSE(h->needMasterKey->activeSelf());

    h->look(p1);
    h->pressE();
    EXPECT_TRUE(needCrowbar.activeSelf()) << "no crowbar";
    // Kinematic means that the plank is still nailed in place; taking it off lets physics drop it.
    EXPECT_TRUE(p1.getComponent<ash::PhysicsBody>()->isKinematic);

    h->look(crowbar);
    h->pressE();
    for (auto* plank : {&p1, &p2}) {
        // Checked at the start of both passes, so one plank off is shown not to be enough.
        EXPECT_FALSE(locks->canEscape);
        h->look(*plank);
        h->pressE();
        EXPECT_FALSE(plank->getComponent<ash::PhysicsBody>()->isKinematic);
        EXPECT_EQ(plank->tag(), "Untagged") << "it cannot be tried again";
    }
    EXPECT_TRUE(locks->canEscape) << "in the same press that drops the second plank";
    EXPECT_TRUE(ashgrove::Inventory::Instance->HaveCrowbar) << "the crowbar is not used up";

    h->look(exit);
    h->pressE();
    EXPECT_TRUE(h->needMasterKey->activeSelf());
    EXPECT_TRUE(h->loads.empty());
    // Only one tool can be carried, so taking the key drops the crowbar. That is fine at this
    // point because both planks are already off.
    h->look(masterKey);
    h->pressE();
    h->look(exit);
    h->pressE();
    h->frames(1);
    ASSERT_EQ(h->loads.size(), 1u);
    EXPECT_EQ(h->loads[0], "TrappScen");
}

TEST(ExtraLocks, OffHidesTheLocksAndASecondControllerRemovesItself) {
    itemstest::Items h;
    auto& look = h.scene().create("LockedLook");
    auto& first = h.scene().create("ExtraLocks").addComponent<ashgrove::ExtraLocksController>();
    first.ExtraLocksObjects = {&look};
    // Switching the first controller off does not free its place: it remains the Instance, and the
    // second one still has to go.
    first.object().setActive(false);
    auto& second = h.scene().create("ExtraLocks2");
    second.setActive(false);
    auto& c2 = second.addComponent<ashgrove::ExtraLocksController>();
    c2.ExtraLocksObjects = {&look};
    ash::Ref<ash::SceneObject> secondRef = &second;
    second.setActive(true);
    h.frames(1);
    EXPECT_FALSE(look.activeSelf()) << "extra locks off";
    EXPECT_EQ(ashgrove::ExtraLocksController::Instance.get(), &first);
    EXPECT_FALSE(secondRef);
}

TEST_F(Take, TheMapIsTakenHiddenShownWithRAndForcedAwayByATool) {
    auto& table = h->thing("MapTable", "mapTable");
    ash::Ref<ash::SceneObject> tableRef = &table;
    // R is tried before the map is taken, to show that the key does nothing without one.
    h->tap(ash::Key::R);
    h->frames(1);
    EXPECT_FALSE(h->mapHand->activeSelf()) << "no map yet";
    h->look(table);
    h->pressE();
    EXPECT_FALSE(tableRef);
    EXPECT_FALSE(h->mapHand->activeSelf()) << "taken hidden";
    EXPECT_TRUE(h->mapOff->activeSelf());
    h->tap(ash::Key::R);
    EXPECT_TRUE(h->take->isMapOn);
    EXPECT_TRUE(h->mapHand->activeSelf());
    EXPECT_TRUE(h->mapOn->activeSelf());
    EXPECT_FALSE(h->mapOff->activeSelf());
    h->take->UseMap();  // the on-screen button
    h->frames(1);
    EXPECT_FALSE(h->mapHand->activeSelf());
    // The third toggle, after on and off, leaves the map showing, so the gun picked up next has
    // something to put away.
    h->take->UseMap();

    // Made with a rigid body, because a tool without one is refused.
    auto& gun = h->thing("Gun", "electricgun", true);
    h->look(gun);
    h->pressE();
    EXPECT_FALSE(h->take->isMapOn);
    EXPECT_FALSE(h->mapHand->activeSelf());
    EXPECT_FALSE(h->mapOn->getComponent<ash::Button>()->interactable);
    EXPECT_FALSE(h->mapOff->getComponent<ash::Button>()->interactable);
    h->tap(ash::Key::Space);
    h->frames(2);
    EXPECT_TRUE(h->mapOff->getComponent<ash::Button>()->interactable);
    EXPECT_FALSE(h->mapHand->activeSelf()) << "dropping does not show the map by itself";
}

// Empty to full in 2.5 s with E held at a power point; nothing without the gun or without E
// (on a keyboard); looking is enough in the touch build.
TEST_F(Take, ThePowerPointRechargesTheCarriedGunWhileEIsHeld) {
    auto& gunObj = h->scene().create("GunHand");
    auto& gun = gunObj.addComponent<ashgrove::ElectricGunShoot>();
    h->take->Gun = &gun;
    auto& power = h->thing("PowerPoint", "electric");
    h->look(power);
    h->key(ash::Key::E, true);
    // A full second at the point would give 0.4 if the inventory were not checked.
    h->frames(60);
    EXPECT_EQ(gun.EnergyAmount, 0) << "no gun in the inventory";
    h->key(ash::Key::E, false);
    h->inventory->HaveElectricGun = true;
    h->frames(30);
    EXPECT_EQ(gun.EnergyAmount, 0) << "E not held";
    h->key(ash::Key::E, true);
    // A rate of 1 in 2.5 s is 0.4 a second, so 1.25 s give 0.5. The 80 frames after it would bring
    // the sum to about 1.03, which is held at 1.
    h->frames(75);  // 1.25 s
    EXPECT_NEAR(gun.EnergyAmount, 0.5f, 0.02f);
    h->frames(80);
    EXPECT_FLOAT_EQ(gun.EnergyAmount, 1) << "kept within 0..1";
    h->key(ash::Key::E, false);

    gun.EnergyAmount = 0;
    h->gc->setMobile(true);
    // Half a second at 0.4 a second gives 0.2, this time with E released.
    h->frames(30);
    EXPECT_NEAR(gun.EnergyAmount, 0.2f, 0.02f) << "touch: looking is enough";
}

TEST(TakeMissing, MissingScreenObjectsAreLoggedOnceAndNothingBreaks) {
    itemstest::Items h;
    h.take->KeyText = nullptr;
    h.take->BookF = nullptr;
    h.take->Gun = nullptr;
    ash::log::Capture log;
    auto& exit = h.thing("ExitDoor", "ExitDoor");
    auto& power = h.thing("Power", "electric");
    // The inventory must claim a gun, or the controller would have no reason to reach for the
    // missing Gun field.
    h.inventory->HaveElectricGun = true;
    // The second round repeats the refused exit and the recharge, so a count of 1 shows that each
    // gap is logged once and not at every use.
    for (int i = 0; i < 2; ++i) {
        h.look(exit);
        h.pressE();
        h.look(power);
        h.key(ash::Key::E, true);
        h.frames(2);
        h.key(ash::Key::E, false);
    }
    EXPECT_EQ(log.count("TakeController on 'TakeController': KeyText is not set; the key count is not shown"), 1);
    EXPECT_EQ(log.count("TakeController on 'TakeController': BookF is not set; the message is not shown"), 1);
    EXPECT_EQ(log.count("TakeController on 'TakeController': Gun is not set; power points recharge nothing"), 1);
}

}  // namespace
