// The hand's blow, the overlay's timing, flying objects, limp bodies' knocks and the scare.
#include "EnemyKit.h"

#include "Scripts/FlyHit.h"
#include "Scripts/HitFlyMom.h"
#include "Scripts/RagdollFallEnemy.h"
#include "Scripts/ScareTrigger.h"

#include <ash/audio/AudioSource.h>

namespace enemytest {
namespace {

struct HitArena : Arena {
    ash::SceneObject* body{};
    ashgrove::Hit* hit{};
    ash::anim::AnimationPlayer* shake{};
    ash::SceneObject* overlay{};
    explicit HitArena(std::map<std::string, int> ints = {}) : Arena(ints) {
        ash::Scene::Batch batch(scene());
        auto& camObj = scene().create("Shake");
        shake = &camObj.addComponent<ash::anim::AnimationPlayer>();
        shake->addClip(stillClip("Shake", 0.3f));
        shake->clips.back()->wrap = ash::anim::WrapMode::Once;
        body = &scene().create("Body");
        hit = &body->addComponent<ashgrove::Hit>();
        overlay = &scene().create("HitUI");
        overlay->setActive(false);
        hit->HitUI = overlay;
        hit->CameraShake = shake;
    }
};

struct BlowCase {
    const char* name;
    int difficulty;
    float lo, hi;
};
class Blow : public ::testing::TestWithParam<BlowCase> {};

TEST_P(Blow, CostsTheDifficultysRangeAndNeverHeals) {
    const BlowCase& c = GetParam();
    HitArena a({{"Diff", c.difficulty}});
    a.frames(1);
    a.hit->isHit = true;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 200; ++i) {
        a.gc->Health = 1000;
        a.hit->Beat();
        const float lost = 1000 - a.gc->Health;
        lo = std::min(lo, lost);
        hi = std::max(hi, lost);
    }
    EXPECT_GE(lo, c.lo - 1e-3f);
    EXPECT_LE(hi, c.hi + 1e-3f);
    EXPECT_GT(hi - lo, (c.hi - c.lo) * 0.7f) << "spread over the range";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Blow,
                         ::testing::Values(BlowCase{"Easy", 1, 13, 32}, BlowCase{"Normal", 2, 23, 42},
                                           BlowCase{"Hard", 3, 28, 47}, BlowCase{"Extreme", 4, 38, 57},
                                           BlowCase{"DamagedFileReadsNormal", 0, 23, 42},
                                           BlowCase{"UnknownReadsNormal", 9, 23, 42}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitBlow, AMissDoesNothingAndASecondBlowKeepsItsOwnHalfSecond) {
    HitArena a;
    a.frames(1);
    a.hit->Beat();  // the player is not in the hand
    EXPECT_EQ(a.gc->Health, 100);
    EXPECT_FALSE(a.overlay->activeSelf());
    EXPECT_FALSE(a.shake->isPlaying());
    a.hit->isHit = true;
    a.hit->Beat();
    EXPECT_TRUE(a.overlay->activeSelf());
    EXPECT_TRUE(a.shake->isPlaying("Shake"));
    a.run(0.3f);
    a.hit->Beat();  // 0.3 s later: the first blow's hide must not cut this one short
    a.run(0.35f);
    EXPECT_TRUE(a.overlay->activeSelf());
    a.run(0.2f);
    EXPECT_FALSE(a.overlay->activeSelf());
}

TEST(HitBlow, TheHandFeedsItsHitWhileThePlayerIsInside) {
    HitArena a;
    auto& hand = a.scene().create("Hand");
    hand.transform().setPosition({0, 1, 2});
    auto& s = hand.addComponent<ash::SphereShape>();
    s.radius = 0.4f;
    s.isTrigger = true;
    hand.addComponent<ashgrove::HandTrigger>().Hit = a.hit;
    a.placePlayer({0, 0, 2});
    a.frames(3);
    EXPECT_TRUE(a.hit->isHit);
    a.placePlayer({0, 0, 5});
    a.frames(3);
    EXPECT_FALSE(a.hit->isHit);
}

ash::SceneObject& volume(Arena& a, const char* name, Vec3 at) {
    auto& o = a.scene().create(name);
    o.transform().setPosition(at);
    auto& b = o.addComponent<ash::BoxShape>();
    b.size = {1, 2, 1};
    b.isTrigger = true;
    return o;
}

TEST(HitFlyAndScare, FlyingObjectsShakeOnceOrEveryTimeAndTheScareFiresOnceForThePlayer) {
    HitArena a;
    auto& once = volume(a, "Fly", {0, 1, 3});
    once.addComponent<ashgrove::HitFlyMom>().CameraShake = a.shake;
    auto& scare = volume(a, "ScareTrigger", {0, 1, 9});
    auto& shown = a.scene().create("Scare");
    shown.setActive(false);
    scare.addComponent<ashgrove::ScareTrigger>().Scare = &shown;
    // Something that is not the player passes through the scare.
    auto& crate = a.scene().create("Crate");
    crate.addComponent<ash::BoxShape>().size = {0.3f, 0.3f, 0.3f};
    crate.transform().setPosition({0, 1, 9});
    a.frames(3);
    EXPECT_FALSE(shown.activeSelf());

    auto visit = [&](float z) {
        a.shake->stop();
        a.placePlayer({0, 0, z});
        a.frames(3);
        const bool shook = a.shake->isPlaying("Shake");
        a.placePlayer({0, 0, -5});
        a.frames(6);
        return shook;
    };
    EXPECT_TRUE(visit(3));
    EXPECT_EQ(a.scene().find("Fly"), nullptr) << "the flying object is gone";
    EXPECT_FALSE(visit(3));
    visit(9);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_EQ(a.scene().find("ScareTrigger"), nullptr);
}

TEST(HitFlyAndScare, FlyHitShakesOnEveryEntry) {
    HitArena a;
    auto& every = volume(a, "FlyHit", {0, 1, 6});
    auto& fh = every.addComponent<ashgrove::FlyHit>();
    fh.CameraShake = a.shake;
    fh.hitName = "Shake";
    a.frames(2);
    for (int i = 0; i < 3; ++i) {
        a.shake->stop();
        a.placePlayer({0, 0, 6});
        a.frames(3);
        EXPECT_TRUE(a.shake->isPlaying("Shake")) << "entry " << i;
        a.placePlayer({0, 0, -5});
        a.frames(6);
    }
}

TEST(RagdollKnock, PartsOfOneBodyAreSilentAgainstEachOtherAndKnockOnTheFloor) {
    Arena a;
    auto part = [&](const char* name, Vec3 at) -> ash::audio::AudioSource& {
        auto& o = a.scene().create(name);
        o.setTag("MomBody");
        o.transform().setPosition(at);
        o.addComponent<ash::BoxShape>().size = {0.3f, 0.3f, 0.3f};
        o.addComponent<ash::PhysicsBody>();
        auto& src = o.addComponent<ash::audio::AudioSource>();
        src.setClip(Arena::tone(3));
        o.addComponent<ashgrove::RagdollFallEnemy>();
        return src;
    };
    auto& lower = part("Lower", {5, 0.5f, 0});
    auto& upper = part("Upper", {5, 3.0f, 0});
    a.run(0.45f);
    EXPECT_TRUE(lower.isPlaying()) << "a knock on the floor";
    EXPECT_FALSE(upper.isPlaying());
    lower.stop();
    a.run(1.2f);  // the upper one has landed on the lower one: one body, no knock
    EXPECT_LT(upper.transform().position().y, 0.6f);
    EXPECT_FALSE(upper.isPlaying());
    EXPECT_FALSE(lower.isPlaying());
}

}  // namespace
}  // namespace enemytest
