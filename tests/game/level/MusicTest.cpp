// The chase music's cross-fade and the menu music of both modes.
#include "CoreFixture.h"
#include "Scripts/ChangeMusicNightmare.h"
#include "Scripts/FadeMusics.h"
#include "Vorna/EnemyAIVorna.h"

#include <ash/audio/AudioClip.h>
#include <ash/audio/AudioSource.h>

#include <gtest/gtest.h>

using ash::audio::AudioSource;
using ashgrove::FadeMusics;

namespace {

// Steps two music scripts through frames and checks the volumes, clips and play positions of their
// audio sources. Chase wires FadeMusics to a hunting source, a calm source and three enemies whose
// SeePlayer flags the tests set by hand; MenuMusic stores the Nightmare preference and lets
// ChangeMusicNightmare react to it. Both use constant-valued clips from tone, 30 seconds long by
// default, which outlasts the menu tests, so a position near zero means a restart and not a loop.
std::shared_ptr<ash::audio::AudioClip> tone(const char* name, float seconds = 30) {
    return ash::audio::AudioClip::fromSamples(name, 1, 8000, std::vector<std::int16_t>(std::size_t(8000 * seconds), 100));
}

struct Chase : ::testing::Test {
    coretest::Bench b;
    FadeMusics* fm{};
    ash::SceneObject *hunting{}, *normal{}, *parent{};
    AudioSource *hunt{}, *calm{};
    ashgrove::EnemyAI *mom{}, *baby{};
    ashgrove::EnemyAIVorna* vorna{};
    // At a fade speed of 0.3 per second one frame moves a volume by 0.03; the volumes expected in
    // mid-fade follow from that step.
    static constexpr float dt = 0.1f;

