// The enemies in the real house: the scene file through the real loader with every module,
// the stored settings choosing who takes part, and a player who just stands in the hall.
#include "Modules.h"

#include "Scripts/EnemyAI.h"
#include "Scripts/EnemyAIThaelis.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/LookThaelis.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/nav/NavMesh.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct HouseRun {
    ash::log::Capture log;
    ash::Runtime rt;

    explicit HouseRun(std::map<std::string, int> prefs) {
        ash::log::setEcho(false);
        installModules(rt);
        for (auto& [k, v] : prefs) rt.prefs().setInt(k, v);
        load_ = rt.loadSceneNow("Scene");
    }
    bool loaded() const { return load_; }
    GameController* gc() const { return GameController::Instance.get(); }
    ash::SceneObject* find(const char* name) { return rt.scene().find(name); }
    // Runs until `done` (true) or `seconds` of game time have passed (false).
    bool until(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            rt.frame(kDt);
        }
        return done();
    }
    std::string firstError() const {
        for (auto& e : log.entries())
            if (e.level == ash::log::Level::Error) return e.text;
        return "(none)";
    }

private:
    bool load_ = false;
};

TEST(EnemiesInTheHouse, MomChasesAndKillsAPlayerWhoStandsInViewAndTheMenuFollows) {
    HouseRun h({{"Mom", 1}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 0}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    auto* mom = h.find("Mom")->getComponent<EnemyAI>();
    ASSERT_NE(mom, nullptr);
    EXPECT_EQ(h.find("Baby"), nullptr) << "switched off by the stored setting";
    bool chased = false;
    std::vector<float> blows;
    ash::SceneObject* player = h.find("Player");
    float last = h.gc()->Health;
    // The controller clamps health and deactivates the player when it falls below 0.
    const bool died = h.until([&] {
        chased = chased || mom->SeePlayer;
        if (h.gc()->Health < last - 1) blows.push_back(last - h.gc()->Health);
        last = h.gc()->Health;
        return !player->activeSelf();
    }, 120);
    ASSERT_TRUE(died) << "Mom at " << mom->transform().position().x << ", " << mom->transform().position().z;
    EXPECT_TRUE(chased);
    ASSERT_GE(blows.size(), 2u);
    for (float b : blows) {
        EXPECT_GE(b, 23 - 8) << "a blow, less what health grew back since the last frame";
        EXPECT_LE(b, 42 + 0.01f);
    }
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
    // The death, then the menu 8 s later; the chaser stops for good meanwhile.
    EXPECT_TRUE(h.until([&] { return h.rt.scene().name() == "Menu"; }, 8.5f));
}

TEST(EnemiesInTheHouse, VornaOnHerParentFindsThePlayerAndCatchesThemInAJumpscare) {
    HouseRun h({{"Mom", 0}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 1}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    ash::SceneObject* parent = h.find("VornaParent");
    ASSERT_NE(parent, nullptr);
    auto* vorna = parent->getComponent<EnemyAIVorna>();
    ASSERT_NE(vorna, nullptr) << "her brain sits on VornaParent itself";
    auto* fps = h.find("Player")->getComponent<FirstPersonController>();
    // She walks her patrol; a trap's alarm (as the player's trap contact raises it) sends her
    // to the player, she sees them on her way and catches them.
    h.rt.frame(kDt);
    vorna->HearObject->setPosition(h.find("Player")->transform().position());
    vorna->isHeared = true;
    ASSERT_TRUE(h.until([&] { return vorna->isStop; }, 60)) << "caught";
    EXPECT_FALSE(fps->canControl);
    EXPECT_TRUE(vorna->isJumpscareActive());
    ash::SceneObject* player = h.find("Player");
    ASSERT_TRUE(h.until([&] { return !player->activeSelf(); }, 1.0f)) << "dead 0.8 s after the catch";
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

TEST(EnemiesInTheHouse, ThaelisAppearsInsideTheHouseNearThePlayerAndDrainsWhileLookedAt) {
    HouseRun h({{"Mom", 0}, {"Baby", 0}, {"Thael", 1}, {"Vorna", 0}, {"Diff", 4}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    ash::SceneObject* her = h.find("Thaelis");
    ASSERT_NE(her, nullptr);
    auto* ai = her->getComponent<EnemyAIThaelis>();
    auto& nav = h.rt.scene().service<ash::NavMesh>();
    ash::SceneObject* player = h.find("Player");
    int looks = 0;
    for (int n = 0; n < 4 && looks == 0; ++n) {
        const int before = ai->teleports();
        ASSERT_TRUE(h.until([&] { return ai->teleports() > before; }, 46)) << "waits 29.5 to 45 s on Extreme";
        const ash::Vec3 p = her->transform().position();
        const ash::Vec3 t = player->transform().position();
        EXPECT_LE(glm::length(ash::Vec2(p.x - t.x, p.z - t.z)), 8.0f);
        EXPECT_LT(std::abs(p.x), 8) << "inside the house";
        EXPECT_LT(std::abs(p.z), 6) << "inside the house";
        auto on = nav.nearestPoint(p);
        ASSERT_TRUE(on);
        EXPECT_LT(glm::length(ash::Vec2(on->x - p.x, on->z - p.z)), 0.05f);
        // The player turns to her: unless a wall stands between, that costs 37.5 health a second.
        player->transform().setRotation(ash::lookRotation(glm::normalize(ash::Vec3(p.x - t.x, 0, p.z - t.z))));
        h.rt.frame(kDt);
        h.rt.frame(kDt);
        if (!h.gc()->Thaelis->isLooking()) continue;
        ++looks;
        h.gc()->Health = 100;
        h.until([] { return false; }, 0.5f);
        EXPECT_NEAR(h.gc()->Health, 100 - 37.5f * 0.5f, 1.0f);
        player->transform().setRotation(ash::lookRotation(-glm::normalize(ash::Vec3(p.x - t.x, 0, p.z - t.z))));
        h.until([] { return false; }, 0.2f);
        EXPECT_GT(her->transform().position().x, 10) << "looked away: she is home again";
    }
    EXPECT_GE(looks, 1) << "at least one of her spots is in plain view of the player";
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

}  // namespace
