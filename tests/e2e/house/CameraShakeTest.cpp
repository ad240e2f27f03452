// A chaser's blow shakes the camera in the real house: the whole clip with head bob on or off,
// scaled by the camera-shake strength, none at 0. The blow is the real Hit of Mom's body.
#include "Modules.h"
#include "SceneKit.h"

#include "Scripts/FirstPersonController.h"
#include "Scripts/Hit.h"
#include "Scripts/PrefKeys.h"

#include <ash/anim/AnimationPlayer.h>
#include <ash/core/Core.h>
#include <ash/log/Log.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <glm/gtc/quaternion.hpp>

using namespace ashgrove;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kClipPeakRoll = 7;  // the Shake clip's largest roll, degrees

struct Blow {
    float peakRoll = 0;      // degrees, the largest roll of the pivot while the shake lasts
    bool bobAfter = false;   // the head clips play again once it is over
    bool restsAfter = false; // the pivot is at rest once it is over
};

Blow strike(int headBob, float strength, bool setStrength) {
    ash::log::setEcho(false);
    ash::Runtime rt(std::make_unique<ash::Prefs>());
    rt.random().reseed(7);
    PrefKeys::HeadBob.write(rt.prefs(), headBob);
    if (setStrength) PrefKeys::CameraShake.write(rt.prefs(), strength);
    installModules(rt);
    EXPECT_TRUE(rt.loadSceneNow("Scene"));
    for (int i = 0; i < 30; ++i) rt.frame(kDt);
    ash::SceneObject* body = testkit::objectAt(rt.scene(), "Enemies/Mom/Body");
    ash::SceneObject* pivotObj = testkit::objectAt(rt.scene(), "Player/Head/CameraPivot");
    EXPECT_NE(body, nullptr);
    EXPECT_NE(pivotObj, nullptr);
    Blow out;
    if (!body || !pivotObj) return out;
    auto* hit = body->getComponent<Hit>();
    auto* pivot = pivotObj->getComponent<ash::anim::AnimationPlayer>();
    EXPECT_NE(hit, nullptr);
    if (!hit || !pivot) return out;
    hit->isHit = true;
    hit->Beat();
    for (int i = 0; i < 30; ++i) {  // 0.5 s, the clip is 0.35 s
        rt.frame(kDt);
        const float roll = glm::degrees(glm::roll(pivotObj->transform().localRotation()));
        out.peakRoll = std::max(out.peakRoll, std::abs(roll));
    }
    out.bobAfter = pivot->isPlaying("HeadIdleAnimation") || pivot->isPlaying("HeadBobAnim2");
    out.restsAfter = glm::length(pivotObj->transform().localPosition()) < 1e-6f &&
                     std::abs(glm::angle(pivotObj->transform().localRotation())) < 1e-4f;
    return out;
}

TEST(CameraShake, ABlowShakesWithHeadBobOnOrOffByTheStrength) {
    struct Case {
        const char* name;
        int headBob;
        bool setStrength;
        float strength;
        float peakLow, peakHigh;
        bool bobAfter, restsAfter;
    };
    // Frames sample the clip every 1/60 s, so the peak seen is a little under the key's 7 degrees.
    const Case cases[] = {
        {"head bob on, default strength", 1, false, 1, kClipPeakRoll * 0.85f, kClipPeakRoll + 0.01f, true, false},
        {"head bob off, default strength", 0, false, 1, kClipPeakRoll * 0.85f, kClipPeakRoll + 0.01f, false, true},
        {"head bob off, half strength", 0, true, 0.5f, kClipPeakRoll * 0.85f / 2, kClipPeakRoll / 2 + 0.01f, false, true},
        {"head bob on, shake off", 1, true, 0, 0, 1.0f, true, false},  // the idle breathing only
        {"head bob off, shake off", 0, true, 0, 0, 0, false, true},
        {"strength above 1 is held to 1", 0, true, 3, kClipPeakRoll * 0.85f, kClipPeakRoll + 0.01f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Blow b = strike(c.headBob, c.strength, c.setStrength);
        EXPECT_GE(b.peakRoll, c.peakLow);
        EXPECT_LE(b.peakRoll, c.peakHigh);
        EXPECT_EQ(b.bobAfter, c.bobAfter);
        EXPECT_EQ(b.restsAfter, c.restsAfter);
    }
}

TEST(CameraShake, TheSameBlowShakesAlikeWithHeadBobOnAndOff) {
    const Blow on = strike(1, 1, false), off = strike(0, 1, false);
    EXPECT_NEAR(on.peakRoll, off.peakRoll, 0.05f);
}

}  // namespace
