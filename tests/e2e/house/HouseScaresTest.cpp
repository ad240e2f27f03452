// The scripted scares in the real house: the player walks into each hidden volume (put just
// outside it, then stepped in), the scare shows with its sound once and never again; a flying
// object shakes the camera when it meets the player and is gone; the swinging sack in the cellar
// shakes it on every meeting and stays.
#include "Modules.h"
#include "SceneKit.h"

#include "Scripts/FlyHit.h"
#include "Scripts/HitFlyMom.h"
#include "Scripts/ScareTrigger.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/audio/AudioSource.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <ash/physics/BoxShape.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ashgrove;

namespace {

struct QuietHouse : testkit::LoggedRun {
    ash::SceneObject* player = nullptr;
    ash::anim::AnimationPlayer* shake = nullptr;

    QuietHouse() {
        ash::log::setEcho(false);
        installModules(rt);
        for (const char* k : {"Mom", "Baby", "Thael", "Vorna"}) rt.prefs().setInt(k, 0);
        if (!rt.loadSceneNow("Scene")) return;
        player = rt.scene().find("Player");
        if (ash::SceneObject* pivot = rt.scene().find("CameraPivot"))
            shake = pivot->getComponent<ash::anim::AnimationPlayer>();
        frames(2);
    }
    // Feet on the floor under `at`, standing still.
    void standAt(ash::Vec3 at, float floorY) {
        player->transform().setPosition({at.x, floorY, at.z});
        frames(3);
    }
    ash::SceneObject* scares() { return rt.scene().find("Scares"); }
};

float floorUnder(float y) { return y < -1 ? -3.1f : (y < 2.5f ? 0.0f : 3.1f); }

struct Volume {
    std::string name;
    ash::Vec3 centre;
    ash::Vec3 size;
    std::string scare;
};

// Every ScareTrigger the scene holds, read from the loaded house itself.
std::vector<Volume> volumes(QuietHouse& h) {
    std::vector<Volume> out;
    for (ash::SceneObject* o : h.scares()->children()) {
        auto* t = o->getComponent<ScareTrigger>();
        if (!t) continue;
        auto* box = o->getComponent<ash::BoxShape>();
        out.push_back({o->name(), o->transform().position(), box ? ash::Vec3(box->size) : ash::Vec3{0},
                       t->Scare ? t->Scare->name() : std::string()});
    }
    return out;
}

TEST(HouseScares, EachVolumeSpringsItsScareWithItsSoundOnceAndNeverAgain) {
    QuietHouse h;
    ASSERT_NE(h.player, nullptr) << h.firstError();
    ASSERT_NE(h.scares(), nullptr);
    const auto all = volumes(h);
    ASSERT_GE(all.size(), 4u) << "the house places its scares";
    for (const Volume& v : all) {
        SCOPED_TRACE(v.name);
        ASSERT_FALSE(v.scare.empty()) << "the volume names its scare";
        ash::SceneObject* scare = h.scares()->findChild(v.scare);
        ASSERT_NE(scare, nullptr);
        EXPECT_FALSE(scare->activeSelf()) << "hidden until the player comes";
        const float floorY = floorUnder(v.centre.y);
        // A step outside the volume first (beside it along its longer side), then into it.
        h.standAt(v.centre + ash::Vec3{v.size.x + 0.8f, 0, 0}, floorY);
        EXPECT_FALSE(scare->activeSelf()) << "nothing springs before the player walks in";
        h.standAt(v.centre, floorY);
        ASSERT_TRUE(h.until([&] { return scare->activeSelf(); }, 0.5f)) << "walking in springs it";
        // Its sound plays (a scare with no sound would be a fault of the house).
        std::vector<ash::SceneObject*> parts = scare->children();
        parts.push_back(scare);
        bool sounded = false;
        for (ash::SceneObject* k : parts)
            if (auto* src = k->getComponent<ash::audio::AudioSource>(); src && src->isPlaying()) sounded = true;
        EXPECT_TRUE(sounded) << "its sound plays";
        h.frames(2);
        EXPECT_EQ(h.scares()->findChild(v.name), nullptr) << "the volume is gone";
        // Out and in again: once per run. (A flying scare may be gone already: it met the player.)
        if ((scare = h.scares()->findChild(v.scare))) scare->setActive(false);
        h.standAt(v.centre + ash::Vec3{v.size.x + 0.8f, 0, 0}, floorY);
        h.standAt(v.centre, floorY);
        h.frames(10);
        if ((scare = h.scares()->findChild(v.scare))) {
            EXPECT_FALSE(scare->activeSelf()) << "a second visit shows nothing";
        }
    }
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

TEST(HouseScares, AFlyingObjectShakesTheCameraOnceWhenItMeetsThePlayerAndIsGone) {
    QuietHouse h;
    ASSERT_NE(h.player, nullptr) << h.firstError();
    ASSERT_NE(h.shake, nullptr);
    int flying = 0;
    for (ash::SceneObject* o : std::vector<ash::SceneObject*>(h.scares()->children())) {
        if (!o->getComponent<HitFlyMom>()) continue;
        ++flying;
        SCOPED_TRACE(o->name());
        const std::string name = o->name();
        ash::SceneObject* trigger = h.scares()->findChild(name + "Trigger");
        ASSERT_NE(trigger, nullptr) << "a volume starts the flight";
        const ash::Vec3 at = trigger->transform().position();
        h.shake->stop();
        h.frames(1);
        // The player walks into the volume and stands there: the object flies at them.
        h.standAt(at + ash::Vec3{0, 0, 2.5f}, floorUnder(at.y));
        h.standAt(at, floorUnder(at.y));
        const bool hit = h.until([&] { return h.scares()->findChild(name) == nullptr; }, 2.0f);
        EXPECT_TRUE(hit) << "the object meets the player in the volume and vanishes";
        EXPECT_TRUE(h.shake->isPlaying("Shake")) << "the camera shakes";
    }
    EXPECT_EQ(flying, 2) << "the library's book and the kitchen's plate";
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

TEST(HouseScares, TheSwingingSackShakesTheCameraEveryTimeThePlayerWalksIntoIt) {
    QuietHouse h;
    ASSERT_NE(h.player, nullptr) << h.firstError();
    ASSERT_NE(h.shake, nullptr);
    ash::SceneObject* bag = h.scares()->findChild("Sack")->findChild("Bag");
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(bag->getComponent<FlyHit>(), nullptr);
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        h.shake->stop();
        h.standAt(bag->transform().position() + ash::Vec3{2.5f, 0, 0}, -3.1f);
        EXPECT_FALSE(h.shake->isPlaying("Shake"));
        // Stand where the sack swings through (under its rope) and wait for it to come by.
        const ash::Vec3 anchor = h.scares()->findChild("Sack")->transform().position();
        h.standAt(anchor, -3.1f);
        EXPECT_TRUE(h.until([&] { return h.shake->isPlaying("Shake"); }, 3.0f)) << "the sack meets the player";
        EXPECT_NE(h.scares()->findChild("Sack")->findChild("Bag"), nullptr) << "it stays";
    }
    EXPECT_EQ(h.log.count(ash::log::Level::Error), 0) << h.firstError();
}

}  // namespace
