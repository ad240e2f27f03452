// The house scene as a player meets it: the real scene file through the real loader with every
// module installed, driven frame by frame with scripted keys and mouse motion.
#include "Modules.h"
#include "SceneKit.h"

#include "Scripts/AdvancedJoystick.h"
#include "Scripts/EnemyAI.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/LookThaelis.h"
#include "Scripts/PrefKeys.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/physics/CharacterMover.h>
#include <ash/render/Camera.h>
#include <ash/render/PostEffects.h>
#include <ash/ui/Button.h>
#include <ash/ui/Image.h>
#include <ash/ui/Slider.h>
#include <ash/ui/Image.h>
#include <ash/ui/Text.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Mouse look turns by pixels x 0.1 (axis) x the default sensitivity, in degrees.
constexpr float kPixelsPerDegree = 1.0f / (0.1f * PrefKeys::Sen.fallback);

class House : public ::testing::Test {
protected:
    virtual bool touch() const { return false; }
    void SetUp() override {
        ash::log::setEcho(false);
        rt.platform().touch = touch();
        installModules(rt);
        ASSERT_TRUE(rt.loadSceneNow("Scene")) << firstError();
        player = rt.scene().find("Player");
        ASSERT_NE(player, nullptr);
        fps = player->getComponent<FirstPersonController>();
        ASSERT_NE(fps, nullptr);
        frames(5);
    }

    std::string firstError() const { return testkit::firstError(log); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kDt);
    }
    void key(ash::Key k, bool down) { rt.input().keyEvent(k, down); }
    void tap(ash::Key k) {
        key(k, true);
        frames(1);
        key(k, false);
        frames(1);
    }
    void turnRight(float degrees) {
        rt.input().mouseMotion({degrees * kPixelsPerDegree, 0});
        frames(1);
    }
    // Holds `k` until `done` or `maxFrames` frames have run; true when `done` was reached.
    bool holdUntil(ash::Key k, const std::function<bool()>& done, int maxFrames) {
        key(k, true);
        bool reached = false;
        for (int i = 0; i < maxFrames && !(reached = done()); ++i) frames(1);
        key(k, false);
        frames(1);
        return reached;
    }
    ash::Vec3 pos() const { return player->transform().position(); }
    ash::Vec3 facing() const { return player->transform().forward(); }

    ash::log::Capture log;
    ash::Runtime rt;
    ash::SceneObject* player = nullptr;
    FirstPersonController* fps = nullptr;
};

TEST_F(House, LoadsWithoutErrorsAndTheControllerHasEveryReference) {
    frames(30);
    EXPECT_EQ(log.count(ash::log::Level::Error), 0) << firstError();

    auto* gcObject = rt.scene().find("GameController");
    ASSERT_NE(gcObject, nullptr);
    auto* gc = gcObject->getComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(GameController::Instance.get(), gc);
    struct Ref {
        const char* field;
        bool set;
    } refs[] = {
        {"postProcess", bool(gc->postProcess)}, {"ExtraItem", bool(gc->ExtraItem)},
        {"Sensivity", bool(gc->Sensivity)},     {"SensMenu", bool(gc->SensMenu)},
        {"Map", bool(gc->Map)},                 {"Vorna", bool(gc->Vorna)},
        {"Baby", bool(gc->Baby)},               {"Mom", bool(gc->Mom)},
        {"EnemyThaelis", bool(gc->EnemyThaelis)}, {"GameOver", bool(gc->GameOver)},
        {"UI", bool(gc->UI)},                   {"PlayerRagdoll", bool(gc->PlayerRagdoll)},
        {"Player", bool(gc->Player)},           {"Thaelis", bool(gc->Thaelis)},
        {"BloodScene", bool(gc->BloodScene)},   {"Camera", bool(gc->Camera)},
        {"OneKeyUsedText", bool(gc->OneKeyUsedText)},
    };
    for (auto& r : refs) EXPECT_TRUE(r.set) << "GameController." << r.field << " is not set";
    EXPECT_NE(gc->rayLayer.bits, 0u);
    ASSERT_EQ(gc->MobileUI.size(), 6u);  // with the items' fire and map buttons
    for (auto& m : gc->MobileUI) {
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->activeSelf()) << m->path() << " shows on the desktop";
    }
    EXPECT_EQ(gc->Player.get(), player);
    EXPECT_EQ(gc->FPS(), fps);
    EXPECT_EQ(gc->Camera.get(), ash::render::Camera::main(rt.scene()));
    EXPECT_FALSE(gc->PlayerRagdoll->activeSelf());
    EXPECT_FALSE(gc->SensMenu->activeInHierarchy());
    // The enemies the default settings switch on are there, Vorna is not.
    EXPECT_TRUE(gc->Mom->object().activeSelf());
    EXPECT_TRUE(gc->Baby->object().activeSelf());
    EXPECT_TRUE(gc->EnemyThaelis->activeSelf());
    EXPECT_FALSE(gc->Vorna->activeSelf());
    // Full health shows no blood, and nothing drains it while the player stands at the start.
    EXPECT_FLOAT_EQ(gc->Health, 100);
    EXPECT_FLOAT_EQ(gc->BloodScene->color.a, 0);
    EXPECT_FALSE(gc->Thaelis->isLooking());

    // The player rig: the camera below the body, the pivot and the head-room layers.
    EXPECT_TRUE(fps->joystick);
    ASSERT_TRUE(fps->CameraPivot);
    EXPECT_NE(fps->Layer.bits, 0u);
    ASSERT_TRUE(fps->playerCamera);
    EXPECT_EQ(fps->playerCamera.get(), gc->Camera.get());
    bool below = false;
    for (auto* o = fps->playerCamera->object().parent(); o; o = o->parent()) below = below || o == player;
    EXPECT_TRUE(below);
    EXPECT_EQ(player->tag(), "Player");
    auto* cc = player->getComponent<ash::CharacterMover>();
    ASSERT_NE(cc, nullptr);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(pos().y, 0, 0.05f);
}

