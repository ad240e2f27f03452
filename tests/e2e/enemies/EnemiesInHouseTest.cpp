// The enemies in the real house: the scene file through the real loader with every module,
// the stored settings choosing who takes part, and a player who just stands in the hall.
#include "Modules.h"
#include "SceneKit.h"

#include "Scripts/EnemyAI.h"
#include "Scripts/EnemyAIThaelis.h"
#include "Scripts/EnemyEye.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Scripts/LookThaelis.h"
#include "Scripts/OpenCloseDoors.h"
#include "Vorna/EnemyAIVorna.h"
#include "Vorna/EnemyEyeVorna.h"

#include <ash/audio/AudioSource.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/nav/NavAgent.h>
#include <ash/nav/NavMesh.h>
#include <ash/physics/Joint.h>
#include <ash/ui/Text.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct HouseRun : testkit::LoggedRun {
    explicit HouseRun(std::map<std::string, int> prefs) {
        ash::log::setEcho(false);
        installModules(rt);
        for (auto& [k, v] : prefs) rt.prefs().setInt(k, v);
        load_ = rt.loadSceneNow("Scene");
    }
    bool loaded() const { return load_; }
    GameController* gc() const { return GameController::Instance.get(); }
    ash::SceneObject* find(const char* name) { return rt.scene().find(name); }

private:
    bool load_ = false;
};

// What the house's walls, doors and floors hide: Mom's eye (the camera view, the line to the
// player's own collider) and Vorna's (the cone, the obstacle ray) stand at one spot facing one
// way, their brains held still, with the player at another.
struct SightCase {
    const char* name;
    ash::Vec3 enemy;   // feet
    float yaw;         // degrees, 0 = north (+Z)
    ash::Vec3 player;  // feet
    bool crouched;
    const char* openDoor;  // a door opened first, or nullptr
    bool seen;
};

void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }

class HouseSight : public ::testing::TestWithParam<SightCase> {};

