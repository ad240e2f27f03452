// The items in the real house: the scene file through the real loader with every module, the
// player standing at each thing, turning to it with the mouse and pressing the real keys. A run
// takes a key, unlocks a door, takes the tools in turn, charges and fires the gun, works free of
// a trap, collects the eight books and escapes to "TrappScen" (a blank stand-in here). Keys and books lie where the placement put them..
#include "Modules.h"
#include "HouseKit.h"
#include "SceneKit.h"

#include "Scripts/ElectricGunShoot.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/Inventory.h"
#include "Scripts/OpenCloseDoors.h"
#include "Scripts/TakeController.h"
#include "Vorna/Beartrap.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/physics/PhysicsBody.h>
#include <ash/ui/Image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kPixelsPerDegree = 1.0f / (0.1f * 3.5f);  // mouse axis 0.1 x sensitivity 3.5

struct Blank : ash::SceneBlueprint {
    void build(ash::Scene&) override {}
};

class ItemsHouse : public ::testing::Test {
protected:
    virtual bool touch() const { return false; }
    void SetUp() override {
        rt.platform().touch = touch();
        testkit::installCalmHouse(rt);
        auto files = rt.sceneFactory();
        rt.setSceneFactory([this, files](ash::Runtime& r, const std::string& name, std::string& error) {
            loads.push_back(name);
            if (name == "TrappScen") return std::unique_ptr<ash::SceneBlueprint>(new Blank);
            return files(r, name, error);
        });
        ASSERT_TRUE(rt.loadSceneNow("Scene"));
        loads.clear();
        player = rt.scene().find("Player");
        fps = player->getComponent<FirstPersonController>();
        camera = rt.scene().find("Camera");
        frames(5);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    void key(ash::Key k, bool down) { rt.input().keyEvent(k, down); }
    void pressE() {
        key(ash::Key::E, true);
        frames(1);
        key(ash::Key::E, false);
        frames(2);
    }
    ash::SceneObject& find(const std::string& path) {
        ash::SceneObject* o = testkit::objectAt(rt.scene(), path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Stands at `feet` and turns (with the mouse) until the crosshair is on `target`.
    void standAndLook(ash::Vec3 feet, ash::Vec3 target) {
        player->transform().setPosition(feet);
        frames(2);
        if (touch()) {
            // Touch looks with the pad, not the mouse: turn the body and pitch the camera as it does.
            const ash::Vec3 d = glm::normalize(target - camera->transform().position());
            player->transform().setRotation(ash::angleAxisDegrees(glm::degrees(std::atan2(d.x, d.z)), ash::vec::up));
            camera->transform().setLocalRotation(ash::angleAxisDegrees(-glm::degrees(std::asin(d.y)), ash::vec::right));
            frames(4);
            return;
        }
        for (int i = 0; i < 4; ++i) {
            const ash::Vec3 eye = camera->transform().position();
            const ash::Vec3 d = glm::normalize(target - eye), f = camera->transform().forward();
            const float yaw = std::atan2(d.x, d.z) - std::atan2(f.x, f.z);
            const float wrapped = std::remainder(yaw, 2 * float(M_PI));
            const float up = std::asin(d.y) - std::asin(f.y);
            rt.input().mouseMotion({glm::degrees(wrapped) * kPixelsPerDegree, glm::degrees(up) * kPixelsPerDegree});
            frames(2);
        }
        frames(2);
    }
    // Tries spots around a placed item until the crosshair is on it.
    bool aimNear(const std::string& path) {
        ash::SceneObject& o = find(path);
        const ash::Vec3 p = o.transform().position();
        // On the floor of the item's level (basement -3.1, ground 0, upper 3.1).
        const float floor = std::floor((p.y + 0.2f) / 3.1f) * 3.1f;
        for (float dist : {0.9f, 1.3f, 0.6f})
            for (int k = 0; k < 8; ++k) {
                const float a = float(k) * float(M_PI) / 4;
                standAndLook({p.x + dist * std::sin(a), floor, p.z + dist * std::cos(a)}, p);
                if (GameController::Instance->Obj() == &o) return true;
            }
        return false;
    }
    bool takeNear(const std::string& path) {
        if (!aimNear(path)) return false;
        pressE();
        return true;
    }

    ash::Runtime rt;
    ash::log::Capture log;
    std::vector<std::string> loads;
    ash::SceneObject *player{}, *camera{};
    FirstPersonController* fps{};
};

TEST_F(ItemsHouse, ARunTakesAKeyUnlocksADoorUsesTheToolsWorksFreeAndEscapes) {
    Inventory& inv = *Inventory::Instance;
    // A key from the hall's console table.
    ASSERT_TRUE(takeNear("Spawner/Keys/Key1"));
    EXPECT_EQ(TakeController::KeyCount, 1);
    EXPECT_TRUE(find("UI/Counters/KeyTexture").activeSelf());

    // The living room's door opens without a key; across the hall, the locked study door takes the
    // key and swings open after its clip.
    auto* kitchen = find("Doors/LivingHall/Door").getComponent<OpenCloseDoors>();
    standAndLook({-0.3f, 0, -5.5f}, find("Doors/LivingHall/Door/Leaf").transform().position());
    ASSERT_EQ(GameController::Instance->Obj(), &kitchen->object());
    pressE();
    EXPECT_FALSE(kitchen->isClosed);
    EXPECT_EQ(TakeController::KeyCount, 1) << "an unlocked door takes no key";
    ash::SceneObject& door = find("Doors/HallStudy/Door");
    auto* d = door.getComponent<OpenCloseDoors>();
    standAndLook({0.3f, 0, -5.5f}, find("Doors/HallStudy/Door/Leaf").transform().position());
    ASSERT_EQ(GameController::Instance->Obj(), &door);
    pressE();
    EXPECT_EQ(TakeController::KeyCount, 0);
    EXPECT_FALSE(d->isLocked);
    EXPECT_FALSE(d->isClosed);
    EXPECT_TRUE(find("UI/OneKeyUsedText").activeSelf());
    frames(70);
    EXPECT_TRUE(d->canInteract);
    EXPECT_EQ(door.tag(), "doorLocked");

    // The tools in turn: each one taken drops the one before.
    ASSERT_TRUE(takeNear("House/Study/MasterKey"));
    EXPECT_TRUE(inv.HaveMasterKey);
    ASSERT_TRUE(takeNear("House/ColdRoom/Crowbar"));
    EXPECT_TRUE(inv.HaveCrowbar);
    EXPECT_FALSE(inv.HaveMasterKey);
    EXPECT_TRUE(find("House/Study/MasterKey").activeSelf()) << "dropped where the player stands";
    find("Doors/WorkshopStorage/Door").getComponent<OpenCloseDoors>()->isLocked = false;  // a second key's work
    find("Doors/WorkshopStorage/Door").getComponent<OpenCloseDoors>()->OpenDoor();
    ASSERT_TRUE(takeNear("House/Workshop/ElectricGun"));
    EXPECT_TRUE(inv.HaveElectricGun);
    EXPECT_TRUE(find("House/ColdRoom/Crowbar").activeSelf());

    // Charge at the laundry's power point with E held, then fire.
    auto* gun = find("Hands/ElectricGunHand").getComponent<ElectricGunShoot>();
    standAndLook({3.0f, 0, -0.5f}, find("Points/PowerPoints/PowerPoint1").transform().position());
    key(ash::Key::E, true);
    frames(160);
    key(ash::Key::E, false);
    EXPECT_FLOAT_EQ(gun->EnergyAmount, 1);
    rt.input().mouseButton(int(ash::MouseButton::Left), true);
    frames(60);
    EXPECT_TRUE(find("Hands/ElectricGunHand/ElectricShoot").activeSelf());
    EXPECT_NEAR(gun->EnergyAmount, 0.75f, 0.02f);
    rt.input().mouseButton(int(ash::MouseButton::Left), false);
    frames(2);

    // A trap laid in the hall catches the player walking into it; F held while looking frees them.
    ash::SceneObject& trap = rt.scene().instantiate(find("Templates/BearTrap"), {0, 0, -1.0f}, ash::Quat(1, 0, 0, 0));
    trap.setActive(true);  // what the antagonist does with her copy
    frames(3);
    player->transform().setPosition({0, 0, -2.2f});
    standAndLook({0, 0, -2.2f}, {0, 0.5f, 2});
    key(ash::Key::W, true);
    for (int i = 0; i < 120 && !fps->isStuck; ++i) frames(1);
    key(ash::Key::W, false);
    ASSERT_TRUE(fps->isStuck);
    standAndLook(player->transform().position(), trap.transform().position() + ash::Vec3(0, 0.07f, 0));
    ASSERT_EQ(GameController::Instance->Obj(), &trap);
    key(ash::Key::F, true);
    frames(120);
    EXPECT_TRUE(find("UI/BearTrapHealth").getComponent<ash::Image>()->enabled());
    EXPECT_GT(find("UI/BearTrapHealth").getComponent<ash::Image>()->fillAmount, 0.4f);
    frames(160);
    key(ash::Key::F, false);
    EXPECT_FALSE(fps->isStuck);

    // Seven books: the exit refuses. The eighth: it lets the player out.
    ash::SceneObject& exit = find("Doors/ExitDoor/Door/Leaf");
    for (int i = 0; i < 8; ++i) {
        if (i == 7) {
            standAndLook({0, 0, 6.6f}, exit.transform().position());
            pressE();
            EXPECT_TRUE(find("UI/BookF").activeSelf());
            EXPECT_TRUE(loads.empty());
        }
        ASSERT_TRUE(takeNear("Spawner/Books/Book" + std::to_string(i + 1))) << "book " << i + 1;
    }
    EXPECT_EQ(TakeController::BookCount, 8);
    EXPECT_TRUE(find("UI/FindExit").activeSelf());
    standAndLook({0, 0, 6.6f}, exit.transform().position());
    pressE();
    ASSERT_EQ(loads, std::vector<std::string>{"TrappScen"});
    for (auto& e : log.entries()) EXPECT_NE(e.level, ash::log::Level::Error) << e.text;
}

// Touch: the fire, map, trap and interact buttons act as their keys do.
class ItemsHouseTouch : public ItemsHouse {
protected:
    bool touch() const override { return true; }
    void finger(ash::PointerEvent::Type type, ash::Vec2 at) {
        rt.input().pointer({type, 3, at});
        frames(1);
    }
    void press(ash::Vec2 at) {
        finger(ash::PointerEvent::Type::Press, at);
        finger(ash::PointerEvent::Type::Release, at);
        frames(1);
    }
};

TEST_F(ItemsHouseTouch, TheFireMapTrapAndInteractButtonsActAsTheirKeys) {
    using T = ash::PointerEvent::Type;
    const ash::Vec2 interact{1110, 260}, fire{1110, 400}, map{1110, 660}, trapButton{640, 200};
    ASSERT_TRUE(find("UI/ItemButtons").activeSelf());

    // Interact takes the map; the map button then shows and hides it.
    ASSERT_TRUE(aimNear("House/Living/Map"));
    press(interact);
    EXPECT_TRUE(find("UI/ItemButtons/MapOff").activeSelf());
    press(map);
    EXPECT_TRUE(find("UI/MapHand").activeSelf());
    press(map);
    EXPECT_FALSE(find("UI/MapHand").activeSelf());

    // The gun: looking at a power point charges it (touch needs no E); the fire button fires.
    ASSERT_TRUE(takeNear("House/Workshop/ElectricGun"));
    auto* gun = find("Hands/ElectricGunHand").getComponent<ElectricGunShoot>();
    standAndLook({3.0f, 0, -0.5f}, find("Points/PowerPoints/PowerPoint1").transform().position());
    frames(160);
    EXPECT_FLOAT_EQ(gun->EnergyAmount, 1);
    finger(T::Press, fire);
    frames(30);
    EXPECT_TRUE(find("Hands/ElectricGunHand/ElectricShoot").activeSelf());
    finger(T::Release, fire);
    frames(2);
    EXPECT_FALSE(find("Hands/ElectricGunHand/ElectricShoot").activeSelf());

    // Held, the trap button works a trapped player free like F.
    ash::SceneObject& trap = rt.scene().instantiate(find("Templates/BearTrap"), {0, 0, -1.0f}, ash::Quat(1, 0, 0, 0));
    trap.setActive(true);
    frames(3);
    fps->isStuck = true;
    fps->stuckTrap = &trap;
    standAndLook({0, 0, -2.0f}, trap.transform().position() + ash::Vec3(0, 0.07f, 0));
    ASSERT_EQ(GameController::Instance->Obj(), &trap);
    EXPECT_TRUE(find("UI/RemoveTrap").getComponent<ash::Image>()->enabled());
    finger(T::Press, trapButton);
    frames(280);
    finger(T::Release, trapButton);
    EXPECT_FALSE(fps->isStuck);
}

}  // namespace