TEST_F(House, PausingShowsTheMenuWithTheSensitivitySlider) {
    auto* gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    tap(ash::Key::Escape);
    EXPECT_TRUE(gc->SensMenu->activeInHierarchy());
    EXPECT_FLOAT_EQ(gc->Sensivity->value(), PrefKeys::Sen.fallback);
    EXPECT_TRUE(gc->Sensivity->object().activeInHierarchy());
    ash::Vec3 before = pos();
    key(ash::Key::W, true);
    frames(20);
    key(ash::Key::W, false);
    EXPECT_EQ(pos(), before) << "the player walked while paused";
    tap(ash::Key::Escape);
    frames(1);
    EXPECT_FALSE(gc->SensMenu->activeInHierarchy());
}

TEST_F(House, WalkUpTheHallAndClimbTheMainStairsToTheLanding) {
    ASSERT_GT(facing().z, 0.99f);
    // Step east in line with the flight (x 0.4..1.5), then up it to the landing.
    turnRight(90);
    ASSERT_TRUE(holdUntil(ash::Key::W, [&] { return pos().x >= 0.95f; }, 60)) << "stopped at x " << pos().x;
    turnRight(-90);
    ASSERT_TRUE(holdUntil(ash::Key::W, [&] { return pos().z >= 3.2f; }, 400))
        << "stuck at z " << pos().z << ", height " << pos().y;
    EXPECT_NEAR(pos().y, 3.1f, 0.05f) << "not on the upper floor";
    EXPECT_TRUE(player->getComponent<ash::CharacterMover>()->isGrounded());
    EXPECT_EQ(log.count(ash::log::Level::Error), 0) << firstError();
}