    void SetUp() override {
        ash::Scene& s = b.scene();
        ash::Scene::Batch batch(s);
        hunting = &s.create("ChaseMusic");
        hunt = &hunting->addComponent<AudioSource>();
        hunt->setClip(tone("chase"));
        hunt->setLoop(true);
        hunting->setActive(false);
        parent = &s.create("Music");
        normal = &s.create("HouseMusic", parent);
        calm = &normal->addComponent<AudioSource>();
        calm->setClip(tone("house"));
        calm->setLoop(true);
        mom = &s.create("Mom").addComponent<ashgrove::EnemyAI>();
        baby = &s.create("Baby").addComponent<ashgrove::EnemyAI>();
        vorna = &s.create("VornaParent").addComponent<ashgrove::EnemyAIVorna>();
        fm = &s.create("Musics").addComponent<FadeMusics>();
        fm->huntingMusic = hunting;
        fm->normalMusic = normal;
        fm->normalMusicParent = parent;
        fm->Mom = mom;
        fm->Baby = baby;
        fm->Vorna = vorna;
    }
    // Rounds to the nearest frame, since a quotient that falls just under a whole number would
    // lose a frame if it were cut off.
    void seconds(float t) { b.frames(int(std::lround(t / dt)), dt); }
};

TEST_F(Chase, StartsCalm) {
    // Odd volumes, so the first frame has to set both outright: a fade step would only bring 0.7
    // down to 0.67.
    hunt->setVolume(0.7f);
    calm->setVolume(0.2f);
    b.frames(1, dt);
    EXPECT_FLOAT_EQ(hunt->volume(), 0);
    EXPECT_FLOAT_EQ(calm->volume(), 1);
    EXPECT_TRUE(parent->activeSelf());
    EXPECT_FALSE(hunting->activeSelf());
}

// Each enemy on its own starts the chase; a full fade takes 1 / 0.3 s.
class ChaseBy : public Chase, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChaseBy, CrossFadesInThreeAndAThirdSeconds) {
    b.frames(1, dt);
    const std::string who = GetParam();
    bool& flag = who == "Mom" ? mom->SeePlayer : who == "Baby" ? baby->SeePlayer : vorna->SeePlayer;
    flag = true;
    seconds(1.5f);
    EXPECT_TRUE(hunting->activeSelf());
    EXPECT_NEAR(hunt->volume(), 0.45f, 0.01f);
    EXPECT_NEAR(calm->volume(), 0.55f, 0.01f);
    // 33 frames of 0.03 make 0.99; the 34th would reach 1.02 and is held at 1.
    seconds(1.8f);  // 3.3 s: not quite there
    EXPECT_LT(hunt->volume(), 1.0f);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(hunt->volume(), 1);
    EXPECT_FLOAT_EQ(calm->volume(), 0);
    EXPECT_FALSE(parent->activeSelf()) << "the silent house music is switched off";
    flag = false;
    seconds(3.4f);
    EXPECT_FLOAT_EQ(hunt->volume(), 0);
    EXPECT_FLOAT_EQ(calm->volume(), 1);
    EXPECT_TRUE(parent->activeSelf());
    EXPECT_FALSE(hunting->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(FadeMusics, ChaseBy, ::testing::Values("Mom", "Baby", "Vorna"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Chase, AChangeMidFadeReversesFromWhereItStands) {
    b.frames(1, dt);
    mom->SeePlayer = true;
    seconds(1.0f);
    mom->SeePlayer = false;
    seconds(0.5f);
    // Ten steps up give 0.30, five down leave 0.15; a fade that started over at either end would
    // miss this.
    EXPECT_NEAR(hunt->volume(), 0.15f, 0.01f);
    EXPECT_NEAR(calm->volume(), 0.85f, 0.01f);
}

TEST_F(Chase, AOneFrameChaseRaisesOneStep) {
    b.frames(1, dt);
    baby->SeePlayer = true;
    b.frames(1, dt);
    EXPECT_TRUE(hunting->activeSelf());
    EXPECT_NEAR(hunt->volume(), 0.03f, 1e-4f);
    baby->SeePlayer = false;
    b.frames(1, dt);
    EXPECT_FLOAT_EQ(hunt->volume(), 0);
}

TEST_F(Chase, PausedNothingMoves) {
    b.frames(1, dt);
    // With the time scale at 0 the 20 frames carry no game time, so the raised flag moves neither
    // volume.
    b.rt.time().setScale(0);
    vorna->SeePlayer = true;
    seconds(2);
    EXPECT_FLOAT_EQ(hunt->volume(), 0);
    EXPECT_FLOAT_EQ(calm->volume(), 1);
}

TEST_F(Chase, MissingEnemiesNeverChase) {
    fm->Mom = nullptr;
    fm->Baby = nullptr;
    fm->Vorna = nullptr;
    // Mom still exists and sees the player, but FadeMusics reaches the enemies through its own
    // pointers, which are null here.
    mom->SeePlayer = true;
    seconds(2);
    EXPECT_FLOAT_EQ(hunt->volume(), 0);
}

// The menu music follows the nightmare toggle, restarting its clip once per change.
struct MenuMusic : ::testing::Test {
    coretest::Bench b;
    ashgrove::ChangeMusicNightmare* m{};
    AudioSource* src{};
    std::shared_ptr<ash::audio::AudioClip> normal = tone("menu"), nightmare = tone("menu-nightmare");

    void make(bool menu) {
        auto& o = b.scene().create("MenuMusic");
        src = &o.addComponent<AudioSource>();
        // Without this the source could start by itself, and isPlaying would no longer show what
        // the script did.
        src->setPlayOnEnable(false);
        m = &o.addComponent<ashgrove::ChangeMusicNightmare>();
        m->Normal = normal;
        m->Nightmare = nightmare;
        m->Menu = menu;
    }
};

// A missing preference differs from a stored 0: the 0 in the next test does start the normal clip.
TEST_F(MenuMusic, NothingBeforeTheToggleWasEverStored) {
    make(true);
    b.frames(3);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->clip(), nullptr);
}

TEST_F(MenuMusic, EachChangeRestartsTheMatchingClipOnce) {
    b.rt.prefs().setInt("Nightmare", 0);
    make(true);
    b.frames(30);
    EXPECT_EQ(src->clip(), normal);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_GT(src->time(), 0.3f) << "not restarted every frame";
    b.rt.prefs().setInt("Nightmare", 1);
    b.frames(2);
    EXPECT_EQ(src->clip(), nightmare);
    EXPECT_LT(src->time(), 0.05f);
    b.frames(30);
    EXPECT_GT(src->time(), 0.3f);
    b.rt.prefs().setInt("Nightmare", 0);
    b.frames(2);
    EXPECT_EQ(src->clip(), normal);
    EXPECT_LT(src->time(), 0.05f);
}

TEST_F(MenuMusic, InTheHouseItDoesNothing) {
    b.rt.prefs().setInt("Nightmare", 1);
    // The stored 1 would pick the nightmare clip in the menu; Menu = false is what keeps the
    // source silent.
    make(false);
    b.frames(3);
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace
