// Stepping into bear traps, objects that follow the player, and the falling body's sound.
#include "PlayerKit.h"

#include "Scripts/FollowTransform.h"
#include "Scripts/PlayerFallerSound.h"
#include "Vorna/EnemyAIVorna.h"

#include <gtest/gtest.h>

using playertest::Kit;
using playertest::kDt;
using playertest::Vec2;
using playertest::Vec3;

namespace {

// One channel at 22050 samples a second, so 0.2 seconds make 4410 samples. The length matters
// because tests poll isPlaying(): a clip has to outlast the frame in which it starts.
std::shared_ptr<ash::audio::AudioClip> sound(const char* name, float seconds = 1) {
    return ash::audio::AudioClip::fromSamples(name, 1, 22050, std::vector<std::int16_t>(std::size_t(22050 * seconds), 100));
}

// A trap the player walks into (a low block) or drops onto (a plate), with its snap clip and sound.
struct Trap {
    // Plain pointers into the kit's scene, valid only while that Kit lives.
    ash::SceneObject* object;
    ash::anim::AnimationPlayer* anim;
    ash::audio::AudioSource* audio;
};
Trap trap(Kit& k, const std::string& name, Vec3 pos, Vec3 size) {
    ash::Scene::Batch b(k.scene());
    auto& o = k.box(name, pos, size, "beartrap");
    auto* a = &o.addComponent<ash::anim::AnimationPlayer>();
    // Neither the clip nor, below, the sound may start by itself; otherwise isPlaying() would say
    // nothing about the contact.
    a->playAutomatically = false;
    // Played once for half a second, so tests must look for it soon after the catch.
    a->addClip(Kit::clip("Beartrap", 0.5f, ash::anim::WrapMode::Once));
    auto* s = &o.addComponent<ash::audio::AudioSource>();
    s->setPlayOnEnable(false);
    s->setClip(sound("snap"));
    return {&o, a, s};
}

struct Vorna {
    ash::SceneObject* root;
    ashgrove::EnemyAIVorna* brain;
    ash::SceneObject* mark;
};
Vorna vorna(Kit& k) {
    ash::Scene::Batch b(k.scene());
    // The trap code finds her by this name: in the last trap test a bare object called VornaParent
    // is enough to cause the error.
    auto& root = k.scene().create("VornaParent");
    auto& mark = k.scene().create("HearObject");
    // Far from every trap, so a mark moved to the place of the catch is easy to tell from one left
    // alone.
    mark.transform().setPosition({20, 0, 20});
    auto& brain = root.addComponent<ashgrove::EnemyAIVorna>();
    brain.HearObject = &mark.transform();
    brain.setEnabled(false);  // only the flags the trap writes matter here, not her own steps
    return {&root, &brain, &mark};
}

struct TrapCase {
    const char* name;
    // The second flag counts only when the first is true.
    bool vornaExists, vornaActive;
};
class TrapContact : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrapContact, WalkingIntoATrapCatchesThePlayerAndAlertsAnActiveVorna) {
    const TrapCase& c = GetParam();
    Kit k;
    // Zeroed, so without her the three pointers are null; each use below is guarded by
    // vornaExists.
    Vorna v{};
    if (c.vornaExists) {
        v = vorna(k);
        v.root->setActive(c.vornaActive);
    }
    // Spans z from 1.8 to 2.2 with its top at 0.6, straight ahead of the player.
    Trap t = trap(k, "Trap", {0, 0.3f, 2}, {2, 0.6f, 0.4f});  // too high to step over
    auto& fps = k.makePlayer();
    ash::log::Capture logs;
    k.frames(5);
    EXPECT_FALSE(t.anim->isPlaying());
    k.rt.input().setAxis("Vertical", 1);
    // Bounds the walk, so that a trap that fails to catch ends in the assertion below and not in
    // an endless loop.
    int guard = 0;
    while (!fps.isStuck && ++guard < 120) k.frames(1);
    ASSERT_TRUE(fps.isStuck) << c.name;
    // Taken in the very frame of the catch, because the mark is expected at exactly this place.
    const Vec3 caught = k.feet();
    EXPECT_GT(caught.z, 1.2f);
    EXPECT_TRUE(t.anim->isPlaying("Beartrap"));
    EXPECT_TRUE(t.audio->isPlaying());
    // An inactive Vorna must keep both her flag and her mark as they were.
    const bool alerted = c.vornaExists && c.vornaActive;
    if (c.vornaExists) {
        EXPECT_EQ(v.brain->isHeared, alerted);
        if (alerted)
            EXPECT_NEAR(glm::length(v.mark->transform().position() - caught), 0, 1e-4f);
        else
            EXPECT_EQ(v.mark->transform().position(), Vec3(20, 0, 20));
    }
    // Held fast: forward input moves nothing, looking still works.
    k.frames(1);
    EXPECT_FLOAT_EQ(fps.moveSpeed, 0);
    k.rt.input().mouseMotion({100, 0});
    k.frames(30);
    // The forward axis is still 1 here, so it is the catch that holds the player and not a lack of
    // input.
    EXPECT_NEAR(glm::length(k.flat(k.feet() - caught)), 0, 1e-4f);
    EXPECT_NEAR(k.yaw(), 35, 1e-3f);
    // Freed by the trap's own code: the speed rule gives 5.25 again.
    fps.isStuck = false;
    k.frames(1);
    EXPECT_FLOAT_EQ(fps.moveSpeed, 5.25f);
    EXPECT_EQ(logs.count(ash::log::Level::Error), 0);
}

// Test names are built from the flags because the case names contain spaces, which the framework
// does not accept; the case name only appears in the failure message.
INSTANTIATE_TEST_SUITE_P(Table, TrapContact,
                         ::testing::Values(TrapCase{"with Vorna", true, true}, TrapCase{"Vorna inactive", true, false},
                                           TrapCase{"no Vorna", false, false}),
                         [](const auto& info) { return std::string(info.param.vornaExists ? (info.param.vornaActive ? "Active" : "Inactive") : "Absent"); });

TEST(TrapContact, ASecondTrapWhileStuckChangesNothing) {
    Kit k;
    Vorna v = vorna(k);
    Trap first = trap(k, "Trap1", {0, 0.3f, 2}, {2, 0.6f, 0.4f});
    // Its top is at 0.1, the height that the drops below start from. It stands well to the side of
    // the walk into the first trap.
    Trap plate = trap(k, "Trap2", {6, 0.05f, 0}, {2, 0.1f, 2});  // lying on the floor
    auto& fps = k.makePlayer();
    k.frames(3);
    k.rt.input().setAxis("Vertical", 1);
    while (!fps.isStuck) k.frames(1);
    // Without this the player, once freed, would walk off the plate.
    k.rt.input().setAxis("Vertical", 0);
    // The first catch set both of these. They are put back so that a second alert would be
    // visible.
    v.brain->isHeared = false;
    v.mark->transform().setPosition({20, 0, 20});
    // Dropped onto the second trap while still held.
    k.player->transform().setPosition({6, 0.1f + playertest::kEye + 0.3f, 0});
    k.frames(30);
    // Guards the checks below: silence proves something only if the plate was really reached.
    ASSERT_LT(k.feet().y, 0.1f + playertest::kEye + 0.05f) << "landed on the plate";
    EXPECT_TRUE(fps.isStuck);
    EXPECT_FALSE(v.brain->isHeared);
    EXPECT_EQ(v.mark->transform().position(), Vec3(20, 0, 20));
    EXPECT_FALSE(plate.anim->isPlaying());
    EXPECT_FALSE(plate.audio->isPlaying());

    // The same drop while free catches the player.
    fps.isStuck = false;
    // Lifted again to the same height, so being free is the only difference from the first drop.
    k.player->transform().setPosition({6, 0.1f + playertest::kEye + 0.3f, 0});
    int guard = 0;
    while (!fps.isStuck && ++guard < 30) k.frames(1);
    EXPECT_TRUE(fps.isStuck);
    EXPECT_TRUE(v.brain->isHeared);
    EXPECT_TRUE(plate.audio->isPlaying());
    EXPECT_TRUE(plate.anim->isPlaying("Beartrap"));
    (void)first;
}

