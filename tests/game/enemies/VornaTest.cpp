// Vorna: hearing and searching, at most one trap per search, the jumpscare catch, the beam and
// "electric" colliders, coming back with or without spawn points, doors and locks.
#include "EnemyKit.h"

#include <ash/audio/AudioSource.h>

namespace enemytest {
namespace {

struct VornaArena : Arena {
    Vorna v;
    explicit VornaArena(std::vector<Vec3> spawn = {}, std::map<std::string, int> ints = {}) : Arena(ints) {
        v = vorna({0, 0, 0}, {{-6, 0, -6}, {6, 0, -6}}, spawn);
        placePlayer({0, 0, -12});  // behind her
    }
    int traps() {
        int n = 0;
        for (const auto& o : rt.scene().roots())
            if (o->hasTag("beartrap") && o->activeSelf()) ++n;
        return n;
    }
};

TEST(Vorna, HearsWalksToTheSpotSearchesAndGoesBackToHerPatrol) {
    VornaArena a;
    a.frames(2);
    a.v.mark->transform().setPosition({5, 0, 3});
    a.v.ai->isHeared = true;  // as a trap that caught the player sets it
    a.run(0.8f);
    EXPECT_NEAR(a.v.agent->speed, 3.5f, 1e-4f) << "search speed on Normal";
    ASSERT_GE(a.until([&] { return a.v.anim->current() == "Look"; }, 6), 0) << "still at the spot, she looks about";
    EXPECT_LT(glm::distance(a.v.root->transform().position(), Vec3(5, 0, 3)), 0.8f);
    auto* voice = a.v.anim->object().getComponent<ash::audio::AudioSource>();
    const float ended = a.until([&] { return !a.v.ai->isHeared; }, 8);
    EXPECT_NEAR(ended, 4.5f, 0.15f);
    EXPECT_TRUE(voice->isPlaying()) << "a voice line at the end of the search";
    a.run(0.5f);
    EXPECT_NEAR(a.v.agent->speed, 2.2f, 1e-4f);
}

TEST(Vorna, LaysAtMostOneTrapPerSearchAndNoneBesideAnother) {
    VornaArena a;
    a.frames(2);
    int searches = 0;
    for (int i = 0; i < 12; ++i) {
        const int before = a.v.ai->trapsLaid();
        a.v.mark->transform().setPosition(a.v.root->transform().position());
        a.v.ai->isHeared = true;
        ASSERT_GE(a.until([&] { return !a.v.ai->isHeared; }, 8), 0);
        EXPECT_LE(a.v.ai->trapsLaid() - before, 1);
        ++searches;
        // Walk off, away from any trap she laid.
        a.v.ai->isBearTrapNear = false;
        a.v.agent->warp({-3.0f + float(i % 6), 0, 3});
        a.frames(2);
    }
    EXPECT_GE(a.v.ai->trapsLaid(), 1) << "one search in three, about";
    EXPECT_LE(a.v.ai->trapsLaid(), searches);
    EXPECT_EQ(a.traps(), a.v.ai->trapsLaid());
}

TEST(Vorna, CatchesThePlayerSheSeesInAJumpscareAndThePlayerDies) {
    VornaArena a;
    a.placePlayer({0, 0, 0.7f}, 180);  // inside her trigger volume, in front of her eye
    a.fps->isCrouching = false;
    a.gc->Health = 80;
    ASSERT_GE(a.until([&] { return a.v.ai->isStop; }, 1), 0);
    EXPECT_FALSE(a.fps->canControl);
    EXPECT_TRUE(a.v.ai->isJumpscareActive());
    EXPECT_TRUE(a.v.root->getComponent<ash::audio::AudioSource>()->isPlaying()) << "the sting";
    EXPECT_EQ(a.v.anim->current(), "Hit");
    auto* cam = a.head->getComponent<ash::render::Camera>();
    a.fps->playerCamera = cam;
    const float died = a.until([&] { return a.gc->Health < 0; }, 2);
    EXPECT_NEAR(died, 0.8f, 0.05f);
    EXPECT_EQ(a.gc->Health, -1);
    a.run(1);
    // Her face fills the view: the view closes to the width of her face where it is.
    const float face = glm::distance(a.v.ai->LookTransform->position(), cam->transform().position());
    EXPECT_NEAR(cam->fieldOfView, ashgrove::EnemyAIVorna::jumpscareFov(face), 0.5f) << "her camera takes over";
    EXPECT_LT(cam->fieldOfView, ashgrove::EnemyAIVorna::kJumpscareFov);
    EXPECT_TRUE(a.v.agent->isStopped());
}

TEST(Vorna, TheCatchsViewIsHerFaceAtAnyDistanceWithinItsLimits) {
    struct Case {
        float distance, fov;
    };
    const Case cases[] = {
        {0.34f * 0.5f, 90.0f},    // right in the face: as wide as it gets, not wider
        {0.8f, 23.9f},            // her face's 0.34 m at 0.8 m
        {1.6f, 12.1f},
        {50.0f, 8.0f},            // never a pinhole
        {0.0f, 52.5f},            // on the camera: the widest
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ashgrove::EnemyAIVorna::jumpscareFov(c.distance), std::min(c.fov, ashgrove::EnemyAIVorna::kJumpscareFov), 0.1f)
            << c.distance << " m";
}

TEST(Vorna, TouchingAPlayerSheDoesNotSeeDoesNothing) {
    VornaArena a;
    a.v.eye->setEnabled(false);
    a.placePlayer({0, 0, 0.7f}, 180);
    a.run(1);
    EXPECT_FALSE(a.v.ai->isStop);
    EXPECT_TRUE(a.fps->canControl);
}

struct ShockCase {
    const char* name;
    bool throughHerBody;  // the beam on her hitElectric volume; else an "electric" collider in her trigger
};
class VornaShock : public ::testing::TestWithParam<ShockCase> {};

TEST_P(VornaShock, KnockedOutAfterMoreThanOneAndAHalfSecondsAndBackWhereSheFellWithoutSpawns) {
    VornaArena a;
    a.v.ai->Nav = {&a.point("Here", {0, 0, 0}).transform()};  // she stands in the volume
    a.v.ai->Target = a.v.ai->Nav[0];
    auto& live = a.beam({0, 1.2f, 0}, GetParam().throughHerBody ? "electricshoot" : "electric");
    live.setActive(true);
    a.run(1.4f);
    EXPECT_FALSE(a.v.ai->isKilled);
    ASSERT_GE(a.until([&] { return a.v.ai->isKilled; }, 0.5f), 0);
    live.setActive(false);
    EXPECT_EQ(a.v.anim->current(), "Shock");
    const Vec3 fell = a.v.root->transform().position();
    ASSERT_GE(a.until([&] { return a.v.ai->ragdollCopy() != nullptr; }, 3), 0);
    EXPECT_FALSE(a.v.anim->object().activeSelf());
    const float back = a.until([&] { return !a.v.ai->isKilled; }, 70);
    EXPECT_NEAR(back, 60, 0.1f) << "Normal";
    EXPECT_TRUE(a.v.anim->object().activeSelf());
    EXPECT_LT(glm::distance(a.v.root->transform().position(), fell), 0.3f) << "no spawn point: where she fell";
    a.frames(1);
    EXPECT_EQ(a.v.ai->ragdollCopy(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sources, VornaShock,
                         ::testing::Values(ShockCase{"Beam", true}, ShockCase{"ElectricCollider", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vorna, OpensAnUnlockedDoorAndALockedOneHoldsHerOnlyUntilSheTriesIt) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        VornaArena a;
        a.v.ai->Nav.clear();
        a.v.ai->Nav.push_back(&a.point("Far", {0, 0, 9}).transform());
        a.v.ai->Target = a.v.ai->Nav[0];
        StandInDoor& d = a.door({0, 1.1f, 3}, "doorRclosed", locked);
        ASSERT_GE(a.until([&] { return a.v.ai->isOpeningDoor; }, 6), 0);
        const float waited = a.until([&] { return !a.v.ai->isOpeningDoor; }, 5);
        EXPECT_NEAR(waited, 2.25f, 0.1f);
        EXPECT_EQ(d.opened, locked ? 0 : 1);
        a.run(3);
        EXPECT_FALSE(a.v.ai->isOpeningDoor) << "she is not held again by the same lock";
    }
}

TEST(Vorna, NightmareModeLaysTheNightmareTrap) {
    VornaArena a({}, {{"Nightmare", 1}});
    a.frames(2);
    for (int i = 0; i < 12 && a.v.ai->trapsLaid() == 0; ++i) {
        a.v.mark->transform().setPosition(a.v.root->transform().position());
        a.v.ai->isHeared = true;
        a.until([&] { return !a.v.ai->isHeared; }, 8);
    }
    ASSERT_GE(a.v.ai->trapsLaid(), 1);
    int nm = 0;
    for (const auto& o : a.rt.scene().roots())
        if (o->name() == "BearTrapNM" && o->activeSelf()) ++nm;
    EXPECT_EQ(nm, a.v.ai->trapsLaid());
}

}  // namespace
}  // namespace enemytest