TEST_F(House, CrouchUnderTheNurseryLoftBedAndCrawlOut) {
    // In the nursery, north of the loft bed (x -5.5..-3.3, z -6.4..-5.2 upstairs), facing south.
    player->transform().setPositionAndRotation({-4.4f, 3.1f, -3.9f}, ash::angleAxisDegrees(180, ash::vec::up));
    frames(5);
    ASSERT_LT(facing().z, -0.99f);

    // Standing, the bed's deck stops the player at its edge.
    EXPECT_FALSE(holdUntil(ash::Key::W, [&] { return pos().z <= -5.4f; }, 120));
    EXPECT_GT(pos().z, -5.2f + 0.25f) << "walked under the bed standing up";
    EXPECT_FALSE(fps->PlayerInHole);

    // Crouched, the player fits under it and the head-room ray finds it.
    tap(ash::Key::C);
    frames(20);  // the clip lowers the view and the capsule
    ASSERT_TRUE(fps->isCrouching);
    auto* cc = player->getComponent<ash::CharacterMover>();
    EXPECT_NEAR(cc->height, 1.0f, 0.01f);
    EXPECT_NEAR(fps->playerCamera->transform().position().y - pos().y, 0.8f, 0.05f);
    EXPECT_TRUE(holdUntil(ash::Key::W, [&] { return fps->PlayerInHole; }, 240)) << "never got under, z " << pos().z;
    frames(1);
    EXPECT_FLOAT_EQ(fps->moveSpeed, 2.0f);  // under cover
    ASSERT_TRUE(holdUntil(ash::Key::W, [&] { return pos().z <= -5.8f; }, 120)) << "stopped at z " << pos().z;
    EXPECT_TRUE(fps->PlayerInHole);

    // No room to stand up under the bed.
    frames(15);
    tap(ash::Key::C);
    frames(20);
    EXPECT_TRUE(fps->isCrouching);
    EXPECT_NEAR(cc->height, 1.0f, 0.01f);

    // Crawl back out and stand up again.
    EXPECT_TRUE(holdUntil(ash::Key::S, [&] { return !fps->PlayerInHole; }, 240)) << "still under at z " << pos().z;
    frames(15);
    tap(ash::Key::C);
    frames(20);
    EXPECT_FALSE(fps->isCrouching);
    EXPECT_NEAR(cc->height, 1.8f, 0.01f);
    EXPECT_NEAR(fps->playerCamera->transform().position().y - pos().y, 1.6f, 0.05f);
    EXPECT_EQ(log.count(ash::log::Level::Error), 0) << firstError();
}

TEST_F(House, DeathShowsTheRagdollWhereThePlayerStoodAndItFallsOver) {
    ASSERT_TRUE(holdUntil(ash::Key::W, [&] { return pos().z >= -3.5f; }, 120));
    turnRight(30);
    ash::Vec3 at = pos();
    auto* gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    gc->Health = -1;
    frames(1);
    EXPECT_FALSE(player->activeSelf());
    ASSERT_TRUE(gc->PlayerRagdoll->activeSelf());
    EXPECT_NEAR(glm::distance(gc->PlayerRagdoll->transform().position(), at), 0, 0.01f);
    EXPECT_FLOAT_EQ(gc->BloodScene->color.a, 1);  // the overlay is not part of the hidden UI
    EXPECT_TRUE(gc->BloodScene->object().activeInHierarchy());
    auto* cam = ash::render::Camera::main(rt.scene());
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->object().name(), "DeathCamera");
    // The death screen is up for the whole wait but clear while the fall is seen.
    ASSERT_TRUE(gc->GameOver->activeInHierarchy());
    auto* backdrop = gc->GameOver->getComponent<ash::Image>();
    auto* words = gc->GameOver->findChild("Text")->getComponent<ash::Text>();
    ASSERT_TRUE(backdrop && words);
    EXPECT_EQ(backdrop->color.a, 0);
    EXPECT_EQ(words->color.a, 0);
    auto* torso = gc->PlayerRagdoll->findChild("Torso");
    ASSERT_NE(torso, nullptr);
    frames(120);
    // Down on the floor, inside the hall.
    EXPECT_LT(torso->transform().position().y, 0.45f);
    EXPECT_LT(std::abs(torso->transform().position().x), 1.5f);
    EXPECT_EQ(backdrop->color.a, 0) << "the screen hides the fall";
    frames(60);
    // The view has left the eyes and looks down on the body, still inside the house's walls.
    const ash::Vec3 eye = cam->transform().position(), body = torso->transform().position();
    EXPECT_GT(eye.y, body.y + 0.8f);
    EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(body - eye)), 0.98f);
    EXPECT_LT(std::abs(eye.x), 1.5f) << "the view went through the hall's wall";
    frames(90);
    EXPECT_GT(words->color.a, 0.9f) << "YOU DIED once the fall has been seen";
    EXPECT_GT(backdrop->color.a, 0.5f);
    EXPECT_EQ(log.count(ash::log::Level::Error), 0) << firstError();
}

// The touch build on the desktop: the widgets as laid out in the scene move and turn the player.
class HouseTouch : public House {
protected:
    bool touch() const override { return true; }
    void finger(ash::PointerEvent::Type type, int id, ash::Vec2 at) {
        rt.input().pointer({type, id, at});
        frames(1);
    }
};