TEST(TrapContact, AVornaParentWithoutHerBrainIsReportedOnce) {
    Kit k;
    k.scene().create("VornaParent");
    trap(k, "Trap1", {0, 0.3f, 2}, {2, 0.6f, 0.4f});
    auto& fps = k.makePlayer();
    ash::log::Capture logs;
    k.rt.input().setAxis("Vertical", 1);
    // Time enough to walk the 1.8 units at 5.25 a second and stay in the trap for many frames,
    // which is what makes a count of one meaningful.
    k.seconds(1);
    EXPECT_TRUE(fps.isStuck);
    EXPECT_EQ(logs.count(ash::log::Level::Error), 1);
}

// Followers

float angleDeg(const ash::Quat& a, const ash::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2 * std::acos(d));
}

struct Follow {
    Kit k;
    ash::SceneObject* target;
    ash::SceneObject* follower;
    ashgrove::FollowTransform* ft;
    ash::SceneObject* player;
    // At 60 frames a second the default closes 3 / 60 = 5 percent of the remaining angle each
    // frame.
    Follow(float speed = 3) {
        player = &k.scene().create("Player");
        target = &k.scene().create("Hand", player);
        // A root object, not a child of the player, so it moves only if the component moves it.
        follower = &k.scene().create("Torch");
        ash::Scene::Batch b(k.scene());
        ft = &follower->addComponent<ashgrove::FollowTransform>();
        ft->goFollow = target;
        ft->Player = player;
        ft->speed = speed;
    }
};

TEST(FollowTransformTest, PositionExactRotationCloses5PercentAFrameAt60) {
    Follow f;
    f.target->transform().setRotation(ash::angleAxisDegrees(90, ash::vec::up));
    float expected = 90;
    for (int i = 0; i < 20; ++i) {
        // The target runs off and keeps turning fast; the position never lags.
        const Vec3 p(float(i) * 0.7f, 1 + 0.1f * float(i), -float(i));
        f.target->transform().setPosition(p);
        f.k.frames(1);
        EXPECT_EQ(f.follower->transform().position(), p);
        // The share is taken from what is left, so the angle shrinks as 90, 85.5, 81.2 and is
        // still about 32 degrees after 20 frames.
        expected *= 0.95f;
        EXPECT_NEAR(angleDeg(f.follower->transform().rotation(), f.target->transform().rotation()), expected, 0.05f) << i;
    }
}

TEST(FollowTransformTest, AFactorOfOneOrMoreArrivesAtOnce) {
    // 60 / 60 is exactly 1 and 500 / 60 is about 8.3; the larger factor must be cut to 1, or the
    // rotation would overshoot.
    for (float speed : {60.0f, 500.0f}) {
        Follow f(speed);
        const ash::Quat q = ash::eulerDegrees({30, 120, 10});
        f.target->transform().setRotation(q);
        f.k.frames(1);
        EXPECT_NEAR(angleDeg(f.follower->transform().rotation(), q), 0, 1e-3f) << speed;
    }
}

TEST(FollowTransformTest, StaysPutOnceThePlayerIsInactive) {
    Follow f;
    f.target->transform().setPosition({1, 2, 3});
    f.k.frames(1);
    // The follower itself stays active, so it has to check the player's state and stop on its own.
    f.player->setActive(false);
    f.target->transform().setPosition({5, 5, 5});
    f.target->transform().setRotation(ash::angleAxisDegrees(45, ash::vec::right));
    const ash::Quat before = f.follower->transform().rotation();
    f.k.frames(5);
    EXPECT_EQ(f.follower->transform().position(), Vec3(1, 2, 3));
    EXPECT_NEAR(angleDeg(f.follower->transform().rotation(), before), 0, 1e-4f);
}

