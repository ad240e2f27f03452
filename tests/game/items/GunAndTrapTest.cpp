// The electric gun (spin, fire, drain, touch) and bear traps (working free, the gauge and the
// button, only the trap that holds the player lets go, removal after two minutes).
#include "ItemsKit.h"
#include "Vorna/Beartrap.h"

#include <ash/ui/Image.h>

#include <gtest/gtest.h>

using ashgrove::Beartrap;
using ashgrove::ElectricGunShoot;

namespace {

struct Gun : ::testing::Test {
    itemstest::Items h;
    ElectricGunShoot* gun{};
    ash::anim::AnimationPlayer* barrel{};
    ash::SceneObject *beam{}, *glow{}, *hint{};
    ash::Image* gauge{};

    Gun() {
        ash::Scene& s = h.scene();
        auto& hand = s.create("ElectricGunHand");
        auto& part = s.create("Barrel", &hand);
        barrel = &part.addComponent<ash::anim::AnimationPlayer>();
        barrel->playAutomatically = false;
        auto spin = std::make_shared<ash::anim::AnimationClip>("GunSpin", 0.5f, ash::anim::WrapMode::Loop);
        barrel->addClip(spin);
        beam = &h.hidden("ElectricShoot");
        glow = &h.hidden("Electric");
        hint = &h.hidden("ShootText");
        gauge = &s.create("Ammo").addComponent<ash::Image>();
        gun = &hand.addComponent<ElectricGunShoot>();
        gun->ElectricGunPart = barrel;
        gun->ElectricShoot = beam;
        gun->Electric = glow;
        gun->ShootText = hint;
        gun->Ammo = gauge;
        h.inventory->HaveElectricGun = true;
        h.frames(1);
    }
    void mouse(bool down) { h.rt.input().mouseButton(int(ash::MouseButton::Left), down); }
};

TEST_F(Gun, XSpinsWithoutFiringAndTheButtonFiresForFourSecondsOnAFullStore) {
    gun->EnergyAmount = 1;
    h.key(ash::Key::X, true);
    h.frames(30);
    EXPECT_TRUE(barrel->isPlaying("GunSpin"));
    EXPECT_FALSE(beam->activeSelf());
    EXPECT_FLOAT_EQ(gun->EnergyAmount, 1) << "spinning uses no energy";
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(glow->activeSelf());
    h.key(ash::Key::X, false);
    h.frames(2);
    EXPECT_FALSE(barrel->isPlaying("GunSpin"));

    mouse(true);
    h.frames(120);  // 2 s
    EXPECT_TRUE(beam->activeSelf());
    EXPECT_TRUE(barrel->isPlaying("GunSpin"));
    EXPECT_NEAR(gun->EnergyAmount, 0.5f, 0.01f);
    EXPECT_NEAR(gauge->fillAmount, 0.5f, 0.01f);
    h.frames(125);
    EXPECT_FALSE(beam->activeSelf()) << "empty";
    EXPECT_EQ(gun->EnergyAmount, 0);
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(barrel->isPlaying("GunSpin")) << "the trigger still spins an empty gun";
    mouse(false);
}

TEST_F(Gun, OnlyThePlayersFireButtonFires) {
    // "Mouse.Fire": 0 left, 1 right, 2 middle; anything else is the left one.
    const struct {
        int stored;
        ash::MouseButton fires;
    } cases[] = {{0, ash::MouseButton::Left}, {1, ash::MouseButton::Right}, {2, ash::MouseButton::Middle},
                 {7, ash::MouseButton::Left}};
    for (const auto& c : cases) {
        SCOPED_TRACE("Mouse.Fire " + std::to_string(c.stored));
        h.rt.prefs().setInt("Mouse.Fire", c.stored);
        for (int b = 0; b < 3; ++b) {
            gun->EnergyAmount = 1;
            h.rt.input().mouseButton(b, true);
            h.frames(2);
            EXPECT_EQ(beam->activeSelf(), b == int(c.fires)) << "button " << b;
            h.rt.input().mouseButton(b, false);
            h.frames(2);
            EXPECT_FALSE(beam->activeSelf());
        }
    }
}

TEST_F(Gun, TouchFiresOnlyWithTheButton) {
    gun->EnergyAmount = 1;
    h.gc->setMobile(true);
    mouse(true);
    h.key(ash::Key::X, true);
    h.frames(10);
    EXPECT_FALSE(beam->activeSelf());
    EXPECT_FALSE(barrel->isPlaying("GunSpin"));
    mouse(false);
    h.key(ash::Key::X, false);
    gun->Up();  // the fire button goes down
    h.frames(60);
    EXPECT_TRUE(beam->activeSelf());
    EXPECT_NEAR(gun->EnergyAmount, 0.75f, 0.01f);
    gun->Down();
    h.frames(2);
    EXPECT_FALSE(beam->activeSelf());
}

TEST_F(Gun, TheHintShowsOnlyWhileTheGunIsCarried) {
    gun->EnergyAmount = 0.5f;
    h.inventory->HaveElectricGun = false;
    h.frames(2);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(glow->activeSelf());
}

// Traps: the widgets "RemoveTrap" and "BearTrapHealth" are found by name when a trap is laid.
struct Traps : ::testing::Test {
    itemstest::Items h;
    ash::Image *button{}, *fill{};
    ashgrove::FirstPersonController& fps = *h.fps();