TEST_F(HouseTouch, TheStickWalksAndThePadTurns) {
    auto* gc = GameController::Instance.get();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(gc->Mobile());
    for (auto& m : gc->MobileUI) EXPECT_TRUE(m->activeSelf()) << m->path();
    using T = ash::PointerEvent::Type;
    // The stick's centre is 190 px from the bottom-left corner; push it fully forward.
    const ash::Vec2 stick{190, 190};
    ash::Vec3 start = pos();
    finger(T::Press, 0, stick);
    finger(T::Drag, 0, stick + ash::Vec2(0, 150));
    frames(20);
    EXPECT_GT(pos().z - start.z, 1.0f) << "the stick did not walk the player forward";
    EXPECT_NEAR(pos().x, start.x, 0.05f);
    finger(T::Release, 0, stick + ash::Vec2(0, 150));
    ash::Vec3 stopped = pos();
    frames(10);
    EXPECT_NEAR(glm::distance(pos(), stopped), 0, 0.01f);

    // A second finger drags right on the look pad: the body turns right.
    const ash::Vec2 pad{900, 360};
    finger(T::Press, 1, pad);
    for (int i = 1; i <= 5; ++i) finger(T::Drag, 1, pad + ash::Vec2(20.0f * float(i), 0));
    finger(T::Release, 1, pad + ash::Vec2(100, 0));
    EXPECT_GT(facing().x, 0.05f) << "the look pad did not turn the player";

    // The crouch button (bottom right) crouches.
    finger(T::Press, 2, {1280 - 330, 150});
    finger(T::Release, 2, {1280 - 330, 150});
    EXPECT_TRUE(fps->isCrouching);
    EXPECT_EQ(log.count(ash::log::Level::Error), 0) << firstError();
}

TEST(HouseMenu, LoadsWithoutErrors) {
    ash::log::setEcho(false);
    ash::log::Capture log;
    ash::Runtime rt;
    installModules(rt);
    ASSERT_TRUE(rt.loadSceneNow("Menu"));
    for (int i = 0; i < 10; ++i) rt.frame(kDt);
    EXPECT_EQ(log.count(ash::log::Level::Error), 0);
    EXPECT_NE(rt.scene().find("Continue"), nullptr);
}

TEST(HouseMenu, TheStartButtonLoadsTheHouse) {
    ash::log::setEcho(false);
    ash::Runtime rt;
    installModules(rt);
    ASSERT_TRUE(rt.loadSceneNow("Menu"));
    rt.frame(kDt);
    auto* start = rt.scene().find("Continue");
    ASSERT_NE(start, nullptr);
    auto* button = start->getComponent<ash::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->onClick.empty());
    // A click in the middle of the button (450 px right of and 150 px above the screen's
    // centre) starts the game: the intro, and the house after it.
    rt.input().pointer({ash::PointerEvent::Type::Press, -1, {1090, 510}});
    rt.frame(kDt);
    rt.input().pointer({ash::PointerEvent::Type::Release, -1, {1090, 510}});
    for (int i = 0; i < 3; ++i) rt.frame(kDt);
    EXPECT_EQ(rt.scene().name(), "IntroScene");
    rt.input().keyEvent(ash::Key::Escape, true);
    for (int i = 0; i < 3; ++i) rt.frame(kDt);
    EXPECT_EQ(rt.scene().name(), "Scene");
    EXPECT_NE(rt.scene().find("Player"), nullptr);
}

TEST(HouseFiles, TheGeneratedFilesAreCurrent) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    std::string cmd = std::string("python3 ") + ASHGROVE_SOURCE_DIR + "/tools/gen_scenes.py --check";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "run tools/gen_scenes.py and commit its output";
}

// The generator's own checks refuse the faults they guard against (a picture in a doorway, a
// texture whose repeats meet in a seam), shown on the real house with one thing moved.
TEST(HouseFiles, TheLayoutChecksRefuseAPictureInADoorwayAndATextureWithASeam) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    std::string cmd = std::string("cd ") + ASHGROVE_SOURCE_DIR + " && python3 -m unittest -q tools.house.test_check";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "see the unittest output above";
}

}  // namespace