TEST(FollowTransformTest, PausedTimeTurnsNothingButPositionStillFollows) {
    Follow f;
    f.target->transform().setRotation(ash::angleAxisDegrees(90, ash::vec::up));
    // The turning factor is speed times frame time, so it becomes zero. The position is copied
    // outright and does not depend on time.
    f.k.rt.time().setScale(0);
    f.target->transform().setPosition({4, 0, 0});
    f.k.frames(3);
    EXPECT_EQ(f.follower->transform().position(), Vec3(4, 0, 0));
    EXPECT_NEAR(angleDeg(f.follower->transform().rotation(), ash::Quat(1, 0, 0, 0)), 0, 1e-4f);
}

// The falling body

struct Body {
    ash::SceneObject* object;
    ash::audio::AudioSource* audio;
};
Body body(Kit& k, Vec3 pos) {
    ash::Scene::Batch b(k.scene());
    auto& o = k.scene().create("PlayerRagdoll");
    o.transform().setPosition(pos);
    o.addComponent<ash::PhysicsBody>();
    // A cube with half a side of 0.2, so on the floor its centre rests at about 0.2 and on a box
    // of height 1 at about 1.2.
    o.addComponent<ash::BoxShape>().size = {0.4f, 0.4f, 0.4f};
    auto* s = &o.addComponent<ash::audio::AudioSource>();
    s->setPlayOnEnable(false);
    s->setClip(sound("thud", 0.2f));
    o.addComponent<ashgrove::PlayerFallerSound>();
    return {&o, s};
}

TEST(FallerSound, TouchingTheFloorSoundsOncePerNewContact) {
    Kit k;
    Body b = body(k, {0, 1.5f, 0});
    bool played = false;
    // At most 60 x 0.02 = 1.2 seconds of falling. It stops at the first sound, since the clip
    // lasts only 0.2 seconds and could be missed later.
    for (int i = 0; i < 60 && !played; ++i) {
        k.frames(1, 0.02f);
        played = b.audio->isPlaying();
    }
    ASSERT_TRUE(played);
    EXPECT_LT(b.object->transform().position().y, 0.3f);
    // Cut short, so that anything playing after the wait would have to be a new start.
    b.audio->stop();
    k.seconds(1);  // resting on the floor: the contact goes on, no new sound
    EXPECT_FALSE(b.audio->isPlaying());
    // Lifted and dropped again: a new contact.
    b.object->transform().setPosition({0, 1.2f, 0});
    // Drops any speed left over, and the wake-up after it is needed because a body that has come
    // to rest may be asleep and would hang in the air.
    b.object->getComponent<ash::PhysicsBody>()->setVelocity(Vec3(0));
    b.object->getComponent<ash::PhysicsBody>()->wakeUp();
    played = false;
    for (int i = 0; i < 60 && !played; ++i) {
        k.frames(1, 0.02f);
        played = b.audio->isPlaying();
    }
    EXPECT_TRUE(played);
}

TEST(FallerSound, TouchingThePlayerIsSilent) {
    Kit k;
    // The box's top is at 1.0. The body starts with its underside at 1.6, so it really falls onto
    // the box and is not placed in contact.
    k.box("PlayerBody", {5, 0.5f, 0}, {2, 1, 2}, "Player");
    Body b = body(k, {5, 1.8f, 0});
    k.seconds(1.5f);
    EXPECT_NEAR(b.object->transform().position().y, 1.2f, 0.05f) << "rests on the player's box";
    EXPECT_FALSE(b.audio->isPlaying());
}

}  // namespace