TEST_P(HouseSight, WallsDoorsAndFloorsHideThePlayerFromBothKindsOfEye) {
    const SightCase& c = GetParam();
    HouseRun h({{"Mom", 1}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 1}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    h.rt.frame(kDt);
    ash::SceneObject* mom = h.find("Mom");
    ash::SceneObject* vorna = h.find("VornaParent");
    ash::SceneObject* player = h.find("Player");
    auto* vornaBrain = vorna->getComponent<EnemyAIVorna>();
    for (ash::SceneObject* e : {mom, vorna}) {
        if (auto* b = e->getComponent<EnemyAI>()) b->setEnabled(false);
        if (auto* b = e->getComponent<EnemyAIVorna>()) b->setEnabled(false);
        auto* agent = e->getComponent<ash::NavAgent>();
        ASSERT_NE(agent, nullptr);
        agent->setStopped(true);
        ASSERT_TRUE(agent->warp(c.enemy)) << e->name() << " stands on the floor";
        e->transform().setRotation(ash::eulerDegrees({0, c.yaw, 0}));
    }
    player->transform().setPositionAndRotation(c.player, ash::eulerDegrees({0, c.yaw + 180, 0}));
    if (c.crouched) player->getComponent<FirstPersonController>()->C();
    if (c.openDoor) {
        ash::SceneObject* door = h.find("Doors")->findChild(c.openDoor);
        ASSERT_NE(door, nullptr) << c.openDoor;
        door->getComponent<OpenCloseDoors>()->OpenDoor();
    }
    h.until([] { return false; }, 1.5f);  // the crouch and the door's swing are over
    EXPECT_EQ(player->getComponent<FirstPersonController>()->isCrouching, c.crouched);
    EXPECT_EQ(mom->getComponent<EnemyEye>()->sees(), c.seen) << "Mom";
    EXPECT_EQ(vornaBrain->isLookingPlayer, c.seen) << "Vorna";
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

INSTANTIATE_TEST_SUITE_P(
    EnemiesInTheHouse, HouseSight,
    ::testing::Values(
        SightCase{"DownTheHall", {0, 0, 4}, 180, {0, 0, -5}, false, nullptr, true},
        SightCase{"CrouchedDownTheHall", {0, 0, 4}, 180, {0, 0, -5}, true, nullptr, true},
        SightCase{"BehindHerBack", {0, 0, 4}, 0, {0, 0, -5}, false, nullptr, false},
        SightCase{"ThroughTheWallOfTheDiningRoom", {-4, 0, -2}, 90, {0.5f, 0, -2}, false, nullptr, false},
        SightCase{"ThroughTheClosedLivingRoomDoor", {-2.7f, 0, -5.5f}, 90, {0.8f, 0, -5.5f}, false, nullptr, false},
        SightCase{"ThroughTheOpenedLivingRoomDoor", {-2.7f, 0, -5.5f}, 90, {0.8f, 0, -5.5f}, false,
                  "LivingHall/Door", true},
        SightCase{"ThroughTheLandingFloor", {-0.8f, 3.1f, 3}, 180, {-0.8f, 0, -7}, false, nullptr, false},
        // The hiding place's deck hides a crouched player from a chaser standing near by.
        SightCase{"CrouchedUnderTheNurseryLoftBedFromNearBy", {-2.5f, 3.1f, -4.5f}, -133.5f, {-4.4f, 3.1f, -5.8f}, true,
                  nullptr, false},
        SightCase{"ThroughTheCellarCeiling", {-3, -3.1f, 2.5f}, 0, {-3, 0, 7.5f}, false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnemiesInTheHouse, TheRunStartsUnseenWithEveryEnemyAcrossTheHouse) {
    HouseRun h({{"Mom", 1}, {"Baby", 1}, {"Thael", 0}, {"Vorna", 1}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    h.rt.frame(kDt);
    const ash::Vec3 start = h.find("Player")->transform().position();
    auto* mom = h.find("Mom")->getComponent<EnemyAI>();
    auto* baby = h.find("Baby")->getComponent<EnemyAI>();
    auto* vorna = h.find("VornaParent")->getComponent<EnemyAIVorna>();
    for (const ash::Behaviour* e : {static_cast<const ash::Behaviour*>(mom), static_cast<const ash::Behaviour*>(baby),
                                    static_cast<const ash::Behaviour*>(vorna)}) {
        const ash::Vec3 p = e->transform().position();
        EXPECT_GE(glm::distance(p, start), 12.0f) << e->object().name() << " starts near the player";
        // Turned away: the player's start lies behind her.
        EXPECT_LT(glm::dot(e->transform().forward(), start - p), 0) << e->object().name();
    }
    // A player who stands still at the start is not seen while the enemies leave their first points.
    const bool seen = h.until([&] { return mom->isLookingPlayer || baby->isLookingPlayer || vorna->isLookingPlayer; }, 8);
    EXPECT_FALSE(seen);
}

TEST(EnemiesInTheHouse, MomChasesAPlayerFromTheGroundFloorUpTheStairsAndThroughTheDoorsOnHerWay) {
    HouseRun h({{"Mom", 1}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 0}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    h.rt.frame(kDt);
    ash::SceneObject* momObj = h.find("Mom");
    auto* mom = momObj->getComponent<EnemyAI>();
    ash::SceneObject* player = h.find("Player");
    // Mom in the dining room, the player in the nursery upstairs: every door between them is shut.
    ASSERT_TRUE(momObj->getComponent<ash::NavAgent>()->warp({-3.5f, 0, -1.5f}));
    player->transform().setPosition({-6.5f, 3.1f, -4});
    auto door = [&](const char* name) {
        return h.find("Doors")->findChild(std::string(name) + "/Door")->getComponent<OpenCloseDoors>();
    };
    const std::vector<OpenCloseDoors*> diningDoors = {door("DiningHall"), door("BackStairsDining"), door("LivingDining")};
    const std::vector<OpenCloseDoors*> nurseryDoors = {door("NurseryLanding"), door("SewingRoomNursery")};
    auto opened = [](const std::vector<OpenCloseDoors*>& doors) {
        return std::count_if(doors.begin(), doors.end(), [](const OpenCloseDoors* d) { return !d->isClosed; });
    };
    ASSERT_EQ(opened(diningDoors) + opened(nurseryDoors), 0);
    // She chases whatever her eye says (the walls hide the player on the way).
    momObj->getComponent<EnemyEye>()->setEnabled(false);
    const bool reached = h.until([&] {
        mom->isLookingPlayer = true;
        h.gc()->Health = 100;
        const ash::Vec3 d = player->transform().position() - momObj->transform().position();
        return std::abs(d.y) < 0.5f && glm::length(ash::Vec2(d.x, d.z)) < 2.0f;
    }, 40);
    EXPECT_TRUE(reached) << "Mom at " << momObj->transform().position().x << ", " << momObj->transform().position().y
                         << ", " << momObj->transform().position().z;
    EXPECT_EQ(opened(diningDoors), 1) << "she opened her way out of the dining room";
    EXPECT_EQ(opened(nurseryDoors), 1) << "and into the nursery";
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

TEST(EnemiesInTheHouse, EachEnemyPatrolsRoomAfterRoomOnItsFloorsAndHerStepsAreHeard) {
    HouseRun h({{"Mom", 1}, {"Baby", 1}, {"Thael", 0}, {"Vorna", 1}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    h.rt.frame(kDt);
    struct Walker {
        ash::SceneObject* obj;
        std::vector<ash::Transform*> points;
        std::set<std::size_t> reached;
        float lowest = 1e9f, highest = -1e9f;
        ash::audio::AudioSource* feet = nullptr;  // her footfalls
        bool stepped = false;
    };
    std::vector<Walker> walkers;
    for (const char* name : {"Mom", "Baby", "VornaParent"}) {
        ash::SceneObject* o = h.find(name);
        ASSERT_NE(o, nullptr) << name;
        Walker w{o, {}, {}};
        ash::SceneObject* feet = o->findChild("Feet");
        ASSERT_NE(feet, nullptr) << name;
        w.feet = feet->getComponent<ash::audio::AudioSource>();
        if (auto* ai = o->getComponent<EnemyAI>()) {
            for (auto& n : ai->Navs) w.points.push_back(n.get());
            o->getComponent<EnemyEye>()->setEnabled(false);
        } else {
            for (auto& n : o->getComponent<EnemyAIVorna>()->Nav) w.points.push_back(n.get());
            o->getComponent<EnemyEyeVorna>()->setEnabled(false);
        }
        walkers.push_back(w);
    }
    h.until([&] {
        for (Walker& w : walkers) {
            const ash::Vec3 p = w.obj->transform().position();
            w.stepped = w.stepped || (w.feet && w.feet->isPlaying());
            w.lowest = std::min(w.lowest, p.y);
            w.highest = std::max(w.highest, p.y);
            for (std::size_t i = 0; i < w.points.size(); ++i) {
                const ash::Vec3 d = w.points[i]->position() - p;
                if (std::abs(d.y) < 0.5f && glm::length(ash::Vec2(d.x, d.z)) < 1.5f) w.reached.insert(i);
            }
        }
        return false;
    }, 75);
    for (const Walker& w : walkers) {
        EXPECT_TRUE(w.stepped) << w.obj->name() << "'s steps are heard";
        if (w.obj->name() == "VornaParent") {
            // Her points lie in the basement and the kitchen above it: long walks by the stairs.
            EXPECT_GE(w.reached.size(), 2u) << "Vorna walked to too few of her patrol points";
            float low = 1e9f, high = -1e9f;
            for (const ash::Transform* t : w.points) {
                low = std::min(low, t->position().y);
                high = std::max(high, t->position().y);
            }
            EXPECT_GT(high - low, 3.0f) << "Vorna's patrol keeps to one floor";
        } else {
            EXPECT_GE(w.reached.size(), 4u) << w.obj->name() << " walked to too few of her patrol points";
            EXPECT_LT(w.highest - w.lowest, 1.0f) << w.obj->name() << " keeps to her floor";
        }
    }
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

TEST(EnemiesInTheHouse, MomChasesAndKillsAPlayerWhoStandsInViewAndTheMenuFollows) {
    HouseRun h({{"Mom", 1}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 0}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    auto* mom = h.find("Mom")->getComponent<EnemyAI>();
    ASSERT_NE(mom, nullptr);
    EXPECT_EQ(h.find("Baby"), nullptr) << "switched off by the stored setting";
    bool chased = false;
    std::vector<float> blows;
    ash::SceneObject* player = h.find("Player");
    // The house is large: the player stands in her view, three metres in front of her.
    h.rt.frame(kDt);
    player->transform().setPosition(mom->transform().position() + mom->transform().forward() * 3.0f);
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

TEST(EnemiesInTheHouse, TheChaseCueAndVornasVoiceLinesAreCaptionedWithSubtitlesOn) {
    HouseRun h({{"Mom", 1}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 1}, {"Subs", 1}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    h.rt.frame(kDt);
    auto* line = h.find("UI")->findChild("Captions/Line")->getComponent<ash::Text>();
    ASSERT_NE(line, nullptr);
    auto shows = [&](const char* words) { return line->text.find(words) != std::string::npos; };
    // Mom sees the player three metres in front of her: her cue starts, and its caption.
    ash::SceneObject* momObj = h.find("Mom");
    auto* mom = momObj->getComponent<EnemyAI>();
    h.find("Player")->transform().setPosition(momObj->transform().position() + momObj->transform().forward() * 3.0f);
    ASSERT_TRUE(h.until([&] {
        h.gc()->Health = 100;
        return mom->SeePlayer && shows("you have been seen");
    }, 10)) << line->text;
    momObj->setActive(false);
    // Vorna ends a search where she stands: after her wait she says one of her lines.
    auto* vorna = h.find("VornaParent")->getComponent<EnemyAIVorna>();
    h.find("Player")->transform().setPosition({12, 0, -5});  // far off, in the bathroom
    vorna->HearObject->setPosition(vorna->transform().position());
    vorna->isHeared = true;
    EXPECT_TRUE(h.until([&] { return shows("[Vorna "); }, 10)) << line->text;
    EXPECT_FALSE(vorna->isHeared) << "the search is over";
}

TEST(EnemiesInTheHouse, VornasSearchWithHerBackToAWallLeavesItsTrapOnTheFloorOfThatRoom) {
    HouseRun h({{"Mom", 0}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 1}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    h.rt.frame(kDt);
    ash::SceneObject* her = h.find("VornaParent");
    auto* vorna = her->getComponent<EnemyAIVorna>();
    auto* agent = her->getComponent<ash::NavAgent>();
    h.find("Player")->transform().setPosition({12, 0, -5});  // far off, in the bathroom
    // In the hall against its west wall (the living room behind it), facing east. A search ends
    // in a trap one time in three: search until she lays one.
    for (int n = 0; n < 12 && vorna->trapsLaid() == 0; ++n) {
        ASSERT_TRUE(agent->warp({-1.15f, 0, -2}));
        her->transform().setRotation(ash::eulerDegrees({0, 90, 0}));
        vorna->HearObject->setPosition(her->transform().position());
        vorna->isHeared = true;
        ASSERT_TRUE(h.until([&] { return !vorna->isHeared; }, 8)) << "the search ends after her wait";
    }
    ASSERT_EQ(vorna->trapsLaid(), 1);
    const auto traps = h.rt.scene().findAllWithTag("beartrap");
    const ash::SceneObject* laid = nullptr;
    for (const ash::SceneObject* t : traps)
        if (t->activeInHierarchy() && glm::distance(t->transform().position(), ash::Vec3(-1.15f, 0, -2)) < 1.0f) laid = t;
    ASSERT_NE(laid, nullptr) << "the trap lies where she searched";
    const ash::Vec3 p = laid->transform().position();
    EXPECT_GT(p.x, -1.5f + 0.3f) << "inside the hall, clear of the wall, not in the living room";
    EXPECT_NEAR(p.y, 0, 0.1f) << "on the floor";
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

TEST(EnemiesInTheHouse, EachLimpBodyFallsAndSettlesOnTheFloorInOnePiece) {
    HouseRun h({{"Mom", 0}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 0}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    ash::SceneObject* templates = h.find("Enemies")->findChild("Templates");
    ASSERT_NE(templates, nullptr);
    std::vector<ash::SceneObject*> bodies;
    float x = -0.4f;
    for (const char* name : {"MomRagdoll", "BabyRagdoll", "VornaRagdoll"}) {
        ash::SceneObject* t = templates->findChild(name);
        ASSERT_NE(t, nullptr) << name;
        ash::SceneObject& copy = h.rt.scene().instantiate(*t, {x, 0, 1.5f}, ash::eulerDegrees({0, 180, 0}));
        copy.setActive(true);
        bodies.push_back(&copy);
        x += 0.4f;
    }
    h.until([] { return false; }, 4);
    for (ash::SceneObject* b : bodies) {
        for (ash::Transform* part : b->transform().children()) {
            const ash::Vec3 p = part->position();
            EXPECT_LT(p.y, 0.6f) << b->name() << "/" << part->object().name() << " lies on the floor";
            EXPECT_GT(p.y, -0.05f) << b->name() << "/" << part->object().name();
            EXPECT_LT(std::abs(p.x), 1.25f) << "inside the hall";
            if (auto* j = part->object().getComponent<ash::Joint>()) {
                EXPECT_TRUE(j->isHolding());
                EXPECT_LT(j->anchorGap(), 0.06f) << b->name() << "/" << part->object().name();
            }
        }
    }
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

TEST(EnemiesInTheHouse, VornaOnHerParentFindsThePlayerAndCatchesThemInAJumpscare) {
    HouseRun h({{"Mom", 0}, {"Baby", 0}, {"Thael", 0}, {"Vorna", 1}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    ash::SceneObject* parent = h.find("VornaParent");
    ASSERT_NE(parent, nullptr);
    auto* vorna = parent->getComponent<EnemyAIVorna>();
    ASSERT_NE(vorna, nullptr) << "her brain sits on VornaParent itself";
    auto* fps = h.find("Player")->getComponent<FirstPersonController>();
    ASSERT_NE(h.find("UI"), nullptr) << "the HUD shows until the catch";
    // She walks her patrol; a trap's alarm (as the player's trap contact raises it) sends her
    // to the player, she sees them on her way and catches them.
    h.rt.frame(kDt);
    vorna->HearObject->setPosition(h.find("Player")->transform().position());
    vorna->isHeared = true;
    ASSERT_TRUE(h.until([&] { return vorna->isStop; }, 60)) << "caught";
    EXPECT_FALSE(fps->canControl);
    EXPECT_TRUE(vorna->isJumpscareActive());
    ash::SceneObject* hud = vorna->HUD.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->name(), "UI");
    EXPECT_FALSE(hud->activeSelf()) << "the HUD is hidden while her face fills the view";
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
        EXPECT_LT(std::abs(p.x), 14) << "inside the house";
        EXPECT_LT(std::abs(p.z), 8) << "inside the house";
        auto on = nav.nearestPoint(p);
        ASSERT_TRUE(on);
        EXPECT_LT(glm::length(ash::Vec2(on->x - p.x, on->z - p.z)), 0.05f);
        // The player steps up to her and turns to her (from whichever side the room allows):
        // looking at her costs 37.5 health a second on "Extreme"; looking away sends her home.
        bool inView = false;
        ash::Vec3 from{0};
        for (int k = 0; k < 8 && !inView; ++k) {
            const float a = glm::radians(45.0f * float(k));
            from = ash::Vec3(p.x + 2.2f * std::cos(a), 0, p.z + 2.2f * std::sin(a));
            auto floor = nav.nearestPoint(from);
            if (!floor || glm::length(ash::Vec2(floor->x - from.x, floor->z - from.z)) > 0.05f) continue;
            player->transform().setPositionAndRotation({from.x, floor->y, from.z},
                                                       ash::lookRotation(glm::normalize(ash::Vec3(p.x - from.x, 0, p.z - from.z))));
            h.rt.frame(kDt);
            h.rt.frame(kDt);
            inView = h.gc()->Thaelis->isLooking();
        }
        if (!inView) continue;
        ++looks;
        h.gc()->Health = 100;
        h.until([] { return false; }, 0.5f);
        EXPECT_NEAR(h.gc()->Health, 100 - 37.5f * 0.5f, 1.0f);
        player->transform().setRotation(ash::lookRotation(-glm::normalize(ash::Vec3(p.x - from.x, 0, p.z - from.z))));
        h.until([] { return false; }, 0.2f);
        EXPECT_GT(her->transform().position().x, 14) << "looked away: she is home again, outside the house";
    }
    EXPECT_GE(looks, 1) << "the player found her in view at least once";
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

TEST(EnemiesInTheHouse, ThaelisComesToThePlayersOwnFloorUpstairsAndInTheCellar) {
    HouseRun h({{"Mom", 0}, {"Baby", 0}, {"Thael", 1}, {"Vorna", 0}, {"Diff", 4}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    ash::SceneObject* her = h.find("Thaelis");
    auto* ai = her->getComponent<EnemyAIThaelis>();
    auto& nav = h.rt.scene().service<ash::NavMesh>();
    ash::SceneObject* player = h.find("Player");
    h.rt.frame(kDt);
    for (const ash::Vec3 feet : {ash::Vec3(-0.8f, 3.1f, 6), ash::Vec3(-10, -3.1f, 5)}) {
        player->transform().setPosition(feet);
        // Facing away: she is not looked at, so she stays where she went.
        player->transform().setRotation(ash::eulerDegrees({0, 0, 0}));
        const int before = ai->teleports();
        ASSERT_TRUE(h.until([&] {
            h.gc()->Health = 100;
            return ai->teleports() > before;
        }, 46)) << "waits 29.5 to 45 s on Extreme";
        const ash::Vec3 p = her->transform().position();
        auto floor = nav.nearestPoint(p - ash::Vec3(0, 1, 0));
        ASSERT_TRUE(floor);
        EXPECT_NEAR(floor->y, player->transform().position().y, 0.3f) << "on the player's floor at y " << feet.y;
        EXPECT_LE(glm::length(ash::Vec2(p.x - feet.x, p.z - feet.z)), 8.0f);
    }
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

}  // namespace

namespace {

// A long run with random player input (walking, turning) and every enemy on; the player is
// kept alive and Vorna let go after each catch, so all of them go on hunting. No enemy may
// stand at one spot for more than 20 s unless it is knocked out or holding the player.
// Long: run by hand with --gtest_also_run_disabled_tests (ASH_STUCK_MINUTES, default 30).
TEST(EnemiesInTheHouse, DISABLED_NoEnemyStandsStuckInALongRunOfRandomPlay) {
    HouseRun h({{"Mom", 1}, {"Baby", 1}, {"Thael", 1}, {"Vorna", 1}});
    ASSERT_TRUE(h.loaded()) << h.firstError();
    const char* env = std::getenv("ASH_STUCK_MINUTES");
    const float minutes = env ? std::strtof(env, nullptr) : 30;
    struct Watch {
        const char* name;
        ash::SceneObject* obj;
        ash::Vec3 at{0};
        float still = 0, worst = 0;
    };
    std::vector<Watch> watch = {{"Mom", h.find("Mom")}, {"Baby", h.find("Baby")}, {"Vorna", h.find("VornaParent")}};
    auto* vorna = watch[2].obj->getComponent<EnemyAIVorna>();
    auto* fps = h.find("Player")->getComponent<FirstPersonController>();
    ash::Random rnd(7);
    float nextChange = 0, t = 0;
    int catches = 0;
    while (t < minutes * 60) {
        if (t >= nextChange) {
            nextChange = t + rnd.range(0.5f, 3.0f);
            h.rt.input().setAxis("Vertical", rnd.range(-1.0f, 1.0f));
            h.rt.input().setAxis("Horizontal", rnd.range(-1.0f, 1.0f));
        }
        h.rt.input().mouseMotion({rnd.range(-40.0f, 40.0f), rnd.range(-6.0f, 6.0f)});
        if (h.gc()) h.gc()->Health = 100;
        fps->isStuck = false;  // random input never holds F to work free of a trap
        if (vorna->isStop) {
            // Let her go and put the player somewhere else in the house, as a new run would.
            static const ash::Vec3 spots[] = {{0, 0, 3}, {0, 0, -5}, {5.5f, 0, -2}, {0, 0, 0}};
            h.find("Player")->transform().setPosition(spots[catches % 4]);
            ++catches;
            vorna->isStop = false;
            fps->canControl = true;
        }
        h.rt.frame(kDt);
        t += kDt;
        for (Watch& w : watch) {
            auto* ai = w.obj->getComponent<EnemyAI>();
            const ash::Vec3 p = w.obj->transform().position();
            // Facing the player from as near as the floor lets it come is no stuck patrol.
            const bool seesNear = (ai ? ai->SeePlayer : vorna->SeePlayer) &&
                                  glm::distance(p, h.find("Player")->transform().position()) < 2.5f;
            const bool excused = seesNear || (ai && (ai->isKilled() || ai->isAttacking())) ||
                                 (w.obj == watch[2].obj && vorna->isKilled);
            if (excused || glm::distance(p, w.at) > 0.5f) {
                w.at = p;
                w.still = 0;
            } else {
                w.still += kDt;
                w.worst = std::max(w.worst, w.still);
            }
        }
    }
    for (const Watch& w : watch) {
        std::printf("%s: longest stand %.1f s\n", w.name, w.worst);
        EXPECT_LE(w.worst, 20) << w.name << " stood stuck at " << w.at.x << ", " << w.at.z;
    }
    std::printf("Vorna caught the player %d times\n", catches);
}

}  // namespace