    Traps() {
        button = &h.scene().create("RemoveTrap").addComponent<ash::Image>();
        button->setEnabled(false);
        fill = &h.scene().create("BearTrapHealth").addComponent<ash::Image>();
        fill->setEnabled(false);
    }
    Beartrap& trap(const std::string& name) {
        auto& o = h.thing(name, "beartrap", true);
        return o.addComponent<Beartrap>();
    }
    // What the player's controller does on contact.
    void catchIn(Beartrap& t) {
        fps.isStuck = true;
        fps.stuckTrap = &t.object();
    }
};

TEST_F(Traps, HoldingFWhileLookingAtTheTrapFreesThePlayerAfterAboutFourSeconds) {
    Beartrap& t = trap("Trap");
    catchIn(t);
    h.look(t.object());
    EXPECT_TRUE(button->enabled()) << "stuck and looking at the trap";
    h.key(ash::Key::F, true);
    h.frames(120);  // 2 s
    EXPECT_TRUE(fps.isStuck);
    EXPECT_NEAR(t.health, 0.45f, 0.02f);
    EXPECT_TRUE(fill->enabled());
    EXPECT_NEAR(fill->fillAmount, t.health, 1e-6f);
    h.key(ash::Key::F, false);
    h.frames(30);
    EXPECT_NEAR(t.health, 0.45f, 0.02f) << "letting go keeps the progress";
    h.lookAway();
    EXPECT_EQ(t.health, 0) << "looking away restarts it";
    EXPECT_FALSE(button->enabled());
    h.look(t.object());
    fps.isTryFree = true;  // the on-screen button counts like F
    h.frames(260);         // 4.33 s
    EXPECT_TRUE(fps.isStuck);
    h.frames(10);
    EXPECT_FALSE(fps.isStuck);
    EXPECT_FALSE(t.getComponent<ash::Collider>()->enabled()) << "disarmed";
    EXPECT_TRUE(t.getComponent<ash::PhysicsBody>()->isKinematic);
    EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(fill->enabled());
    fps.isTryFree = false;
}

TEST_F(Traps, LookingAtAnotherTrapNeitherFreesThePlayerNorDisarmsIt) {
    Beartrap& holding = trap("Holding");
    Beartrap& other = trap("Other");
    catchIn(holding);
    h.look(other.object());
    h.key(ash::Key::F, true);
    h.frames(330);  // 5.5 s
    EXPECT_TRUE(fps.isStuck);
    EXPECT_EQ(other.health, 0);
    EXPECT_EQ(holding.health, 0);
    EXPECT_TRUE(other.getComponent<ash::Collider>()->enabled());
    EXPECT_FALSE(button->enabled());
    h.look(holding.object());
    h.frames(270);
    EXPECT_FALSE(fps.isStuck);
    EXPECT_TRUE(other.getComponent<ash::Collider>()->enabled()) << "only the holding trap is disarmed";
    h.key(ash::Key::F, false);
}

TEST_F(Traps, ATrapGoesAfterTwoMinutesButNeverWhileItHoldsThePlayer) {
    Beartrap& holding = trap("Holding");
    Beartrap& free = trap("Free");
    ash::Ref<ash::SceneObject> holdingRef = &holding.object(), freeRef = &free.object();
    catchIn(holding);
    h.frames(484, 0.25f);  // 121 s
    EXPECT_FALSE(freeRef) << "the player is held by another trap";
    ASSERT_TRUE(holdingRef);
    fps.isStuck = false;  // worked free
    fps.stuckTrap = nullptr;
    h.frames(8, 0.25f);
    EXPECT_FALSE(holdingRef) << "removed once it lets go";
}

// Laid while the screen is hidden (the widgets are inactive and cannot be found), the trap finds
// them once it holds the player and they show again.
TEST_F(Traps, LaidWhileTheScreenIsHiddenItFindsItsWidgetsWhenItHolds) {
    auto& screen = h.scene().create("UI");
    button->object().transform().setParent(&screen.transform());
    fill->object().transform().setParent(&screen.transform());
    screen.setActive(false);
    ash::log::Capture log;
    Beartrap& t = trap("Trap");
    h.frames(5);
    screen.setActive(true);
    catchIn(t);
    h.look(t.object());
    h.key(ash::Key::F, true);
    h.frames(60);
    EXPECT_TRUE(button->enabled());
    EXPECT_TRUE(fill->enabled());
    EXPECT_GT(fill->fillAmount, 0.1f);
    for (const auto& e : log.entries()) EXPECT_NE(e.text.rfind("Beartrap", 0), 0u) << e.text;
    h.key(ash::Key::F, false);
}

TEST(TrapsMissing, ATrapWithoutItsScreenObjectsStillFreesThePlayer) {
    itemstest::Items h;
    ash::log::Capture log;
    auto& o = h.thing("Trap", "beartrap", true);
    auto& t = o.addComponent<Beartrap>();
    auto& fps = *h.fps();
    fps.isStuck = true;
    fps.stuckTrap = &o;
    h.look(o);
    h.key(ash::Key::F, true);
    h.frames(280);
    EXPECT_FALSE(fps.isStuck);
    (void)t;
    EXPECT_EQ(log.count("Beartrap on 'Trap': FillImage has no active \"BearTrapHealth\" image; the progress is not "
                        "shown"),
              1);
}

}  // namespace
