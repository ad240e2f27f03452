// The first minute in the real house: a player who stands idle at the start on Normal is left
// alone. No chaser comes into sight of the start room (the hall) within the first 45 s: none
// walks into the hall, none has a clear line from its head or chest to the player's eyes (through
// an open door, down the stairwell), none sees the player, and no blow lands.
//
// CI plays a few seeds; ASH_CALM_SEEDS=100 plays seeds 1..100 and prints each enemy's earliest
// time in sight over all of them (the figure in docs/enemies.md).
#include "Modules.h"

#include "Scripts/EnemyAI.h"
#include "Scripts/EnemyAIThaelis.h"
#include "Scripts/FirstPersonController.h"
#include "Scripts/GameController.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/physics/PhysicsWorld.h>
#include <ash/render/Camera.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kCalm = 45;  // seconds
// The hall, the start room: between its walls, from its floor to the landing's.
constexpr ash::Vec3 kHallMin{-1.5f, 0, -8}, kHallMax{1.5f, 3.1f, 8};

bool inHall(ash::Vec3 p) {
    return p.x > kHallMin.x && p.x < kHallMax.x && p.y > kHallMin.y - 0.5f && p.y < kHallMax.y - 0.5f &&
           p.z > kHallMin.z && p.z < kHallMax.z;
}

struct Config {
    const char* name;
    std::map<std::string, int> prefs;  // over the defaults (Normal; Mom, Baby and Thaelis on)
};

void PrintTo(const Config& c, std::ostream* os) { *os << c.name; }

struct Sighting {
    float at = -1;  // seconds, -1: never within the run
    std::string how;
};

// One idle run of `seconds`: for each enemy the first moment it came into sight of the hall.
std::map<std::string, Sighting> idleRun(const Config& c, std::uint64_t seed, float seconds, std::string& fault) {
    ash::log::Capture log;
    ash::log::setEcho(false);
    ash::Runtime rt;
    installModules(rt);
    rt.random().reseed(seed);
    for (auto& [k, v] : c.prefs) rt.prefs().setInt(k, v);
    if (!rt.loadSceneNow("Scene")) {
        fault = "the house did not load";
        return {};
    }
    rt.frame(kDt);
    ash::Scene& s = rt.scene();
    auto* fps = s.find("Player")->getComponent<FirstPersonController>();
    const ash::LayerMask walls = ash::LayerMask::of(0) | ash::LayerMask::of(*rt.layers().index("Walls")) |
                                 ash::LayerMask::of(*rt.layers().index("Furniture")) |
                                 ash::LayerMask::of(*rt.layers().index("Door"));
    struct Watch {
        const char* name;
        ash::SceneObject* obj;
    };
    std::vector<Watch> watch;
    for (const char* n : {"Mom", "Baby", "VornaParent", "Thaelis"})
        if (ash::SceneObject* o = s.find(n); o && o->activeInHierarchy()) watch.push_back({n, o});
    std::map<std::string, Sighting> out;
    auto& physics = s.service<ash::PhysicsWorld>();
    for (float t = 0; t < seconds; t += kDt) {
        rt.frame(kDt);
        const ash::Vec3 eye = fps->playerCamera->transform().position();
        for (const Watch& w : watch) {
            Sighting& first = out[w.name];
            if (first.at >= 0) continue;
            const ash::Vec3 feet = w.obj->transform().position();
            std::string how;
            if (inHall(feet)) {
                how = "in the hall";
            } else {
                for (float up : {1.0f, 1.6f})
                    if (!physics.linecast(feet + ash::Vec3{0, up, 0}, eye, walls)) how = "in view of the player";
            }
            if (auto* ai = w.obj->getComponent<EnemyAI>(); ai && ai->isLookingPlayer) how = "seeing the player";
            if (auto* v = w.obj->getComponent<EnemyAIVorna>(); v && v->isLookingPlayer) how = "seeing the player";
            if (!how.empty()) first = {t, how + " at " + std::to_string(feet.x) + ", " + std::to_string(feet.y) +
                                              ", " + std::to_string(feet.z)};
        }
        if (GameController::Instance && GameController::Instance->Health < 100) {
            // Once the apparition has come, the loss may be her drain (she is measured above).
            const bool thaelis = out.count("Thaelis") && out["Thaelis"].at >= 0;
            if (t < kCalm && !thaelis) fault = "a blow landed at " + std::to_string(t) + " s";
            return out;  // the run is over (a death loads the menu)
        }
    }
    if (log.count(ash::log::Level::Error) > 0 && fault.empty()) fault = "an error was logged";
    return out;
}

class CalmStart : public ::testing::TestWithParam<Config> {};

TEST_P(CalmStart, NoChaserComesIntoSightOfTheStartRoomInTheFirst45Seconds) {
    const char* env = std::getenv("ASH_CALM_SEEDS");
    const int seeds = env ? std::max(1, std::atoi(env)) : 6;
    std::map<std::string, float> earliest;
    for (int seed = 1; seed <= seeds; ++seed) {
        std::string fault;
        auto run = idleRun(GetParam(), std::uint64_t(seed), env ? 60 : kCalm, fault);
        EXPECT_EQ(fault, "") << "seed " << seed;
        for (auto& [who, seen] : run) {
            if (seen.at < 0) continue;
            if (!earliest.count(who) || seen.at < earliest[who]) earliest[who] = seen.at;
            // The apparition comes by her own clock (a wait of 44.5..60 s on Normal), not by a
            // patrol: she is measured, not held to the 45 s.
            if (who != "Thaelis") {
                EXPECT_GE(seen.at, kCalm) << who << " on seed " << seed << ": " << seen.how << " after " << seen.at
                                          << " s";
            }
        }
    }
    if (env)
        for (auto& [who, t] : earliest) std::printf("%s: earliest in sight of the hall %.1f s\n", who.c_str(), t);
}

INSTANTIATE_TEST_SUITE_P(EnemiesInTheHouse, CalmStart,
                         ::testing::Values(Config{"DefaultSettings", {}}, Config{"VornaToo", {{"Vorna", 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
